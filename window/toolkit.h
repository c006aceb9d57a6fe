#pragma once

// The toolkit layer: the properties the form core sets on a control, as the toolkit is to
// show them (a font size, a text box's text, a back colour), and the scroll bars the program
// expects. What it keeps of each control is in control_table.h; the fitting of a text to its
// control in fit_text.h; the colours and the style in look.h.

#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <string_view>

#include "view/scene.h"

class QLineEdit;

namespace tarvelo::toolkit {

// Sets the control's font size in points of the layout's density (96 dots per inch, as the
// twips), whatever the screen's; a text that would not fit its control is set smaller.
void SetFontSize(QWidget* control, std::int16_t points);

// Shows a text the program wrote in a text box. The box then shows the start of the text, a
// sign first, however narrow it is; a text that fits leaves the cursor at its end, as the box
// does. A box that already shows the text just as writing it would leave it is left alone.
void SetText(QLineEdit* box, std::string_view text);

// A back colour, with the caption in black or white, whichever reads better on it.
void SetBackColor(QWidget* control, Colour colour);

// A scroll bar as the program expects one: each arrow or trough click or key press moves it
// by 1 and gives one change; a dragged thumb gives one change when released. A screen reader
// finds it a slider, which says what its position stands for (SetValueText) as its value.
QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent);

// What the slider's position stands for ("-0.2513", "red 255"), as a screen reader is to say
// it: the slider's accessible value, and its description, ahead of `description` where there
// is one (a desktop's screen reader reads the description; not every one reads the value).
void SetValueText(QScrollBar* slider, const QString& valueText, const QString& description);

// Whether `control` is a scroll bar NewScrollBar made.
bool IsSlider(const QObject* control);

// Ends a press of the mouse on a scroll bar's arrow or trough as a release would, so that it
// stops repeating; the program calls it before a modal message takes the mouse away. Does
// nothing to any other control, or when no such press is in progress.
void EndPress(QWidget* control);

}  // namespace tarvelo::toolkit
