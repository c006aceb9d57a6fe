#pragma once

// The window's type. The form's default font has the desktop's face at a size fixed to the
// layout (as the twips are), so that the desktop's font size cannot push a caption out of its
// control; larger text comes from the desktop's scale, which scales the whole window alike. A
// text too wide for the part of its control that shows is set smaller until it fits. What is
// measured of the usual texts is kept, so that they are not laid out again at every change.

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace tarvelo::toolkit {

// Lets the toolkit keep the form's largest glyphs as images, as it keeps the small ones. It
// draws a glyph of more than 64 device pixels (a size-21 entry text at three device pixels a
// pixel) as an outline at every repaint, which took half of a slider step at that density.
// The limit is the process's and read at the first text drawn, so this is called before the
// window shows; a limit the user's environment sets is kept.
void KeepLargeGlyphs();

// The form's default font: the desktop's face at a size fixed to the layout, for `form`'s
// screen.
QFont FormFont(const QFont& desktop, const QWidget* form);

// Whether `text` fits whole in the text box at `font`, with room to spare for the cursor.
bool TextFitsBox(const QLineEdit* box, const QFont& font, const QString& text);

// The advance of `text` at `font` on `device` in whole pixels, as QFontMetrics gives it (the
// fitting asks it for every text the program writes, so the usual ones are not laid out).
int TextAdvance(const QFontMetrics& metrics, const QFont& font, const QPaintDevice* device,
                const QString& text);

// Sets the control's font to the largest size, up to the one the program set, at which its
// text (caption, or a text box's text) fits the part of the control that shows: inside the
// control and inside its parent. A text that fits nowhere above the smallest readable size
// keeps that size.
void FitText(QWidget* control);

// A caption as it reads: "&&" shows as one "&", a single "&" only underlines the next letter.
QString WithoutMnemonic(QString caption);

}  // namespace tarvelo::toolkit
