#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "view/pixel_buffer.h"
#include "view/scene.h"

namespace tarvelo {

// The drawing area: shows a pixel buffer, the persistent picture that lines are drawn into and
// that only the clearing empties, at the screen's pixel density. Only what changed in the
// buffer is repainted.
class PictureBox : public QWidget, public LineSurface {
  Q_OBJECT

 public:
  // Shows `buffer`, which must outlive the box.
  explicit PictureBox(PixelBuffer& buffer, QWidget* parent = nullptr);
  // Shows a buffer of its own, square, of `sideTwips`, cleared to `background`.
  PictureBox(int sideTwips, Colour background, QWidget* parent = nullptr);
  ~PictureBox() override;

  // Draw into the buffer and repaint what they changed.
  void Line(float x1, float y1, float x2, float y2, Colour colour) override;
  void Clear() override;

  // Repaints what the buffer changed since it was last shown, for drawing done into the
  // buffer directly.
  void ShowChanges();

  const PixelBuffer& Buffer() const { return buffer_; }
  // The picture as an image over the buffer's own pixels (no copy), with its pixel density;
  // valid while the buffer keeps its pixel density.
  QImage Image() const;

  // How many lines have been drawn into the picture since it was made, cleared or not.
  std::uint64_t LinesDrawn() const { return linesDrawn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureBox(std::unique_ptr<PixelBuffer> own, QWidget* parent);
  void FollowPixelRatio();

  std::unique_ptr<PixelBuffer> own_;  // the buffer, when the box keeps its own
  PixelBuffer& buffer_;
  std::uint64_t linesDrawn_ = 0;
};

// The logical pixels of a widget that show the device pixels `dirty` at `ratio`, with a pixel
// to spare on each side for the rounding of a ratio that is not whole.
QRect LogicalArea(const PixelRect& dirty, double ratio);

}  // namespace tarvelo
