#include "window/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "window/toolkit.h"

namespace tarvelo {

PictureBox::PictureBox(int sideTwips, Colour background, QWidget* parent)
    : QWidget(parent), canvas_(sideTwips, background, parent ? parent->devicePixelRatioF() : 1.0) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::Line(float x1, float y1, float x2, float y2, Colour colour) {
  FollowPixelRatio();
  canvas_.Line(x1, y1, x2, y2, colour);
  ++linesDrawn_;
  update(canvas_.TakeChanged());
}

void PictureBox::Clear() {
  canvas_.Clear();
  update(canvas_.TakeChanged());
}

void PictureBox::FollowPixelRatio() {
  canvas_.SetDevicePixelRatio(devicePixelRatioF());
}

void PictureBox::paintEvent(QPaintEvent* event) {
  FollowPixelRatio();
  QPainter painter(this);
  const QImage& image = canvas_.Image();
  const qreal ratio = image.devicePixelRatio();
  const QRect picture(QPoint(0, 0), image.deviceIndependentSize().toSize());
  // Part by part: clipped to one rectangle, the toolkit copies the image's rows straight
  // onto the window; clipped to a region of many it would blend the image span by span.
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    const QRect shown = area & picture;
    // Beyond the picture (a widget larger than the square) shows the background.
    if (shown != area) painter.fillRect(area, ToQColor(canvas_.Background()));
    if (shown.isEmpty()) continue;
    const QRectF source(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio,
                        shown.height() * ratio);
    painter.drawImage(QRectF(shown), image, source);
  }
  painter.end();
  if (hasFocus()) toolkit::DrawFocusFrame(this);
}

}  // namespace tarvelo
