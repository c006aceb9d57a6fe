#pragma once

// What the toolkit layer keeps of each control beside Qt's own properties: its place in
// twips, the part of it that the controls in front leave showing, the font size the program
// set, a text box's cursor as setting its text left it, and what a slider's position stands
// for. Kept from the first time anything of a control is kept until it is destroyed.
// Positions and sizes are twips of the parent's client area, 15 twips to a logical pixel.

#include <QRect>
#include <QString>
#include <QWidget>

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

// A text box's cursor position as setting its text last left it; -1 before any setting.
void KeepCursorAfterSet(QWidget* box, int position);
int CursorAfterSet(const QWidget* box);

// What a slider's position stands for, as a screen reader is to say it ("-0.2513", "red
// 255"); a slider whose position stands for nothing else has none.
void KeepValueText(QWidget* slider, const QString& text);
QString ValueText(const QWidget* slider);

}  // namespace tarvelo::toolkit
