#pragma once

// How the window looks on any desktop: its colours, the style its controls are drawn in and
// the keyboard focus frame. The form sets its own palette, derived from its back colour, so
// that a dark desktop theme cannot put light text on the light form. (Its type: fit_text.h.)

#include <QColor>
#include <QFocusFrame>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include "view/scene.h"

namespace tarvelo {

// Converts a colour of the program into Qt's.
inline QColor ToQColor(Colour colour) {
  return QColor(Red(colour), Green(colour), Blue(colour));
}

}  // namespace tarvelo

namespace tarvelo::toolkit {

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double Contrast(const QColor& a, const QColor& b);

// Black or white, whichever reads better on `back`: at least 4.5:1 on any colour.
QColor TextColourOn(const QColor& back);

// The colour of the focus frame (and of selected text) on a form of colour `back`: the
// desktop's highlight colour where it stands out from the form by at least 3:1, a dark blue
// otherwise.
QColor FocusColour(const QColor& desktop, Colour back);

// The form's palette: its back colour, black text, white boxes, and control parts (outlines,
// tracks, arrows) dark enough to stand out from the form; the highlight is the focus colour
// for the desktop's highlight colour.
QPalette FormPalette(Colour back, const QColor& desktopHighlight);

// The palette of the form's controls: the form's, except that their outlines (drawn by the
// style a shade darker than the window colour) stand out from the form and from the lighter
// tracks and boxes. Labels keep the form's.
QPalette ControlPalette(Colour back, const QColor& desktopHighlight);

// The style the form's controls are drawn in: Qt's own, which draws every part in the
// colours of the palette and gives scroll bars their arrows, whatever the desktop's style,
// with an outline around each scroll bar in the palette's dark colour, so that its track
// stands out from the form. One for the program, kept by the application.
QStyle* ControlStyle();

// A scroll bar whose change of value repaints where its thumb was and where it is, across the
// bar, and not the whole bar, whose track the style draws as a gradient (at three device
// pixels a pixel that took more than the rest of a slider step). The whole bar at either end
// and on the way from it, where the style may draw an arrow otherwise.
class ThumbRepaintingBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The thumb's place across the bar, and a little beyond its ends.
  QRect ThumbPlace() const;
  bool AtEnd() const { return value() == minimum() || value() == maximum(); }

  QRect shown_;  // the thumb's place when last painted or repainted; none before the first
  bool atEnd_ = true;
};

// Paints the frame of the keyboard focus over the focused control of its parent: a widget on
// top of all the controls that takes no input and covers only the frame, so that repainting
// any other control does not repaint it. The frame is drawn where the control shows in the
// parent, so that it is whole on a control that runs past the parent's edge or lies partly
// under another one. Two pixels in the highlight colour, one in the highlighted-text colour
// inside them, so that it stands out on light and dark ground alike. The toolkit's kind of
// focus frame, which it leaves out of what a screen reader finds, without the frame of the
// toolkit's style.
class FocusFrames : public QFocusFrame {
  Q_OBJECT

 public:
  explicit FocusFrames(QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The rectangle the frame of `control` takes, in the parent's coordinates; empty when the
  // control shows nowhere in the parent.
  QRect FrameRect(const QWidget* control) const;
  void FocusMoved(QWidget* old, QWidget* now);
  QWidget* Framed() const;
  // Lays the widget over the frame of the focused control, or hides it when there is none.
  void Follow();

  QPointer<QWidget> framed_;
};

}  // namespace tarvelo::toolkit
