#include "window/picture_menu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWidget>
#include <utility>

#include "form/form1.h"
#include "form/share.h"
#include "window/picture_box.h"

namespace tarvelo {

namespace {

QString FromModel(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The key that opens the menu from the keyboard: the Menu key, or Shift+F10.
bool IsMenuKey(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// A dialog's title from a menu item's text: without the ellipsis that says a dialog follows.
QString TitleOf(const char* text) {
  QString title = QString::fromUtf8(text);
  if (title.endsWith(QChar(0x2026))) title.chop(1);
  return title;
}

const char* TextOf(form::PictureAction action) {
  for (const form::PictureMenuItem& item : form::kPictureMenu) {
    if (item.action == action) return item.text;
  }
  return "";
}

}  // namespace

PictureMenu::PictureMenu(PictureBox* picture, const form::Form1& core, TellUser tell)
    : QObject(picture), picture_(picture), core_(core), tell_(std::move(tell)) {
  picture_->installEventFilter(this);
  // A finger on the picture comes as touch, so that holding it still can open the menu.
  picture_->setAttribute(Qt::WA_AcceptTouchEvents);
  hold_.setSingleShot(true);
  connect(&hold_, &QTimer::timeout, this, [this] { Open(picture_->mapToGlobal(holdAt_)); });
}

PictureMenu::~PictureMenu() = default;

void PictureMenu::SetSaveDialog(SaveDialog dialog) {
  dialog_ = std::move(dialog);
}

// The menu is made when it first opens, in the desktop's own style and colours, as menus and
// dialogs are; its items are the core's, less those of the web page alone.
void PictureMenu::Open(const QPoint& global) {
  if (!menu_) {
    menu_ = new QMenu(picture_);
    menu_->setObjectName(QStringLiteral("PictureMenu"));
    menu_->setAccessibleName(QString::fromUtf8(form::kPictureMenuName));
    for (const form::PictureMenuItem& item : form::kPictureMenu) {
      if (item.pageOnly) continue;
      QAction* action = menu_->addAction(QString::fromUtf8(item.text));
      if (item.shortcut[0] != '\0') {
        // Shown beside the item; the key itself is the picture's (and the open menu's).
        action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
        action->setShortcutContext(Qt::WidgetShortcut);
      }
      const form::PictureAction act = item.action;
      connect(action, &QAction::triggered, this, [this, act] {
        switch (act) {
          case form::PictureAction::kCopyPicture:
            CopyPicture();
            break;
          case form::PictureAction::kSavePng:
            SavePng();
            break;
          case form::PictureAction::kSaveSvg:
            SaveSvg();
            break;
          case form::PictureAction::kCopyValues:
            CopyValues();
            break;
          case form::PictureAction::kCopyLink:
            break;
        }
      });
    }
  }
  menu_->popup(global);
}

// Where the form scrolls, the top left of the part of the picture in view.
QPoint PictureMenu::KeyboardPlace() const {
  constexpr int kInside = 4;  // pixels: clear of the focus frame
  const QRect shown = picture_->visibleRegion().boundingRect();
  const QPoint corner = shown.isEmpty() ? QPoint(0, 0) : shown.topLeft();
  return picture_->mapToGlobal(corner + QPoint(kInside, kInside));
}

// The image as other programs take one from the clipboard (the toolkit offers it in the
// formats they ask for), and its PNG bytes as they are saved.
void PictureMenu::CopyPicture() {
  const QImage image = PictureImage(picture_->Buffer());
  auto* data = new QMimeData;
  data->setImageData(image);
  data->setData(QStringLiteral("image/png"), PngBytes(image));
  QGuiApplication::clipboard()->setMimeData(data);
}

void PictureMenu::CopyValues() {
  QGuiApplication::clipboard()->setText(FromModel(form::ValuesText(core_)));
}

// The picture as it is when the item is chosen; the dialog then asks where.
void PictureMenu::SavePng() {
  const QByteArray png = PngBytes(PictureImage(picture_->Buffer()));
  const QString path = AskName(TextOf(form::PictureAction::kSavePng), form::kPngFileName,
                               "PNG image (*.png)", "png");
  if (!path.isEmpty()) Save(path, png);
}

void PictureMenu::SaveSvg() {
  const form::PictureSvg svg = form::PictureAsSvg(picture_->Buffer());
  const QString path = AskName(TextOf(form::PictureAction::kSaveSvg), form::kSvgFileName,
                               "SVG image (*.svg)", "svg");
  if (path.isEmpty()) return;
  if (Save(path, QByteArray::fromStdString(svg.svg)) && svg.forgotten > 0) {
    tell_(QString::fromUtf8(form::kSvgForgottenNotice));
  }
}

QString PictureMenu::AskName(const char* title, const char* name, const char* filter,
                             const char* suffix) {
  const SaveRequest request{TitleOf(title), PicturesFolder() + QLatin1Char('/') + name,
                            QString::fromUtf8(filter), QString::fromUtf8(suffix)};
  QWidget* parent = picture_->window();
  return dialog_ ? dialog_(parent, request) : AskSaveName(parent, request);
}

bool PictureMenu::Save(const QString& path, const QByteArray& bytes) {
  QString reason;
  if (WriteWhole(path, bytes, &reason)) return true;
  tell_(QStringLiteral("The picture could not be saved as \u201C%1\u201D: %2.\n\nNo file was "
                       "changed: a file of that name that was there before is as it was.")
            .arg(path, reason));
  return false;
}

// The menu opens on a right click and from the keyboard (the toolkit tells both as a context
// menu event; the Menu key and Shift+F10 are taken here too, where a platform does not tell
// them so), and on a finger held still; Ctrl+C copies the picture.
bool PictureMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picture_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ContextMenu: {
      const auto* menu = static_cast<QContextMenuEvent*>(event);
      Open(menu->reason() == QContextMenuEvent::Mouse ? menu->globalPos() : KeyboardPlace());
      return true;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool copy = key->matches(QKeySequence::Copy);
      if (!copy && !IsMenuKey(key)) break;
      key->accept();
      if (event->type() == QEvent::KeyPress) {
        if (copy) {
          CopyPicture();
        } else {
          Open(KeyboardPlace());
        }
      }
      return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      touch->accept();
      const QList<QEventPoint>& points = touch->points();
      if (event->type() == QEvent::TouchBegin && points.size() == 1) {
        // The focus follows a finger as it follows a click.
        if (picture_->focusPolicy() & Qt::ClickFocus) picture_->setFocus(Qt::MouseFocusReason);
        holdAt_ = points.first().position().toPoint();
        hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
      } else if (event->type() != QEvent::TouchUpdate || points.size() != 1 ||
                 (points.first().position().toPoint() - holdAt_).manhattanLength() >
                     QGuiApplication::styleHints()->startDragDistance()) {
        hold_.stop();  // lifted, moved, or a second finger: not a long press
      }
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvelo
