#pragma once

// The baseline window: the same Qt controls as the program's window, made plainly, with the
// same kinds, names, places, sizes, fonts, colours, texts and ranges, and no program logic.

#include <QDataStream>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace tarvelo::bench {

// What makes one control look as it does, read off a shown window.
struct ControlLook {
  enum class Kind { kScrollBar, kLineEdit, kCheckBox, kPushButton, kLabel, kPicture };
  Kind kind;
  QString name;
  QString accessibleName;
  Qt::FocusPolicy focusPolicy = Qt::NoFocus;
  QRect geometry;
  std::optional<QFont> font;        // only where the control sets its own
  std::optional<QPalette> palette;  // only where the control sets its own
  // Only where the control has a style of its own: the program's control style (the only
  // one it sets) when `ownStyle`, its object in `style` (in the same process).
  bool ownStyle = false;
  QStyle* style = nullptr;
  bool autoFillBackground = false;
  QString text;
  Qt::Alignment alignment;
  Qt::Orientation orientation = Qt::Horizontal;
  int minimum = 0, maximum = 0, value = 0;
  int singleStep = 1, pageStep = 10;  // a scroll bar's steps, which size its thumb
  QMargins textMargins;               // a text box's
  bool wraps = false;                 // a push button whose caption wraps
  bool checked = false;
  QImage::Format imageFormat = QImage::Format_RGB32;  // a picture's image
  QSize imageSize;
  QColor imageFill;
};

// The looks of a window and of all its direct children, in their stacking order.
struct WindowLook {
  QString title;
  QSize size;
  QPalette palette;
  bool autoFillBackground = false;
  QString focused;         // name of the control that has the focus
  QStringList focusChain;  // names of the controls in their focus order
  std::vector<ControlLook> controls;
};

// A look written to a file and read back, for a plain window in a program of its own.
QDataStream& operator<<(QDataStream& out, const WindowLook& look);
QDataStream& operator>>(QDataStream& in, WindowLook& look);

// Reads the looks of a window whose drawing area (a widget that is none of the standard
// controls) shows `picture`.
WindowLook ReadLook(const QWidget& window, const QImage& picture);

// A drawing area as plain as Qt allows: an image of the same size and format, painted over
// the part that needs it.
class PlainPicture : public QWidget {
 public:
  PlainPicture(QSize imageSize, QImage::Format format, QColor fill, QWidget* parent);
  QImage& Image() { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  QColor fill_;  // beyond the image
};

// A window made from a look, with no logic: no handlers, no layout code, no properties of
// its own. Like a window made from a designer's form, it has the same names, accessible names
// and focus order. It draws what the program's window draws, in the same style, the focus
// frame over the focused control included, so that both show the same pixels.
class PlainWindow : public QWidget {
 public:
  explicit PlainWindow(const WindowLook& look);

  template <typename T = QWidget>
  T* Get(const QString& name) const {
    return findChild<T*>(name, Qt::FindDirectChildrenOnly);
  }
  PlainPicture* Picture() const { return picture_; }

 private:
  PlainPicture* picture_ = nullptr;
};

}  // namespace tarvelo::bench
