#include "view/canvas.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace tarvelo {
namespace {

QImage NewImage(int sideTwips, qreal devicePixelRatio) {
  const int logical = static_cast<int>(std::ceil((sideTwips + 1) / double{kTwipsPerPixel}));
  const int device = static_cast<int>(std::ceil(logical * devicePixelRatio));
  QImage image(device, device, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

}  // namespace

int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(twips / double{kTwipsPerPixel}));
}

QColor ToQColor(Colour colour) {
  return QColor(Red(colour), Green(colour), Blue(colour));
}

Canvas::Canvas(int sideTwips, Colour background, qreal devicePixelRatio)
    : image_(NewImage(sideTwips, devicePixelRatio)), background_(background) {
  image_.fill(ToQColor(background_));
}

void Canvas::Line(float x1, float y1, float x2, float y2, Colour colour) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
  QPen pen(ToQColor(colour));
  pen.setCosmetic(true);
  pen.setWidth(1);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  const QPointF from(x1, y1);
  const QPointF to(x2, y2);
  if (from == to) {
    painter.drawPoint(from);
  } else {
    painter.drawLine(QLineF(from, to));
  }
  // The pixels the line touches, with one to spare on each side for rounding.
  const QRectF box = QRectF(from / kTwipsPerPixel, to / kTwipsPerPixel).normalized();
  changed_ |= box.toAlignedRect().adjusted(-1, -1, 2, 2);
}

void Canvas::Clear() {
  image_.fill(ToQColor(background_));
  changed_ = QRect(QPoint(0, 0), image_.deviceIndependentSize().toSize());
}

void Canvas::SetDevicePixelRatio(qreal devicePixelRatio) {
  if (qFuzzyCompare(devicePixelRatio, image_.devicePixelRatio())) return;
  const QSize logical = image_.deviceIndependentSize().toSize();
  const int device = static_cast<int>(std::ceil(logical.width() * devicePixelRatio));
  QImage scaled = image_.scaled(device, device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  scaled.setDevicePixelRatio(devicePixelRatio);
  image_ = scaled;
  changed_ = QRect(QPoint(0, 0), logical);
}

QRect Canvas::TakeChanged() {
  const QRect changed = changed_;
  changed_ = QRect();
  return changed;
}

}  // namespace tarvelo
