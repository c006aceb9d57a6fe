#pragma once

// The picture's context menu: "Copy Picture", "Save Picture as PNG…", "Save Picture as SVG…"
// and "Copy Values", as the form core lists them. It opens on a right click, a long press of a
// finger, the Menu key and Shift+F10 while the picture has the focus; Ctrl+C there copies the
// picture without it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "window/export.h"

class QMenu;
class QWidget;

namespace tarvelo {

namespace form {
class Form1;
}
class PictureBox;

// Shows a message to the user, modal, with one OK button.
using TellUser = std::function<void(const QString& message)>;

class PictureMenu : public QObject {
  Q_OBJECT

 public:
  // Serves `picture`, which shows the picture of `core`; both must outlive it. `tell` shows
  // what went wrong, and what the user should know of a file saved.
  PictureMenu(PictureBox* picture, const form::Form1& core, TellUser tell);
  ~PictureMenu() override;

  // Opens the menu with its top left at `global` (screen coordinates); it closes when an item
  // is chosen or the user leaves it.
  void Open(const QPoint& global);

  // The items' acts.
  void CopyPicture();
  void SavePng();
  void SaveSvg();
  void CopyValues();

  // Replaces the save dialog (for tests); an empty one brings back Qt's.
  void SetSaveDialog(SaveDialog dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where the menu opens from the keyboard: a few pixels in from the top left of the part of
  // the picture in view.
  QPoint KeyboardPlace() const;
  QString AskName(const char* title, const char* name, const char* filter, const char* suffix);
  // Writes a file the user chose; tells the user when it could not be written.
  bool Save(const QString& path, const QByteArray& bytes);

  PictureBox* picture_;
  const form::Form1& core_;
  TellUser tell_;
  SaveDialog dialog_;
  QPointer<QMenu> menu_;
  // A finger held still on the picture opens the menu after the toolkit's press-and-hold time.
  QTimer hold_;
  QPoint holdAt_;  // where the finger went down, in the picture's coordinates
};

}  // namespace tarvelo
