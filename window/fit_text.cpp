#include "window/fit_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <array>
#include <cmath>

#include "form/face_rules.h"
#include "window/button.h"
#include "window/control_table.h"

namespace tarvelo::toolkit {
namespace {

// The dots per inch the layout is drawn at: 15 twips to a pixel.
constexpr double kLayoutDpi = 96.0;
// The form's default font size, and the smallest a text is set at to make it fit, in points
// at the layout's density.
constexpr double kFormPoints = form::kDefaultPoints;
constexpr double kSmallestPoints = form::kSmallestPoints;
constexpr double kPointStep = form::kPointStep;

// Points that come out at the layout's size of type on the control's screen, whatever its
// dots per inch.
double AtLayoutDensity(const QWidget* control, double points) {
  const int dpi = control->logicalDpiY();
  return dpi > 0 ? points * kLayoutDpi / dpi : points;
}

// The part of a control that shows: inside its parent, less what the controls in front of it
// cover, in the control's coordinates.
QRect Showing(const QWidget* control) {
  QRect shown = ShownPixels(control);
  if (const QWidget* parent = control->parentWidget()) {
    shown &= QRect(-control->pos(), parent->size());
  }
  return shown;
}

bool BoxFits(const QLineEdit* box, const QFont& font) {
  return TextFitsBox(box, font, box->text());
}

// The width of a caption at a font, laid out once: the form's seven "Exp 1/t" boxes share it.
qreal CaptionAdvance(const QFontMetricsF& metrics, const QFont& font, const QPaintDevice* device,
                     const QString& text) {
  struct Known {
    QFont font;
    int dpi = 0;
    QString text;
    qreal advance = 0;
  };
  static std::array<Known, 4> known;
  static std::size_t next = 0;
  const int dpi = device->logicalDpiY();
  for (const Known& k : known) {
    if (k.dpi == dpi && k.text == text && k.font == font) return k.advance;
  }
  known[next] = {font, dpi, text, metrics.horizontalAdvance(text)};
  const qreal advance = known[next].advance;
  next = (next + 1) % known.size();
  return advance;
}

bool CheckFits(const QCheckBox* check, const QFont& font) {
  const QFontMetricsF metrics(font, check);
  QStyleOptionButton option;
  option.initFrom(check);
  option.fontMetrics = QFontMetrics(font, check);
  const QString text = WithoutMnemonic(check->text());
  const QSize content(static_cast<int>(std::ceil(CaptionAdvance(metrics, font, check, text))),
                      static_cast<int>(std::ceil(metrics.height())));
  const QSize needed =
      check->style()->sizeFromContents(QStyle::CT_CheckBox, &option, content, check);
  const QRect shown = Showing(check);
  return needed.width() <= shown.width() && metrics.height() <= shown.height();
}

bool ButtonFits(const QPushButton* button, const QFont& font) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.features = QStyleOptionButton::None;
  const QRect contents =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button) &
      Showing(button);
  const QFontMetricsF metrics(font, button);
  int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (qobject_cast<const WrapButton*>(button)) flags |= Qt::TextWordWrap;
  const QRectF needed = metrics.boundingRect(QRectF(contents), flags, button->text());
  return needed.width() <= contents.width() && needed.height() <= contents.height();
}

bool LabelFits(const QLabel* label, const QFont& font) {
  const QRect contents = label->contentsRect() & Showing(label);
  const QFontMetricsF metrics(font, label);
  const QRectF needed = metrics.boundingRect(label->text());
  return needed.width() + 2 <= contents.width() && metrics.height() <= contents.height();
}

bool Fits(const QWidget* control, const QFont& font) {
  if (auto* box = qobject_cast<const QLineEdit*>(control)) return BoxFits(box, font);
  if (auto* check = qobject_cast<const QCheckBox*>(control)) return CheckFits(check, font);
  if (auto* button = qobject_cast<const QPushButton*>(control)) return ButtonFits(button, font);
  if (auto* label = qobject_cast<const QLabel*>(control)) return LabelFits(label, font);
  return true;
}

}  // namespace

QString WithoutMnemonic(QString caption) {
  // "&&" shows as one "&"; a single "&" underlines the next letter and takes no room.
  caption.replace(QLatin1String("&&"), QStringLiteral("\x1f"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x1f'), QLatin1Char('&'));
  return caption;
}

void KeepLargeGlyphs() {
  // A glyph is kept when its pixel size times the scale of the painter is at most this: the
  // form's largest type, 28 pixels, up to nine device pixels a pixel.
  static constexpr char kLargestKept[] = "256";
  if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
    qputenv("QT_MAX_CACHED_GLYPH_SIZE", kLargestKept);
}

QFont FormFont(const QFont& desktop, const QWidget* form) {
  QFont font = desktop;
  font.setPointSizeF(AtLayoutDensity(form, kFormPoints));
  return font;
}

void FitText(QWidget* control) {
  // Scroll bars and the picture show no text.
  if (!qobject_cast<const QLineEdit*>(control) && !qobject_cast<const QAbstractButton*>(control) &&
      !qobject_cast<const QLabel*>(control)) {
    return;
  }
  // A text box lays its text out in what shows of it.
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    const QRect shown = Showing(box);
    const QMargins covered(0, std::max(0, shown.top()), 0,
                           std::max(0, box->height() - 1 - shown.bottom()));
    if (box->textMargins() != covered) box->setTextMargins(covered);
  }
  const double set = FullFontSize(control);
  const double full = set > 0 ? set : kFormPoints;
  QFont font = control->font();
  const auto fitsAt = [&](double points) {
    font.setPointSizeF(AtLayoutDensity(control, points));
    return Fits(control, font);
  };
  double points = full;
  // A changed text most often fits at the size its box has, and not a step larger: that size
  // is tried first.
  const double shown = control->font().pointSizeF() * control->logicalDpiY() / kLayoutDpi;
  const double current = full - std::round((full - shown) / kPointStep) * kPointStep;
  // What shows of a control is known once it shows: until then it keeps its full size, and
  // the form fits every control again when it is shown.
  if (control->isVisible() && current < full && current >= kSmallestPoints && fitsAt(current) &&
      !fitsAt(current + kPointStep)) {
    points = current;
  } else if (control->isVisible() && !fitsAt(full)) {
    // A text that fits at a size fits at every smaller one: the largest size that fits, in
    // steps down from the full size, found by halving.
    int fails = 0;                                                        // known too large
    int floor = static_cast<int>((full - kSmallestPoints) / kPointStep);  // the smallest
    while (floor - fails > 1) {
      const int middle = (fails + floor) / 2;
      if (fitsAt(full - middle * kPointStep)) {
        floor = middle;
      } else {
        fails = middle;
      }
    }
    points = std::max(full - floor * kPointStep, kSmallestPoints);
  }
  font.setPointSizeF(AtLayoutDensity(control, points));
  if (font != control->font()) control->setFont(font);
}

namespace {

// What is measured of characters at a font on a device of a density, for the last N fonts.
template <typename Measured, std::size_t N>
class PerFont {
 public:
  Measured& At(const QFont& font, const QPaintDevice* device) {
    const int dpi = device->logicalDpiY();
    for (Entry& e : entries_) {
      if (e.dpi == dpi && e.font == font) return e.measured;
    }
    Entry& e = entries_[next_];
    e = {font, dpi, {}};
    next_ = (next_ + 1) % N;
    return e.measured;
  }

 private:
  struct Entry {
    QFont font;
    int dpi = 0;
    Measured measured;
  };
  std::array<Entry, N> entries_;
  std::size_t next_ = 0;
};

// The ink of `text` at `font`, as QFontMetrics::tightBoundingRect gives it, relative to the
// baseline. A text of Latin characters alone (no combining marks, no other scripts: each
// character one glyph, none moved up or down) has the ink of its characters' ink put
// together, and each character's ink at a font is measured once; any other text is laid out
// whole.
QRect TextInk(const QFontMetrics& metrics, const QFont& font, const QPaintDevice* device,
              const QString& text) {
  const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u < 0x300 && u != 0xad);
  });
  if (!latin || text.isEmpty()) return metrics.tightBoundingRect(text);
  static PerFont<QHash<char16_t, QRectF>, 8> inks;
  QHash<char16_t, QRectF>& ink = inks.At(font, device);
  // The toolkit gives each ink in its fixed point (1/64 pixel), which a double holds exactly;
  // put together, it is rounded as the toolkit rounds: halves up.
  double top = 0, bottom = 0;
  bool first = true;
  for (const QChar c : text) {
    auto it = ink.constFind(c.unicode());
    if (it == ink.constEnd()) {
      it = ink.insert(c.unicode(), QFontMetricsF(font, device).tightBoundingRect(QString(c)));
    }
    top = first ? it->top() : std::min(top, it->top());
    bottom = first ? it->top() + it->height() : std::max(bottom, it->top() + it->height());
    first = false;
  }
  const auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  const int y = round(top);
  return QRect(0, y, 1, round(bottom - top));
}

}  // namespace

// A text of Latin characters alone (each one glyph, no spaces) is as wide as its characters'
// advances put together, wherever no two neighbours kern or join at the font: each
// character's advance, and whether each pair of neighbours met so far does, is measured once
// at a font. Any other text is laid out whole.
int TextAdvance(const QFontMetrics& metrics, const QFont& font, const QPaintDevice* device,
                const QString& text) {
  const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x21 && u < 0x7f) || (u >= 0xa1 && u < 0x300 && u != 0xad);
  });
  if (!latin || text.isEmpty()) return metrics.horizontalAdvance(text);
  struct Advances {
    QHash<char16_t, qreal> advance;
    QHash<char32_t, bool> plainPair;  // the two characters side by side: neither kerned nor joined
  };
  // The fitting tries a box's text at several sizes: enough fonts for every box and size.
  static PerFont<Advances, 64> fonts;
  Advances* at = &fonts.At(font, device);
  const auto advance = [&](QChar c) {
    auto it = at->advance.constFind(c.unicode());
    if (it == at->advance.constEnd()) {
      it = at->advance.insert(c.unicode(),
                              QFontMetricsF(font, device).horizontalAdvance(QString(c)));
    }
    return *it;
  };
  qreal sum = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qreal own = advance(text[i]);
    sum += own;
    if (i == 0) continue;
    const char32_t pair = (char32_t{text[i - 1].unicode()} << 16) | text[i].unicode();
    auto it = at->plainPair.constFind(pair);
    if (it == at->plainPair.constEnd()) {
      const QString two = QString(text[i - 1]) + text[i];
      const bool plain =
          QFontMetricsF(font, device).horizontalAdvance(two) == advance(text[i - 1]) + own;
      it = at->plainPair.insert(pair, plain);
    }
    if (!*it) return metrics.horizontalAdvance(text);
  }
  return qRound(sum);  // the toolkit's fixed point (1/64 pixel) sums exactly in a double
}

bool TextFitsBox(const QLineEdit* box, const QFont& font, const QString& text) {
  // Where the box draws its text: in its contents, less its text margins and a small margin
  // on either side, the line centred in the height (as a line edit lays it out), clipped to
  // the contents.
  constexpr int kSideMargin = 2;
  constexpr int kSpare = 6;  // room for the cursor
  QStyleOptionFrame panel;
  panel.initFrom(box);
  panel.rect = box->rect();
  panel.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
  panel.state |= QStyle::State_Sunken;
  const QRect contents = box->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &panel, box)
                             .marginsRemoved(box->textMargins()) &
                         Showing(box);
  // A text set into a box is measured when the box is fitted to it and again when the cursor
  // is placed, and every box once more when the form shows: the last answers, enough for
  // every box of the form, are kept.
  struct Answer {
    QFont font;
    int dpi = 0;
    QString text;
    QRect contents;
    bool fits = false;
  };
  static std::array<Answer, 16> answers;
  static std::size_t next = 0;
  const int dpi = box->logicalDpiY();
  for (const Answer& a : answers) {
    if (a.dpi == dpi && a.contents == contents && a.text == text && a.font == font) return a.fits;
  }
  const auto fits = [&] {
    const QFontMetrics metrics(font, box);
    const int room = contents.width() - 2 * kSideMargin - kSpare;
    // Laying out a long text takes long: where the start of the text alone runs past the box
    // (as the start of a paste of thousands of digits does), the text does not fit.
    constexpr qsizetype kLong = 256;
    if (text.size() > kLong) {
      const qsizetype start = std::max<qsizetype>(kLong, room);
      if (start < text.size() && metrics.horizontalAdvance(text.left(start)) > room) return false;
    }
    if (TextAdvance(metrics, font, box, text) > room) return false;
    if (text.isEmpty()) return true;
    const int line = metrics.height();  // a line edit's one line
    const int baseline = contents.top() + (contents.height() - line + 1) / 2 + metrics.ascent();
    const QRect ink = TextInk(metrics, font, box, text).translated(0, baseline);
    // A pixel to spare above and below: the box clips a little inside its contents.
    return ink.top() > contents.top() && ink.bottom() < contents.bottom();
  }();
  answers[next] = {font, dpi, text, contents, fits};
  next = (next + 1) % answers.size();
  return fits;
}

}  // namespace tarvelo::toolkit
