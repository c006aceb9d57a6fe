#include "window/picture_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "window/look.h"

namespace tarvelo {

QRect LogicalArea(const PixelRect& dirty, double ratio) {
  if (dirty.Empty()) return {};
  const int left = static_cast<int>(std::floor(dirty.x / ratio)) - 1;
  const int top = static_cast<int>(std::floor(dirty.y / ratio)) - 1;
  const int right = static_cast<int>(std::ceil((dirty.x + dirty.width) / ratio)) + 1;
  const int bottom = static_cast<int>(std::ceil((dirty.y + dirty.height) / ratio)) + 1;
  return {left, top, right - left, bottom - top};
}

PictureBox::PictureBox(PixelBuffer& buffer, QWidget* parent) : QWidget(parent), buffer_(buffer) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  buffer_.TakeDirty();  // the first paint shows all of it
}

void PictureBox::ShowChanges() {
  QRegion changed;
  for (const PixelRect& rect : buffer_.TakeDirtyRects()) {
    changed += LogicalArea(rect, buffer_.DevicePixelRatio());
  }
  if (!changed.isEmpty()) update(changed);
}

QImage PictureBox::Image() const {
  QImage image(
      reinterpret_cast<const uchar*>(buffer_.Data()), buffer_.Width(), buffer_.Height(),
      static_cast<qsizetype>(buffer_.Stride()) * 4,
      buffer_.Order() == PixelOrder::kBgrx ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
  image.setDevicePixelRatio(buffer_.DevicePixelRatio());
  return image;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (buffer_.Blank()) {  // nothing drawn yet: the background, without making the pixels
    for (const QRect& area : event->region())
      painter.fillRect(area, ToQColor(buffer_.Background()));
    return;
  }
  const QImage image = Image();
  const qreal ratio = image.devicePixelRatio();
  const QRect picture(0, 0, buffer_.LogicalWidth(), buffer_.LogicalHeight());
  // Part by part: clipped to one rectangle, the toolkit copies the image's rows straight
  // onto the window; clipped to a region of many it would blend the image span by span.
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    const QRect shown = area & picture;
    // Beyond the picture (a widget larger than the square) shows the background.
    if (shown != area) painter.fillRect(area, ToQColor(buffer_.Background()));
    if (shown.isEmpty()) continue;
    const QRectF source(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio,
                        shown.height() * ratio);
    painter.drawImage(QRectF(shown), image, source);
  }
}

}  // namespace tarvelo
