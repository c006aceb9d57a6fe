#include "window/toolkit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "view/canvas.h"

namespace tarvelo::toolkit {
namespace {

// What the toolkit layer keeps of a control beside Qt's own properties.
struct Kept {
  QRect twips;              // place and size in twips, as last set
  int cursorAfterSet = -1;  // a text box's cursor position as setting its text left it
};

// Kept per control, from the first time the layer keeps anything of it until it is
// destroyed. Never freed itself, so that no control can outlive it.
QHash<const QWidget*, Kept>& AllKept() {
  static auto* kept = new QHash<const QWidget*, Kept>;
  return *kept;
}

Kept& Keep(QWidget* control) {
  QHash<const QWidget*, Kept>& all = AllKept();
  auto it = all.find(control);
  if (it == all.end()) {
    it = all.insert(control, Kept{});
    QObject::connect(control, &QObject::destroyed, [control] { AllKept().remove(control); });
  }
  return *it;
}

Kept KeptFor(const QWidget* control) {
  return AllKept().value(control);
}

QRect TwipRect(const QWidget* control) {
  return KeptFor(control).twips;
}

// Places the control from its twip rectangle, rounding each edge to the nearest pixel so
// that neighbours meet without gaps.
void ApplyTwips(QWidget* control, const QRect& twips) {
  Keep(control).twips = twips;
  const int left = TwipsToPixels(twips.x());
  const int top = TwipsToPixels(twips.y());
  const int right = TwipsToPixels(twips.x() + twips.width());
  const int bottom = TwipsToPixels(twips.y() + twips.height());
  control->setGeometry(left, top, right - left, bottom - top);
}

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
  const int cursor = KeptFor(box).cursorAfterSet;
  return cursor >= 0 && cursor == box->cursorPosition() && box->text() == text;
}

std::int16_t ToInt16(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// Keys move the bar as a desktop scroll bar does, whatever its orientation: the arrows
// left and up, Page Up and Home towards Min; right and down, Page Down and End towards Max.
class ScrollBar : public FocusFramed<QScrollBar> {
 public:
  using FocusFramed<QScrollBar>::FocusFramed;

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
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
      case Qt::Key_Right:
      case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
      case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
      case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
      case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
      case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
      default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
  }
};

}  // namespace

void SetLeft(QWidget* control, std::int16_t twips) {
  QRect r = TwipRect(control);
  r.moveLeft(twips);
  ApplyTwips(control, r);
}

void SetTop(QWidget* control, std::int16_t twips) {
  QRect r = TwipRect(control);
  r.moveTop(twips);
  ApplyTwips(control, r);
}

void SetWidth(QWidget* control, std::int16_t twips) {
  QRect r = TwipRect(control);
  r.setWidth(twips);
  ApplyTwips(control, r);
}

void SetHeight(QWidget* control, std::int16_t twips) {
  QRect r = TwipRect(control);
  r.setHeight(twips);
  ApplyTwips(control, r);
}

std::int16_t Left(const QWidget* control) {
  return ToInt16(TwipRect(control).x());
}
std::int16_t Top(const QWidget* control) {
  return ToInt16(TwipRect(control).y());
}
std::int16_t Width(const QWidget* control) {
  return ToInt16(TwipRect(control).width());
}
std::int16_t Height(const QWidget* control) {
  return ToInt16(TwipRect(control).height());
}

void SetFontSize(QWidget* control, std::int16_t points) {
  QFont font = control->font();
  font.setPointSize(points);
  control->setFont(font);
}

void SetCaption(QWidget* control, const QString& caption) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(caption);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(caption);
  } else {
    control->setWindowTitle(caption);
  }
}

namespace {

// Whether the whole text surely fits in the box, with room to spare: the box's frame, text
// margins and the small margin it keeps on either side of the text come off its width.
bool FitsWhole(const QLineEdit* box, const QString& text) {
  constexpr int kSideMargins = 2 * 2;
  constexpr int kSpare = 8;
  const int frame = box->hasFrame()
                        ? 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box)
                        : 0;
  const QMargins margins = box->textMargins();
  const int room = box->width() - frame - margins.left() - margins.right() - kSideMargins;
  return QFontMetrics(box->font()).horizontalAdvance(text) + kSpare <= room;
}

}  // namespace

void SetText(QWidget* control, const QString& text) {
  auto* box = qobject_cast<QLineEdit*>(control);
  if (!box || AlreadyShows(box, text)) return;
  box->setText(text);  // the box's change runs here
  // The box leaves the cursor at the end, and scrolls the start of a text too wide for it,
  // the sign first, out of view. A text that fits keeps the cursor where typing expects it.
  if (!FitsWhole(box, box->text())) box->setCursorPosition(0);
  Keep(box).cursorAfterSet = box->cursorPosition();
}

void SetText(QWidget* control, std::string_view text) {
  auto* box = qobject_cast<QLineEdit*>(control);
  if (!box) return;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && AlreadyShows(box, QLatin1String(text.data(), static_cast<qsizetype>(text.size())))) {
    return;
  }
  SetText(control, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

ModelText::ModelText(const QWidget* control) {
  const auto* box = qobject_cast<const QLineEdit*>(control);
  const QString text = box ? box->text() : QString();
  const auto size = static_cast<std::size_t>(text.size());
  char* out = size <= sizeof small_ ? small_ : (large_.resize(size), large_.data());
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = text[static_cast<qsizetype>(i)].unicode();
    out[i] = c < 0x80 ? static_cast<char>(c) : '\x80';
  }
  view_ = std::string_view(out, size);
}

QString Text(const QWidget* control) {
  const auto* box = qobject_cast<const QLineEdit*>(control);
  return box ? box->text() : QString();
}

void SetMin(QWidget* control, std::int16_t min) {
  if (auto* bar = qobject_cast<QScrollBar*>(control)) bar->setMinimum(min);
}

void SetMax(QWidget* control, std::int16_t max) {
  if (auto* bar = qobject_cast<QScrollBar*>(control)) bar->setMaximum(max);
}

void SetValue(QWidget* control, std::int16_t value) {
  if (auto* bar = qobject_cast<QScrollBar*>(control)) {
    bar->setValue(value);
  } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
    box->setChecked(value == 1);
  }
}

std::int16_t Min(const QWidget* control) {
  const auto* bar = qobject_cast<const QScrollBar*>(control);
  return bar ? ToInt16(bar->minimum()) : 0;
}

std::int16_t Max(const QWidget* control) {
  const auto* bar = qobject_cast<const QScrollBar*>(control);
  return bar ? ToInt16(bar->maximum()) : 0;
}

std::int16_t Value(const QWidget* control) {
  if (const auto* bar = qobject_cast<const QScrollBar*>(control)) return ToInt16(bar->value());
  if (const auto* box = qobject_cast<const QCheckBox*>(control)) return box->isChecked() ? 1 : 0;
  return 0;
}

void SetBackColor(QWidget* control, Colour colour) {
  QPalette palette = control->palette();
  const QColor back = ToQColor(colour);
  palette.setColor(QPalette::Window, back);
  // Keep a caption readable on any back colour.
  const bool light = 299 * back.red() + 587 * back.green() + 114 * back.blue() >= 128000;
  palette.setColor(QPalette::WindowText, light ? Qt::black : Qt::white);
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

void EndPress(QWidget* control) {
  if (auto* bar = dynamic_cast<ScrollBar*>(control)) bar->EndPress();
}

void DrawFocusFrame(QWidget* control) {
  QPainter painter(control);
  painter.setPen(Qt::NoPen);
  painter.setBrush(control->palette().color(QPalette::Highlight));
  const QRect r = control->rect();
  constexpr int kWidth = 2;
  painter.drawRect(r.x(), r.y(), r.width(), kWidth);
  painter.drawRect(r.x(), r.bottom() - kWidth + 1, r.width(), kWidth);
  painter.drawRect(r.x(), r.y(), kWidth, r.height());
  painter.drawRect(r.right() - kWidth + 1, r.y(), kWidth, r.height());
}

QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent) {
  auto* bar = new ScrollBar(orientation, parent);
  bar->setRange(0, std::numeric_limits<std::int16_t>::max());
  bar->setValue(0);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setTracking(false);
  bar->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

}  // namespace tarvelo::toolkit
