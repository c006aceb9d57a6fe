#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>

#include "view/scene.h"

namespace tarvelo {

inline constexpr int kTwipsPerPixel = 15;  // twips to a logical pixel

// Logical pixels for a length or position in twips, rounded to the nearest pixel.
int TwipsToPixels(int twips);

// The picture of the drawing area: a persistent image that keeps every line drawn into it
// until it is cleared, so the trail costs nothing to keep and survives being covered,
// minimised or restored. Lines come in twips, are one device pixel wide, solid and not
// smoothed; the image holds device pixels, so it stays sharp on a high-density screen.
class Canvas : public LineSurface {
 public:
  // A square canvas of `sideTwips` (the drawing area reaches x = side, so one more twip is
  // kept) at the given device pixel ratio, cleared to `background`.
  Canvas(int sideTwips, Colour background, qreal devicePixelRatio = 1.0);

  void Line(float x1, float y1, float x2, float y2, Colour colour) override;
  void Clear() override;

  // Moves the picture to another pixel density, keeping what it shows.
  void SetDevicePixelRatio(qreal devicePixelRatio);

  // The picture with every line drawn so far.
  const QImage& Image() const {
    FinishLines();
    return image_;
  }
  Colour Background() const { return background_; }

  // The part of the image, in logical pixels, changed since the last call; then forgets it.
  QRect TakeChanged();

 private:
  void FinishLines() const;

  QImage image_;
  Colour background_;
  QRect changed_;
  // The lines of one redraw share one painter: the first line opens it, and it is closed
  // before anything reads the image or changes it otherwise.
  mutable std::optional<QPainter> painter_;
};

// Converts a colour of the program into Qt's.
QColor ToQColor(Colour colour);

}  // namespace tarvelo
