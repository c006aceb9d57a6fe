/*
 * Copies the appearance of a live window into plain data and builds a second window of ordinary Qt
 * controls from it. ReadLook fills a WindowLook, which goes to the PlainWindow constructor
 * directly or by way of the stream operators, which carry everything but the style pointers. The
 * constructor has MakeControl create each control and set what belongs to its kind, then applies
 * what the kinds share. Tab order and focus follow, since both find controls by name. PlainPicture
 * repaints just the exposed parts of its image.
 */
#include "bench/plain_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "window/button.h"
#include "window/look.h"

namespace tarvelo::bench {

// Goes through the direct children in stacking order and tells their kinds apart by qobject_cast.
// A widget that matches none of the tested classes is taken for the drawing area, so a new kind of
// control needs a branch here as well as in MakeControl.
WindowLook ReadLook(const QWidget& window, const QImage& picture) {
  WindowLook look;
  look.title = window.windowTitle();
  look.size = window.size();
  look.palette = window.palette();
  look.autoFillBackground = window.autoFillBackground();
  // focusWidget() names the child that would get the focus on activation, so this works for an
  // inactive window too.
  if (const QWidget* focus = window.focusWidget()) look.focused = focus->objectName();
  // The focus chain is a ring, and coming back to the window ends the walk. Widgets that take
  // focus by click alone are left out.
  for (const QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus) look.focusChain << w->objectName();
  }
  for (QObject* child : window.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // children() also holds objects that are not widgets, such as layouts, and dialogs that are
    // windows of their own.
    if (!widget || widget->isWindow()) continue;
    // What the window draws over its controls (the focus frames) is no control of its own.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    ControlLook c;
    c.name = widget->objectName();
    c.accessibleName = widget->accessibleName();
    c.focusPolicy = widget->focusPolicy();
    c.geometry = widget->geometry();
    // An inherited font is left unset, so that the rebuilt control inherits from its own window in
    // turn. The palette below follows the same rule.
    if (widget->testAttribute(Qt::WA_SetFont)) c.font = widget->font();
    if (widget->testAttribute(Qt::WA_SetPalette)) c.palette = widget->palette();
    if (widget->testAttribute(Qt::WA_SetStyle)) {
      c.ownStyle = true;
      c.style = widget->style();
    }
    c.autoFillBackground = widget->autoFillBackground();
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
      c.kind = ControlLook::Kind::kScrollBar;
      c.orientation = bar->orientation();
      c.minimum = bar->minimum();
      c.maximum = bar->maximum();
      c.value = bar->value();
      c.singleStep = bar->singleStep();
      c.pageStep = bar->pageStep();
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      c.kind = ControlLook::Kind::kLineEdit;
      c.text = box->text();
      c.alignment = box->alignment();
      c.textMargins = box->textMargins();
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      c.kind = ControlLook::Kind::kCheckBox;
      c.text = check->text();
      c.checked = check->isChecked();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      c.kind = ControlLook::Kind::kPushButton;
      c.text = button->text();
      // A WrapButton is a QPushButton too, so this flag alone keeps the two apart.
      c.wraps = qobject_cast<const WrapButton*>(button) != nullptr;
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      c.kind = ControlLook::Kind::kLabel;
      c.text = label->text();
      c.alignment = label->alignment();
    } else {
      c.kind = ControlLook::Kind::kPicture;
      // The floor draws as fast as Qt can: into an image of the backing store's own format,
      // whatever format the program's picture has.
      c.imageFormat = QImage::Format_RGB32;
      c.imageSize = picture.size();
      // The top left pixel gives the one colour of the whole plain image and of the area beyond
      // it, so `picture` must not be empty.
      c.imageFill = picture.pixelColor(0, 0);
    }
    look.controls.push_back(std::move(c));
  }
  return look;
}

namespace {

// Writes a font and a palette even where the control has none, each after its flag, so that the
// sequence of fields is fixed. Order and types must match the reader below. The style pointer is
// left out, as it means nothing in another process.
QDataStream& operator<<(QDataStream& out, const ControlLook& c) {
  out << static_cast<int>(c.kind) << c.name << c.accessibleName << static_cast<int>(c.focusPolicy)
      << c.geometry << c.font.has_value() << c.font.value_or(QFont()) << c.palette.has_value()
      << c.palette.value_or(QPalette()) << c.ownStyle << c.autoFillBackground << c.text
      << static_cast<int>(c.alignment) << static_cast<int>(c.orientation) << c.minimum << c.maximum
      << c.value << c.singleStep << c.pageStep << c.textMargins << c.wraps << c.checked
      << static_cast<int>(c.imageFormat) << c.imageSize << c.imageFill;
  return out;
}

// Expects a fresh ControlLook: an absent font or palette and the style are left untouched, not
// reset.
QDataStream& operator>>(QDataStream& in, ControlLook& c) {
  int kind = 0, focusPolicy = 0, alignment = 0, orientation = 0, imageFormat = 0;
  bool hasFont = false, hasPalette = false;
  QFont font;
  QPalette palette;
  in >> kind >> c.name >> c.accessibleName >> focusPolicy >> c.geometry >> hasFont >> font >>
      hasPalette >> palette >> c.ownStyle >> c.autoFillBackground >> c.text >> alignment >>
      orientation >> c.minimum >> c.maximum >> c.value >> c.singleStep >> c.pageStep >>
      c.textMargins >> c.wraps >> c.checked >> imageFormat >> c.imageSize >> c.imageFill;
  c.kind = static_cast<ControlLook::Kind>(kind);
  c.focusPolicy = static_cast<Qt::FocusPolicy>(focusPolicy);
  c.alignment = Qt::Alignment(alignment);
  c.orientation = static_cast<Qt::Orientation>(orientation);
  c.imageFormat = static_cast<QImage::Format>(imageFormat);
  if (hasFont) c.font = font;
  if (hasPalette) c.palette = palette;
  return in;
}

}  // namespace

// The count goes out as a qint32, because the width of size_t depends on the platform.
QDataStream& operator<<(QDataStream& out, const WindowLook& look) {
  out << look.title << look.size << look.palette << look.autoFillBackground << look.focused
      << look.focusChain << static_cast<qint32>(look.controls.size());
  for (const ControlLook& c : look.controls) out << c;
  return out;
}

QDataStream& operator>>(QDataStream& in, WindowLook& look) {
  qint32 count = 0;
  in >> look.title >> look.size >> look.palette >> look.autoFillBackground >> look.focused >>
      look.focusChain >> count;
  // A negative count gives no controls. Fresh elements also leave each `style` null, which
  // PlainWindow takes as the sign to use toolkit::ControlStyle().
  look.controls.assign(static_cast<std::size_t>(std::max(count, 0)), ControlLook{});
  for (ControlLook& c : look.controls) in >> c;
  return in;
}

PlainPicture::PlainPicture(QSize imageSize, QImage::Format format, QColor fill, QWidget* parent)
    : QWidget(parent), image_(imageSize, format), fill_(fill) {
  // A QImage made from a size and a format starts with undefined pixels.
  image_.fill(fill);
  // Qt no longer erases the background before a paint, so paintEvent must cover every pixel of the
  // exposed region.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each rectangle of the region on its own, as the toolkit copies fastest: with a clip of one
// rectangle it copies rows, with a region of many it blends span by span.
void PlainPicture::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The source rectangle is in the image's own pixels: at a density of more than one it is
  // the logical rectangle times the density, so that each pixel is copied once, unscaled.
  const qreal ratio = image_.devicePixelRatio();
  // The image's place in logical units: 300 by 200 pixels at a ratio of 2 cover 150 by 100. An
  // exposed area 20 wide at x = 140 then shows 10 columns of image, read from source x = 280, 20
  // pixels wide.
  const QRect picture(QPoint(0, 0), (QSizeF(image_.size()) / ratio).toSize());
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    const QRect shown = area & picture;
    // Fills only where the area reaches beyond the image, so that an area inside it is painted
    // once.
    if (shown != area) painter.fillRect(area, fill_);
    if (shown.isEmpty()) continue;
    painter.drawImage(QRectF(shown), image_,
                      QRectF(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio,
                             shown.height() * ratio));
  }
}

namespace {

// The parent owns the new control. `picture` is written for a kPicture alone.
QWidget* MakeControl(const ControlLook& c, QWidget* parent, PlainPicture** picture) {
  using Kind = ControlLook::Kind;
  switch (c.kind) {
    case Kind::kScrollBar: {
      // Its thumb's move repaints what the program's repaints, the cheapest way known.
      auto* bar = new toolkit::ThumbRepaintingBar(c.orientation, parent);
      // The range comes first because setValue clamps to it: with Qt's default of 0 to 99, a value
      // of 200 would end up as 99.
      bar->setRange(c.minimum, c.maximum);
      bar->setValue(c.value);
      bar->setSingleStep(c.singleStep);
      bar->setPageStep(c.pageStep);
      return bar;
    }
    case Kind::kLineEdit: {
      auto* box = new QLineEdit(c.text, parent);
      box->setAlignment(c.alignment);
      box->setTextMargins(c.textMargins);
      return box;
    }
    case Kind::kCheckBox: {
      auto* check = new QCheckBox(c.text, parent);
      check->setChecked(c.checked);
      return check;
    }
    case Kind::kPushButton:
      return c.wraps ? new WrapButton(c.text, parent) : new QPushButton(c.text, parent);
    case Kind::kLabel: {
      auto* label = new QLabel(c.text, parent);
      label->setAlignment(c.alignment);
      return label;
    }
    case Kind::kPicture:
      *picture = new PlainPicture(c.imageSize, c.imageFormat, c.imageFill, parent);
      return *picture;
  }
  return nullptr;
}

}  // namespace

PlainWindow::PlainWindow(const WindowLook& look) {
  setWindowTitle(look.title);
  setPalette(look.palette);
  setAutoFillBackground(look.autoFillBackground);
  resize(look.size);
  for (const ControlLook& c : look.controls) {
    QWidget* control = MakeControl(c, this, &picture_);
    control->setObjectName(c.name);
    control->setAccessibleName(c.accessibleName);
    control->setFocusPolicy(c.focusPolicy);
    control->setGeometry(c.geometry);
    if (c.font) control->setFont(*c.font);
    // A look read in this process brings the style object itself, one read from a stream only the
    // flag.
    if (c.ownStyle) control->setStyle(c.style ? c.style : toolkit::ControlStyle());
    if (c.palette) control->setPalette(*c.palette);
    control->setAutoFillBackground(c.autoFillBackground);
  }
  // Each call puts the second control right after the first, so the pairs run from the front: A,
  // B, C gives (A, B), then (B, C).
  for (qsizetype k = 1; k < look.focusChain.size(); ++k) {
    setTabOrder(Get(look.focusChain[k - 1]), Get(look.focusChain[k]));
  }
  // ReadLook skips the focus frames among the controls, so they are added here.
  new toolkit::FocusFrames(this);
  // Called before the window is shown, setFocus takes effect once the window becomes active.
  if (auto* focus = Get(look.focused)) focus->setFocus();
}

}  // namespace tarvelo::bench
