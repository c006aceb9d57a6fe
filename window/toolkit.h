#pragma once

// The toolkit layer: the few control properties the program sets and reads, addressed by
// name on any control, as 16-bit integers and texts. Positions and sizes are twips of the
// parent's client area, 15 twips to a logical pixel.

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/scene.h"

class QLineEdit;
class QScrollBar;

namespace tarvelo {

// Converts a colour of the program into Qt's.
inline QColor ToQColor(Colour colour) {
  return QColor(Red(colour), Green(colour), Blue(colour));
}

}  // namespace tarvelo

namespace tarvelo::toolkit {

// Places a control at a rectangle of twips, each edge at the nearest pixel so that
// neighbours meet without gaps, and keeps the twips.
void Place(QWidget* control, int left, int top, int width, int height);

// The control's place and size in twips, as last placed.
QRect PlaceTwips(const QWidget* control);

// Keeps the part of a control that the controls in front of it leave showing, in twips, as
// the form core works it out; ShownPixels gives it in the control's own pixels (the whole
// control where none was kept).
void KeepShownPart(QWidget* control, int left, int top, int width, int height);
QRect ShownPixels(const QWidget* control);

// The font size the program set for a control, in points; 0 for the form's default.
void SetFullFontSize(QWidget* control, double points);
double FullFontSize(const QWidget* control);

// Sets the control's font size in points of the layout's density (96 dots per inch, as the
// twips), whatever the screen's; a text that would not fit its control is set smaller.
void SetFontSize(QWidget* control, std::int16_t points);

// Shows a text the program wrote in a text box. The box then shows the start of the text, a
// sign first, however narrow it is; a text that fits leaves the cursor at its end, as the box
// does. A box that already shows the text just as writing it would leave it is left alone.
void SetText(QLineEdit* box, std::string_view text);

void SetBackColor(QWidget* control, Colour colour);

// A scroll bar as the program expects one: each arrow or trough click or key press moves it
// by 1 and gives one change; a dragged thumb gives one change when released.
QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent);

// Ends a press of the mouse on a scroll bar's arrow or trough as a release would, so that it
// stops repeating; the program calls it before a modal message takes the mouse away. Does
// nothing to any other control, or when no such press is in progress.
void EndPress(QWidget* control);

}  // namespace tarvelo::toolkit
