#pragma once

#include <QWidget>
#include <cstdint>

#include "view/canvas.h"
#include "view/scene.h"

namespace tarvelo {

// The drawing area: shows a persistent picture that lines are drawn into and that only the
// clearing empties. A line repaints only the pixels it touched.
class PictureBox : public QWidget, public LineSurface {
  Q_OBJECT

 public:
  PictureBox(int sideTwips, Colour background, QWidget* parent = nullptr);

  void Line(float x1, float y1, float x2, float y2, Colour colour) override;
  void Clear() override;

  const Canvas& Picture() const { return canvas_; }

  // How many lines have been drawn into the picture since it was made, cleared or not.
  std::uint64_t LinesDrawn() const { return linesDrawn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FollowPixelRatio();

  Canvas canvas_;
  std::uint64_t linesDrawn_ = 0;
};

}  // namespace tarvelo
