/*
 * Draws lines given in twips into a persistent image and records which area changed. The first
 * line opens a painter that later lines reuse; clearing, changing the density or reading the image
 * closes it first. The changed area grows with each line until TakeChanged hands it over and
 * empties it.
 */
#include "view/canvas.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace tarvelo {
namespace {

// Rounds up twice so that the far edge fits: 3000 twips need 3001 / 15, so 201 logical pixels, and
// at ratio 1.5 these take 302 device pixels. The pixels are uninitialised until the constructor
// fills them.
QImage NewImage(int sideTwips, qreal devicePixelRatio) {
  const int logical = static_cast<int>(std::ceil((sideTwips + 1) / double{kTwipsPerPixel}));
  const int device = static_cast<int>(std::ceil(logical * devicePixelRatio));
  QImage image(device, device, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

// The picture at another size with every line kept: each pixel that is not the background
// covers all pixels of the new image that its area overlaps, so a line one pixel wide cannot
// fall between two samples when the picture shrinks.
QImage Resample(const QImage& source, int device, QRgb background) {
  QImage out(device, device, QImage::Format_RGB32);
  out.fill(background);
  const int side = source.width();
  for (int sy = 0; sy < side; ++sy) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    // First and last target rows, both inclusive: going from 2 rows to 3, row 0 covers 0..1 and
    // row 1 covers 1..2.
    const int y0 = sy * device / side;
    const int y1 = ((sy + 1) * device - 1) / side;
    for (int sx = 0; sx < side; ++sx) {
      if (row[sx] == background) continue;
      const int x0 = sx * device / side;
      const int x1 = ((sx + 1) * device - 1) / side;
      for (int y = y0; y <= y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = x0; x <= x1; ++x) line[x] = row[sx];
      }
    }
  }
  return out;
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
  if (!painter_) {
    QPainter& opened = painter_.emplace(&image_);
    opened.setRenderHint(QPainter::Antialiasing, false);
    opened.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
  }
  QPainter& painter = *painter_;
  QPen pen(ToQColor(colour));
  // A cosmetic pen ignores the painter's scaling; otherwise the width of 1 would mean one twip.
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
  // The margin also gives a level line, whose box has no height, an area that can be repainted.
  changed_ |= box.toAlignedRect().adjusted(-1, -1, 2, 2);
}

void Canvas::FinishLines() const {
  painter_.reset();
}

void Canvas::Clear() {
  FinishLines();
  image_.fill(ToQColor(background_));
  changed_ = QRect(QPoint(0, 0), image_.deviceIndependentSize().toSize());
}

void Canvas::SetDevicePixelRatio(qreal devicePixelRatio) {
  if (qFuzzyCompare(devicePixelRatio, image_.devicePixelRatio())) return;
  FinishLines();
  const QSize logical = image_.deviceIndependentSize().toSize();
  const int device = static_cast<int>(std::ceil(logical.width() * devicePixelRatio));
  // rgb() has full alpha, as the image's filled pixels do, so Resample can recognise the
  // background by plain comparison.
  QImage scaled = Resample(image_, device, ToQColor(background_).rgb());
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
