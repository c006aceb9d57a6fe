#include "window/toolkit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "window/control_table.h"
#include "window/fit_text.h"
#include "window/look.h"

namespace tarvelo::toolkit {
namespace {

// Whether a text box shows `text` just as setting it would leave it: the same text, the
// cursor where the last setting put it, and nothing that setting resets (a selection, an
// edit to undo or redo) nor the focus, under which the user may be typing. Setting the same
// text raises no change and repaints nothing, but the toolkit would still lay the text out
// again.
template <typename Text>
bool AlreadyShows(const QLineEdit* box, const Text& text) {
  if (box->hasFocus() || box->hasSelectedText() || box->isModified() || box->isUndoAvailable() ||
      box->isRedoAvailable()) {
    return false;
  }
  const int cursor = CursorAfterSet(box);
  return cursor >= 0 && cursor == box->cursorPosition() && box->text() == text;
}

// Keys move the bar as a desktop scroll bar does, whatever its orientation: up, Page Up and
// Home towards Min, down, Page Down and End towards Max, as the toolkit does; the left and
// right arrows towards the left and right end of a horizontal bar (the toolkit's are the
// other way round), of a vertical one towards Min and Max.
class ScrollBar : public ThumbRepaintingBar {
 public:
  using ThumbRepaintingBar::ThumbRepaintingBar;

  // An arrow or trough held down repeats its step until the mouse is released. A modal box
  // keeps the release from this bar, so the press is ended here instead.
  void EndPress() {
    if (repeatAction() == SliderNoAction) return;
    const QPointF inside(width() / 2.0, height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
    setRepeatAction(SliderNoAction);  // whatever the style made of the release
  }

 protected:
  // A step repaints the thumb's two places alone, and the outline around the bar is the
  // control style's (look.h). A held thumb gives one change, when released: the bar does not
  // track it while the mouse holds it (a press that jumps the thumb there included).
  // Otherwise it tracks, so that a step moves the thumb by its change of value alone; a bar
  // that does not track repaints itself whole first.
  void mousePressEvent(QMouseEvent* event) override {
    setTracking(false);
    QScrollBar::mousePressEvent(event);
    if (!isSliderDown()) setTracking(true);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QScrollBar::mouseReleaseEvent(event);
    if (!isSliderDown()) setTracking(true);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const bool left = event->key() == Qt::Key_Left;
    if (!left && event->key() != Qt::Key_Right) return QScrollBar::keyPressEvent(event);
    // In a right-to-left layout a horizontal bar's Min is at its right end.
    const bool mirrored = orientation() == Qt::Horizontal && isRightToLeft();
    triggerAction(left != mirrored ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
  }
};

}  // namespace

void SetFontSize(QWidget* control, std::int16_t points) {
  SetFullFontSize(control, points);
  FitText(control);
}

namespace {

bool FitsWhole(const QLineEdit* box, const QString& text) {
  return TextFitsBox(box, box->font(), text);
}

}  // namespace

void SetText(QLineEdit* box, std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && AlreadyShows(box, QLatin1String(text.data(), static_cast<qsizetype>(text.size())))) {
    return;
  }
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!ascii && AlreadyShows(box, shown)) return;
  box->setText(shown);
  // The box leaves the cursor at the end, and scrolls the start of a text too wide for it,
  // the sign first, out of view. A text that fits keeps the cursor where typing expects it.
  if (!FitsWhole(box, box->text())) box->setCursorPosition(0);
  KeepCursorAfterSet(box, box->cursorPosition());
}

void SetBackColor(QWidget* control, Colour colour) {
  QPalette palette = control->palette();
  const QColor back = ToQColor(colour);
  palette.setColor(QPalette::Window, back);
  // Keep a caption readable on any back colour.
  palette.setColor(QPalette::WindowText, TextColourOn(back));
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

void SetValueText(QScrollBar* slider, const QString& valueText, const QString& description) {
  const bool changed = ValueText(slider) != valueText;
  KeepValueText(slider, valueText);
  slider->setAccessibleDescription(
      description.isEmpty() ? valueText : valueText + QStringLiteral(", ") + description);
  if (changed && QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(slider, slider->value());
    QAccessible::updateAccessibility(&event);
  }
}

bool IsSlider(const QObject* control) {
  return dynamic_cast<const ScrollBar*>(control) != nullptr;
}

void EndPress(QWidget* control) {
  if (auto* bar = dynamic_cast<ScrollBar*>(control)) bar->EndPress();
}

QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent) {
  auto* bar = new ScrollBar(orientation, parent);
  bar->setRange(0, 0);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

}  // namespace tarvelo::toolkit
