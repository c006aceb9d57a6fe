#pragma once

// The toolkit layer: the few control properties the program sets and reads, addressed by
// name on any control, as 16-bit integers and texts. Positions and sizes are twips of the
// parent's client area, 15 twips to a logical pixel.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/scene.h"

class QPaintEvent;
class QScrollBar;

namespace tarvelo::toolkit {

void SetLeft(QWidget* control, std::int16_t twips);
void SetTop(QWidget* control, std::int16_t twips);
void SetWidth(QWidget* control, std::int16_t twips);
void SetHeight(QWidget* control, std::int16_t twips);

// The control's place and size in twips, as last set.
std::int16_t Left(const QWidget* control);
std::int16_t Top(const QWidget* control);
std::int16_t Width(const QWidget* control);
std::int16_t Height(const QWidget* control);

void SetFontSize(QWidget* control, std::int16_t points);

// Caption of a label, button or check box; "&" marks a button's access key.
void SetCaption(QWidget* control, const QString& caption);

// Text of a text box. Raises the box's change at once, before returning. The box then shows
// the start of the text, a sign first, however narrow it is; a text that fits leaves the
// cursor at its end, as the box does.
void SetText(QWidget* control, const QString& text);
QString Text(const QWidget* control);

// The same for a text of the model (UTF-8), such as a written number.
void SetText(QWidget* control, std::string_view text);

// A text box's text as the model reads a number from it: its ASCII characters as they are
// and every other character as one byte that no number contains, which reads the same.
// Short texts stay on the stack. Use it where it is made, within the one expression.
class ModelText {
 public:
  explicit ModelText(const QWidget* control);
  ModelText(const ModelText&) = delete;
  ModelText& operator=(const ModelText&) = delete;
  operator std::string_view() const { return view_; }

 private:
  char small_[48];
  std::string large_;
  std::string_view view_;
};

// A scroll bar's range and value, or a check box's value (0 clear, 1 ticked). Changing a
// scroll bar's value, directly or by a range that excludes it, raises its change at once.
void SetMin(QWidget* control, std::int16_t min);
void SetMax(QWidget* control, std::int16_t max);
void SetValue(QWidget* control, std::int16_t value);
std::int16_t Min(const QWidget* control);
std::int16_t Max(const QWidget* control);
std::int16_t Value(const QWidget* control);

void SetBackColor(QWidget* control, Colour colour);

// A scroll bar as the program expects one: each arrow or trough click or key press moves it
// by 1 and gives one change; a dragged thumb gives one change when released. Its range
// starts at 0..32767 with the value 0.
// It shows the keyboard focus with a frame.
QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent);

// Ends a press of the mouse on a scroll bar's arrow or trough as a release would, so that it
// stops repeating; the program calls it before a modal message takes the mouse away. Does
// nothing to any other control, or when no such press is in progress.
void EndPress(QWidget* control);

// Paints the keyboard focus frame over a control: two pixels in the style's highlight colour
// along its inner edges, so that nothing moves or changes size.
void DrawFocusFrame(QWidget* control);

// A control of kind Base that shows the focus frame while it has the keyboard focus.
template <typename Base>
class FocusFramed : public Base {
 public:
  using Base::Base;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    if (this->hasFocus()) DrawFocusFrame(this);
  }
};

}  // namespace tarvelo::toolkit
