#pragma once

// Taking the picture and the values out of the window: the picture as an image and as PNG
// bytes, a file written whole or not at all, and where the save dialog starts.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace tarvelo {

class PixelBuffer;

// The picture's own pixels at its pixel density, a copy that stays as it is when the picture
// goes on: one image pixel a device pixel, with the density as its device pixel ratio and its
// dots per inch (96 a logical pixel).
QImage PictureImage(const PixelBuffer& picture);

// The image as a PNG file's bytes, every pixel as it is.
QByteArray PngBytes(const QImage& image);

// Writes `bytes` into the file at `path` whole, or leaves the file as it was: it is written
// beside it first and takes its place only once all of it is written. On failure returns
// false and puts the reason into `reason`, as the system gives it ("Permission denied").
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* reason);

// The folder the save dialog starts in: the user's Pictures folder where there is one, the
// home folder otherwise.
QString PicturesFolder();

// What the save dialog is asked for.
struct SaveRequest {
  QString title;   // the dialog's title, such as "Save Picture as PNG"
  QString path;    // the file offered: a folder and a name
  QString filter;  // the kind of file, such as "PNG image (*.png)"
  QString suffix;  // added to a name given without one, such as "png"
};

// Asks the user for the file to save into: a full path, or an empty one when they cancel.
using SaveDialog = std::function<QString(QWidget* parent, const SaveRequest& request)>;

// Qt's save dialog, which is the desktop's own where the desktop has one (through its portal
// or its platform theme), Qt's own otherwise. It asks before replacing a file.
QString AskSaveName(QWidget* parent, const SaveRequest& request);

}  // namespace tarvelo
