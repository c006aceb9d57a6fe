#include "window/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "form/face_rules.h"

namespace tarvelo::toolkit {
namespace {

// The focus frame's width: two pixels in the highlight colour, one inside them.
constexpr int kFrameWidth = 3;

double Luminance(const QColor& colour) {
  const auto channel = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

}  // namespace

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& back) {
  return ToQColor(form::TextColourOn(Rgb(back.red(), back.green(), back.blue())));
}

QColor FocusColour(const QColor& desktop, Colour back) {
  const QColor form = ToQColor(back);
  return desktop.isValid() && Contrast(desktop, form) >= 3 ? desktop : QColor(0, 48, 140);
}

QPalette FormPalette(Colour back, const QColor& desktopHighlight) {
  const QColor form = ToQColor(back);
  const QColor text = TextColourOn(form);
  // Outlines and arrows: dark enough for 3:1 on the form and on the lighter buttons.
  const QColor outline = form.darker(250);
  const QColor highlight = FocusColour(desktopHighlight, back);
  QPalette palette;
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, form);
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::AlternateBase, form.lighter(115));
    palette.setColor(group, QPalette::Text, Qt::black);
    palette.setColor(group, QPalette::PlaceholderText, outline);
    palette.setColor(group, QPalette::Button, form.lighter(112));
    palette.setColor(group, QPalette::ButtonText, Qt::black);
    palette.setColor(group, QPalette::BrightText, Qt::white);
    palette.setColor(group, QPalette::Light, Qt::white);
    palette.setColor(group, QPalette::Midlight, form.lighter(115));
    palette.setColor(group, QPalette::Mid, form.darker(150));
    palette.setColor(group, QPalette::Dark, outline);
    palette.setColor(group, QPalette::Shadow, Qt::black);
    palette.setColor(group, QPalette::Highlight, highlight);
    palette.setColor(group, QPalette::HighlightedText, TextColourOn(highlight));
    palette.setColor(group, QPalette::Link, highlight);
    palette.setColor(group, QPalette::LinkVisited, highlight.darker(130));
    palette.setColor(group, QPalette::ToolTipBase, Qt::white);
    palette.setColor(group, QPalette::ToolTipText, Qt::black);
  }
  return palette;
}

QPalette ControlPalette(Colour back, const QColor& desktopHighlight) {
  QPalette palette = FormPalette(back, desktopHighlight);
  const QColor outlineBase = ToQColor(back).darker(300);
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, outlineBase);
  }
  return palette;
}

namespace {

// Qt's own style, with an outline around every scroll bar: its track then stands out from
// the form. The outline is drawn with the painter the bar is drawn with (a second painter on
// the bar would cost more than the outline itself), as filled rows and columns.
class OutlinedStyle : public QProxyStyle {
 public:
  OutlinedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Every scroll bar in this style is one of the form's.
    if (control != CC_ScrollBar || !widget) return;
    const QRect r = widget->rect();
    if (r.isEmpty()) return;
    const QColor outline = widget->palette().color(QPalette::Dark);
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), outline);
    painter->restore();
  }
};

}  // namespace

QStyle* ControlStyle() {
  // One for the whole program, made at its first use and kept by the application.
  static QPointer<QStyle> style;
  if (!style) {
    style = new OutlinedStyle;
    style->setParent(qApp);
  }
  return style;
}

// ---- A scroll bar's thumb -----------------------------------------------------------------

void ThumbRepaintingBar::sliderChange(SliderChange change) {
  // A bar not shown yet is painted whole when it shows.
  if (change != SliderValueChange || !isVisible()) {
    shown_ = QRect();
    return QScrollBar::sliderChange(change);
  }
  const QRect now = ThumbPlace();
  const bool atEnd = AtEnd();
  if (shown_.isEmpty() || now.isEmpty() || atEnd || atEnd_) {
    update();
  } else {
    update(shown_);
    update(now);
  }
  shown_ = now;
  atEnd_ = atEnd;
}

void ThumbRepaintingBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  shown_ = ThumbPlace();
  atEnd_ = AtEnd();
}

QRect ThumbRepaintingBar::ThumbPlace() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect thumb =
      style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  if (thumb.isEmpty()) return {};
  // Two pixels beyond each end, where the style may draw the thumb's edge or shadow.
  constexpr int kBeyond = 2;
  return orientation() == Qt::Horizontal
             ? QRect(thumb.left() - kBeyond, 0, thumb.width() + 2 * kBeyond, height())
             : QRect(0, thumb.top() - kBeyond, width(), thumb.height() + 2 * kBeyond);
}

// ---- The focus frame ---------------------------------------------------------------------

FocusFrames::FocusFrames(QWidget* parent) : QFocusFrame(parent) {
  setObjectName(QString());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  parent->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &FocusFrames::FocusMoved);
  raise();
  Follow();
}

QWidget* FocusFrames::Framed() const {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == parentWidget() || !parentWidget()->isAncestorOf(focus)) return nullptr;
  return focus;
}

QRect FocusFrames::FrameRect(const QWidget* control) const {
  QRect place(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
  // A check box's square starts at its left edge: the frame lies just outside it there, so
  // that the square shows whole.
  if (qobject_cast<const QCheckBox*>(control)) place.setLeft(place.left() - kFrameWidth);
  return place & parentWidget()->rect();
}

void FocusFrames::Follow() {
  const QWidget* framed = framed_;
  const QRect r = framed && framed->isVisible() ? FrameRect(framed) : QRect();
  if (r.isEmpty()) {
    hide();
    return;
  }
  if (geometry() != r) {
    setGeometry(r);
    // Only the frame itself: what lies inside it repaints without the layer.
    const QRect inside = rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    setMask(inside.isEmpty() ? QRegion(rect()) : QRegion(rect()) - QRegion(inside));
  }
  raise();
  show();
}

void FocusFrames::FocusMoved(QWidget*, QWidget*) {
  QWidget* now = Framed();
  if (now == framed_) return;
  if (framed_) framed_->removeEventFilter(this);
  framed_ = now;
  if (now) now->installEventFilter(this);
  Follow();
}

bool FocusFrames::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == parentWidget()) {
    if (type == QEvent::Resize) Follow();
    if (type == QEvent::ChildAdded) raise();
  } else if (watched == framed_ && (type == QEvent::Move || type == QEvent::Resize ||
                                    type == QEvent::Show || type == QEvent::Hide)) {
    Follow();
  }
  return QWidget::eventFilter(watched, event);  // not the focus frame's: it frames no widget
}

void FocusFrames::paintEvent(QPaintEvent*) {
  const QWidget* framed = Framed();
  if (!framed || !framed->isVisible()) return;
  const QRect r = rect();
  QPainter painter(this);
  const QPalette& colours = parentWidget()->palette();
  constexpr int kWidth = kFrameWidth - 1;
  const auto ring = [&painter, &r](int inset, int width, const QColor& colour) {
    const QRect in = r.adjusted(inset, inset, -inset, -inset);
    if (in.width() <= 2 * width || in.height() <= 2 * width) return;
    painter.fillRect(QRect(in.left(), in.top(), in.width(), width), colour);
    painter.fillRect(QRect(in.left(), in.bottom() - width + 1, in.width(), width), colour);
    painter.fillRect(QRect(in.left(), in.top(), width, in.height()), colour);
    painter.fillRect(QRect(in.right() - width + 1, in.top(), width, in.height()), colour);
  };
  ring(0, kWidth, colours.color(QPalette::Highlight));
  ring(kWidth, 1, colours.color(QPalette::HighlightedText));
}

}  // namespace tarvelo::toolkit
