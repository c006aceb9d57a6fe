/*
 * Carries the picture from the pixel buffer to a file in separate steps: an image that owns its
 * pixels, PNG bytes in memory, a name from the dialog, then the write. The steps share no state;
 * each works on what the caller passes in. Because encoding ends before a file is opened, the
 * write handles plain bytes of any kind.
 */
#include "window/export.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

#include "view/pixel_buffer.h"

namespace tarvelo {

QImage PictureImage(const PixelBuffer& picture) {
  // Format_RGB32 lies in memory as B, G, R, x on a little-endian machine, Format_RGBX8888 as R, G,
  // B, x on any. The stride counts pixels, hence the factor of 4 for bytes.
  const QImage::Format format =
      picture.Order() == PixelOrder::kBgrx ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
  // Over the buffer's pixels first, then copied: the copy owns its pixels.
  const QImage over(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                    picture.Height(), static_cast<qsizetype>(picture.Stride()) * 4, format);
  QImage image = over.copy();
  const double ratio = picture.DevicePixelRatio();
  image.setDevicePixelRatio(ratio);
  // 96 dots per inch a logical pixel, so that a program that reads the density shows the
  // picture at the size it has on the screen.
  const int dotsPerMetre = static_cast<int>(std::lround(ratio * 96.0 / 0.0254));
  // A ratio of 1 gives 3780 dots per metre, a ratio of 2 gives 7559.
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.write(image);
  return bytes;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* reason) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *reason = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    *reason = file.errorString();
    file.cancelWriting();
    return false;
  }
  // Only the commit puts the temporary file in the target's place, and it also reports errors from
  // flushing buffered data.
  if (!file.commit()) {
    *reason = file.errorString();
    return false;
  }
  return true;
}

QString PicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The system can name a Pictures folder that does not exist, so both are checked.
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

QString AskSaveName(QWidget* parent, const SaveRequest& request) {
  QFileDialog dialog(parent, request.title, request.path, request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.suffix);
  dialog.selectFile(request.path);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace tarvelo
