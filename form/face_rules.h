#pragma once

// The rules of the form's look that every face applies alike: the type sizes and the colour of
// a text on a coloured background. The desktop window and the web page both take them from
// here, so that the two faces cannot come to disagree.

#include "view/scene.h"

namespace tarvelo::form {

// The form's type, in points at 96 dots per inch: a control's size where it sets none, and the
// smallest a text is set at to make it fit its control, in steps of kPointStep from its size.
inline constexpr double kDefaultPoints = 9.0;
inline constexpr double kSmallestPoints = 7.0;
inline constexpr double kPointStep = 0.5;

inline constexpr Colour kBlack = Rgb(0, 0, 0);

// The contrast ratio of two colours as the web's accessibility guidelines (WCAG 2) measure it:
// from 1 (the same) to 21 (black on white).
double ContrastRatio(Colour a, Colour b);

// The colour of a text on a background: black or white, whichever has the higher contrast
// ratio against it (at least 4.58:1 on any colour). Where both are the same, black.
Colour TextColourOn(Colour background);

}  // namespace tarvelo::form
