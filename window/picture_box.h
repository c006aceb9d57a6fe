#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "view/pixel_buffer.h"

namespace tarvelo {

// The drawing area: shows a pixel buffer, the persistent picture that the form core draws
// into and that only the clearing empties, at the buffer's pixel density (the window keeps it
// at the screen's). Only what changed in the buffer is repainted.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  // Shows `buffer`, which must outlive the box.
  explicit PictureBox(PixelBuffer& buffer, QWidget* parent = nullptr);

  // Repaints what the buffer changed since it was last shown.
  void ShowChanges();

  const PixelBuffer& Buffer() const { return buffer_; }
  // The picture as an image over the buffer's own pixels (no copy), with its pixel density;
  // valid while the buffer keeps its pixel density.
  QImage Image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PixelBuffer& buffer_;  // whose changed rectangles the box takes as it shows them
};

// The logical pixels of a widget that show the device pixels `dirty` at `ratio`, with a pixel
// to spare on each side for the rounding of a ratio that is not whole.
QRect LogicalArea(const PixelRect& dirty, double ratio);

}  // namespace tarvelo
