#include "window/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "window/accessible.h"
#include "window/button.h"
#include "window/control_table.h"
#include "window/fit_text.h"
#include "window/look.h"
#include "window/picture_box.h"
#include "window/picture_menu.h"
#include "window/toolkit.h"

namespace tarvelo {

using namespace toolkit;
using form::Id;
using form::Kind;

namespace {

QString FromModel(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A pixel short of the form, as a scale that is not whole may leave the client area, cuts
// nothing that matters: it does not make the form scroll.
bool Short(int have, int need) {
  return have < need - 1;
}

// Which of the core's changes a control can show.
constexpr unsigned kEverything = ~0u;

// The accessible name: the core's, or else the caption as it reads, without the spaces that
// pad it on the screen.
QString AccessibleName(const form::Control& control) {
  if (!control.accessibleName.empty()) return FromModel(control.accessibleName);
  return WithoutMnemonic(FromModel(control.caption)).trimmed();
}

}  // namespace

namespace {

// The icon built into the program: the project's icon at the sizes a window manager asks
// for, as resources :/icon/SIZE.png. Its images are read when they are first drawn, then
// drawn as a plain icon of those files draws them: a platform that never draws the window's
// icon (Wayland, no display) never reads them.
class BuiltInIcon : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new BuiltInIcon; }
  QString key() const override { return QStringLiteral("tarvelo-built-in"); }
  bool isNull() override { return false; }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (const int side : kSides) sizes << QSize(side, side);
    return sizes;
  }

  // The image whose area is the smallest that is at least that of `size`, else the
  // largest, scaled down to fit inside `size`.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int wanted = size.width() * size.height();
    int best = kSides[0];
    for (const int side : kSides) {
      const int a = side * side;
      const int b = best * best;
      if ((std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b)) == a) best = side;
    }
    QSize actual(best, best);
    if (best > size.width() || best > size.height()) actual.scale(size, Qt::KeepAspectRatio);
    return actual;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read().pixmap(size, 1.0, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Read().paint(painter, rect, Qt::AlignCenter, mode, state);
  }

 private:
  static constexpr int kSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

  const QIcon& Read() {
    if (read_.isNull()) {
      for (const int side : kSides) {
        read_.addFile(QStringLiteral(":/icon/%1.png").arg(side), QSize(side, side));
      }
    }
    return read_;
  }

  QIcon read_;
};

}  // namespace

QIcon ProgramIcon() {
  // Looked up again only when the icon theme changes (finding a theme's icon searches its
  // folders). Kept past the application, so it is never taken down after the toolkit.
  struct Found {
    QString theme;
    QStringList paths;
    QIcon icon;
  };
  static Found* const found = new Found;
  const QString theme = QIcon::themeName();
  const QStringList paths = QIcon::themeSearchPaths();
  if (found->icon.isNull() || found->theme != theme || found->paths != paths) {
    const QIcon builtIn(new BuiltInIcon);
    *found = {theme, paths, QIcon::fromTheme(QStringLiteral("io.github.tarvelo.Tarvelo"), builtIn)};
  }
  return found->icon;
}

void ShowModalMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(form::kProgramName), message,
                  QMessageBox::Ok, parent);
  // The box sets its window flags anew with its modality: the modality first.
  box.setWindowModality(Qt::ApplicationModal);
  // A plain dialog of the window: a title and a close button, nothing to minimise or maximise.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain OK, whatever the desktop's style
  // The window's own colours, so that the two match on a dark desktop too; the OK drawn as
  // the form's buttons are, since a desktop's style may draw a dark button of its own under
  // the form's black caption.
  if (parent) {
    const QPalette& colours = parent->window()->palette();
    box.setPalette(colours);
    const QColor back = colours.color(QPalette::Window);
    ok->setStyle(ControlStyle());
    ok->setPalette(ControlPalette(Rgb(back.red(), back.green(), back.blue()),
                                  colours.color(QPalette::Highlight)));
  }
  box.exec();
}

Form1::Form1(MessageBox messageBox, QWidget* parent)
    : QWidget(parent), messageBox_(std::move(messageBox)) {
  InstallAccessibleRoles();
  KeepLargeGlyphs();
  FollowPixelRatio();  // the screen's density, before anything is drawn
  if (!messageBox_)
    messageBox_ = [this](const QString& message) { ShowModalMessage(this, message); };
  BuildWidgets();
  // The picture's context menu; what goes wrong there is told in the program's message box.
  new PictureMenu(picture_, core_, [this](const QString& message) { messageBox_(message); });
  ConnectActs();
  SetTabOrder();
  widgets_[form::ABC_TXT(0)]->setFocus();
}

// The focus moves while the widgets are taken down, after this class's part of the window is
// gone: the scroll area stops following it first.
Form1::~Form1() {
  if (scroller_) disconnect(qApp, &QApplication::focusChanged, scroller_, nullptr);
}

// One widget for each control of the core, of its kind, named as the control, then shown as
// the core holds it after its Load handler.
void Form1::BuildWidgets() {
  setObjectName(QStringLiteral("Form1"));
  setAccessibleName(QString::fromLatin1(form::kProgramName));
  setWindowIcon(ProgramIcon());  // the message box, a window of its own, takes it too
  // The form's own colours and type, whatever the desktop's theme and font size; the focus
  // frame in the desktop's highlight colour where that stands out from the form.
  const QColor desktopHighlight =
      QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  setPalette(FormPalette(core_.BackColor(), desktopHighlight));
  setAutoFillBackground(true);
  setFont(FormFont(QApplication::font(), this));
  QStyle* style = ControlStyle();
  const QPalette controlPalette = ControlPalette(core_.BackColor(), desktopHighlight);
  // The layout is fixed, left to right, like the text it holds: a right-to-left desktop
  // (-reverse) mirrors the message box, never the form.
  setLayoutDirection(Qt::LeftToRight);

  for (int i = 0; i < form::kControlCount; ++i) {
    const Id id = Id(i);
    const form::Control& control = core_[id];
    QWidget* widget = nullptr;
    switch (control.kind) {
      case Kind::kPictureBox:
        widget = picture_ = new PictureBox(core_.Picture(), this);
        break;
      case Kind::kHScrollBar:
        widget = NewScrollBar(Qt::Horizontal, this);
        break;
      case Kind::kVScrollBar:
        widget = NewScrollBar(Qt::Vertical, this);
        break;
      case Kind::kTextBox: {
        auto* box = new QLineEdit(this);
        if (control.centred) box->setAlignment(Qt::AlignCenter);
        // The box would cut a longer text, a paste too, without a word (32,767 characters by
        // default): the core reads every text whole.
        box->setMaxLength(std::numeric_limits<int>::max());
        // A text wider than the box is set smaller, so that the box shows it whole.
        connect(box, &QLineEdit::textChanged, box, [box] { FitText(box); });
        widget = box;
        break;
      }
      case Kind::kLabel: {
        auto* label = new QLabel(this);
        if (control.centred) label->setAlignment(Qt::AlignCenter);
        label->setFocusPolicy(Qt::NoFocus);
        widget = label;
        break;
      }
      case Kind::kCheckBox:
        widget = new QCheckBox(this);
        break;
      case Kind::kButton:
        // The conversion buttons' captions are longer than the button: they wrap.
        if (id == form::kABCDtoABG_BTN || id == form::kABGtoABCD_BTN) {
          widget = new WrapButton(this);
        } else {
          widget = new Button(this);
        }
        break;
    }
    widget->setObjectName(QString::fromStdString(control.name));
    if (control.kind != Kind::kLabel && control.kind != Kind::kPictureBox) {
      widget->setStyle(style);
      widget->setPalette(controlPalette);
    }
    widgets_[id] = widget;
  }
  for (Id id : form::Form1::StackingOrder()) widgets_[id]->raise();
  focusFrames_ = new FocusFrames(this);

  setWindowTitle(FromModel(core_.Caption()));
  KeepShownParts();
  for (int i = 0; i < form::kControlCount; ++i) {
    core_.TakeChanged(Id(i));
    Show(Id(i), kEverything);
  }
  FitClientToOuterSize();
}

// The user's acts go to the core; a widget's signal that the face caused itself is not one.
void Form1::ConnectActs() {
  for (int i = 0; i < form::kControlCount; ++i) {
    const Id id = Id(i);
    QWidget* widget = widgets_[id];
    switch (core_[id].kind) {
      case Kind::kHScrollBar:
      case Kind::kVScrollBar: {
        auto* bar = static_cast<QScrollBar*>(widget);
        connect(bar, &QScrollBar::valueChanged, this, [this, id, bar](int value) {
          if (showing_) return;
          core_.UserScrolls(id, value);
          // A step the core did not take (a value beyond the range) shows the core's value.
          if (bar->value() != core_[id].value) Show(id, form::kChangedValue);
          AfterAct();
        });
        break;
      }
      case Kind::kTextBox:
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this,
                [this, id](const QString& text) {
                  if (showing_) return;
                  core_.UserTypes(id, text.toStdString());
                  AfterAct();
                });
        break;
      case Kind::kCheckBox:
        connect(static_cast<QCheckBox*>(widget), &QCheckBox::toggled, this,
                [this, id](bool ticked) {
                  if (showing_) return;
                  core_.UserChecks(id, ticked);
                  AfterAct();
                });
        break;
      case Kind::kButton:
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, [this, id] {
          core_.UserClicks(id);
          AfterAct();
        });
        break;
      case Kind::kPictureBox:
      case Kind::kLabel:
        break;
    }
  }
}

// Focus order: the core's tab indices, rising; labels take no focus.
void Form1::SetTabOrder() {
  std::vector<std::pair<int, QWidget*>> order;
  for (int i = 0; i < form::kControlCount; ++i) {
    if (core_[Id(i)].tabIndex >= 0) order.emplace_back(core_[Id(i)].tabIndex, widgets_[i]);
  }
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 1; k < order.size(); ++k) {
    setTabOrder(order[k - 1].second, order[k].second);
  }
}

void Form1::AfterAct() {
  ShowChanges();
  if (!core_.Message().empty()) ShowMessage();
  if (core_.Unloaded() && isVisible()) close();
}

void Form1::ShowChanges() {
  unsigned any = 0;
  for (int i = 0; i < form::kControlCount; ++i) {
    if (const unsigned changed = core_.TakeChanged(Id(i))) {
      Show(Id(i), changed);
      any |= changed;
    }
  }
  if (any & form::kChangedPlace) {
    KeepShownParts();
    for (QWidget* widget : widgets_) FitText(widget);
  }
}

// What of each control shows depends on the places of those in front of it.
void Form1::KeepShownParts() {
  for (int i = 0; i < form::kControlCount; ++i) {
    const form::Twips part = core_.ShownPart(Id(i));
    KeepShownPart(widgets_[i], part.left, part.top, part.width, part.height);
  }
}

// Writes what the core holds of one control into its widget.
void Form1::Show(Id id, unsigned changed) {
  const form::Control& control = core_[id];
  QWidget* widget = widgets_[id];
  const bool wasShowing = std::exchange(showing_, true);
  if (changed & form::kChangedPlace) {
    const form::Twips& p = control.place;
    Place(widget, p.left, p.top, p.width, p.height);
  }
  if ((changed & form::kChangedFont) && control.fontSize > 0) SetFontSize(widget, control.fontSize);
  if (changed & form::kChangedCaption) {
    const QString caption = FromModel(control.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(caption);
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(caption);
  }
  if (changed & (form::kChangedPlace | form::kChangedCaption)) FitText(widget);
  if ((changed & (form::kChangedText | form::kChangedTextSet)) && control.kind == Kind::kTextBox) {
    auto* box = static_cast<QLineEdit*>(widget);
    SetText(box, control.text);
    if (control.textSelected) box->selectAll();
  }
  if (changed & (form::kChangedValue | form::kChangedRange)) {
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
      bar->setRange(control.min, control.max);
      bar->setValue(control.value);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      box->setChecked(control.value == 1);
    }
  }
  if ((changed & form::kChangedBackColor) && control.hasBackColor) {
    SetBackColor(widget, control.backColor);
  }
  if (changed & (form::kChangedAccessible | form::kChangedCaption)) {
    // A control that shows its caption has it as its name.
    const QString name = AccessibleName(control);
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
  }
  if (changed & form::kChangedAccessible) {
    // Tells a screen reader too: the toolkit raises the description's change event.
    const QString description = FromModel(control.accessibleDescription);
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
      SetValueText(bar, FromModel(control.valueText), description);
    } else {
      widget->setAccessibleDescription(description);
    }
  }
  if ((changed & form::kChangedPicture) && picture_ == widget) picture_->ShowChanges();
  showing_ = wasShowing;
}

// The message is modal. A mouse button held on a scroll bar's arrow or trough would go on
// stepping it behind the box, since the release never reaches the bar: the press ends here.
void Form1::ShowMessage() {
  for (int i = 0; i < form::kControlCount; ++i) EndPress(widgets_[i]);
  messageBox_(FromModel(core_.Message()));
  core_.MessageClosed();
  ShowChanges();
}

void Form1::FollowPixelRatio() {
  const double ratio = devicePixelRatioF();
  if (ratio == core_.Picture().DevicePixelRatio()) return;
  core_.SetDevicePixelRatio(ratio);
  if (picture_) ShowChanges();
}

void Form1::closeEvent(QCloseEvent* event) {
  core_.UserCloses();
  QWidget::closeEvent(event);
}

QSize Form1::OuterSizeTwips() const {
  return QSize(core_.OuterSize().width, core_.OuterSize().height);
}

// The outer size includes the frame, which the desktop adds around the client area; the
// client area is fitted once the frame is known. Where the window would not fit the screen's
// available area, it takes that area. A size that others gave the window (-qwindowgeometry, or
// the user's) is kept. Where the client area is smaller than the form, the form scrolls.
void Form1::FitClientToOuterSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  frameApplied_ = frame;
  client_ = QSize(TwipsToPixels(core_.OuterSize().width) - frame.width(),
                  TwipsToPixels(core_.OuterSize().height) - frame.height());
  if (!sizeGiven_) {
    QSize room = client_;
    if (const QScreen* screen = this->screen()) {
      const QSize available = screen->availableGeometry().size() - frame;
      room = room.boundedTo(available);
      // Where the form scrolls one way only and the screen has room the other way, the window
      // takes the room for the scroll bar, so that the bar covers none of the form and the
      // other way does not scroll too.
      const int bar = ScrollBarExtent();
      const bool down = Short(room.height(), client_.height());
      const bool across = Short(room.width(), client_.width());
      if (down && !across) room.setWidth(std::min(available.width(), client_.width() + bar));
      if (across && !down) room.setHeight(std::min(available.height(), client_.height() + bar));
    }
    sizeSet_ = room;
    resize(room);
  }
  FollowSize();
}

// The breadth of the form's scroll bars, as the scrolled area lays them out.
int Form1::ScrollBarExtent() const {
  QScrollBar bar(Qt::Vertical);
  bar.setStyle(ControlStyle());
  return bar.sizeHint().width();
}

void Form1::FollowSize() {
  ScrollForm(Short(width(), client_.width()) || Short(height(), client_.height()));
}

// Moves the controls into a scrolled area of the client area's full size, or back onto the
// window, keeping their order from back to front and the focus. A window that opens (not yet
// active) shows the form's top left; one the user works in keeps the focus in view.
void Form1::ScrollForm(bool scroll) {
  if (scroll == (scroller_ != nullptr)) {
    if (content_) content_->resize(client_);
    return;
  }
  QWidget* focus = focusWidget();
  QWidget* from = scroll ? static_cast<QWidget*>(this) : content_;
  QWidget* to = this;
  if (scroll) {
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // The form's scroll bars are drawn as its sliders are, with their arrows and tracks.
    for (QScrollBar* bar : {scroller_->horizontalScrollBar(), scroller_->verticalScrollBar()}) {
      bar->setStyle(ControlStyle());
      bar->setPalette(ControlPalette(core_.BackColor(), palette().color(QPalette::Highlight)));
    }
    scroller_->viewport()->installEventFilter(this);
    content_ = new QWidget;
    content_->setPalette(palette());
    content_->setAutoFillBackground(true);
    content_->resize(client_);
    to = content_;
    // The control that takes the focus comes whole into view, by Tab or by any other way.
    // The focus that comes back with the window (at its start too) leaves the view as it is.
    connect(qApp, &QApplication::focusChanged, scroller_, [this](QWidget* old, QWidget* now) {
      if (old && now) BringIntoView(now);
    });
  }
  delete focusFrames_;
  const QObjectList children = from->children();
  for (QObject* child : children) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || std::find(widgets_.begin(), widgets_.end(), widget) == widgets_.end()) continue;
    widget->setParent(to);
    widget->show();
    // The controls' wheel and keys matter to the form only while it scrolls (eventFilter):
    // watched only then, so that the many events of a window that fits pass no filter.
    if (scroll) {
      widget->installEventFilter(this);
    } else {
      widget->removeEventFilter(this);
    }
  }
  focusFrames_ = new FocusFrames(to);
  focusFrames_->show();
  if (scroll) {
    scroller_->setWidget(content_);
    scroller_->setGeometry(rect());
    scroller_->show();
  } else {
    delete scroller_;
    scroller_ = nullptr;
    content_ = nullptr;
  }
  SetTabOrder();
  if (focus) {
    focus->setFocus();
    if (isActiveWindow()) BringIntoView(focus);
  }
}

// Scrolls the form so that the whole of `control`, its focus frame included, is in view (as
// much of it as the view holds, from its top left, where it is larger).
void Form1::BringIntoView(QWidget* control) {
  if (!scroller_ || !content_->isAncestorOf(control)) return;
  constexpr int kMargin = 4;
  const QRect place(control->mapTo(content_, QPoint(0, 0)), control->size());
  const QRect wanted = place.adjusted(-kMargin, -kMargin, kMargin, kMargin) & content_->rect();
  const QSize view = scroller_->viewport()->size();
  QScrollBar* across = scroller_->horizontalScrollBar();
  QScrollBar* down = scroller_->verticalScrollBar();
  const auto follow = [](QScrollBar* bar, int start, int end, int size) {
    int value = bar->value();
    if (end - value > size) value = end - size;  // the far edge into view...
    if (start < value) value = start;            // ...and the near one, which wins
    bar->setValue(value);
  };
  follow(across, wanted.left(), wanted.right() + 1, view.width());
  follow(down, wanted.top(), wanted.bottom() + 1, view.height());
}

void Form1::FitToChangedFrame() {
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frame != frameApplied_ && !isMaximized() && !isFullScreen()) FitClientToOuterSize();
}

// While the form scrolls, the wheel scrolls it: a slider that comes under the pointer while
// the form scrolls leaves the wheel to the form. A slider takes the wheel where the pointer is
// on it when the wheel starts, and wherever the form does not scroll. A key pressed in a
// control brings it into view.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
  constexpr int kWheelPause = 500;  // milliseconds: a longer pause starts a new turn
  if (!scroller_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Wheel) {
    if (watched == scroller_->viewport()) {
      formWheel_.start();  // the form scrolls, or would at its end
    } else if (qobject_cast<QScrollBar*>(watched) && formWheel_.isValid() &&
               formWheel_.elapsed() < kWheelPause) {
      QCoreApplication::sendEvent(scroller_->viewport(), event);
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) BringIntoView(static_cast<QWidget*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

// The frame is known once the window is shown: an X11 window manager tells it with the move
// that places the window; under Wayland the toolkit draws the frame itself, just after the
// window is shown, and says nothing of it, so the frame is looked at once more then.
bool Form1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The window moved to a screen of another pixel density, or is shown on its screen.
  if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
    FollowPixelRatio();
  }
  if (event->type() == QEvent::Resize) {
    // A size the window did not set itself is one it was given: it is kept.
    if (isVisible() &&
        (std::abs(width() - sizeSet_.width()) > 1 || std::abs(height() - sizeSet_.height()) > 1)) {
      sizeGiven_ = true;
    }
    FollowSize();
    // What shows of a control that runs past the client area follows the area's size.
    if (scroller_) scroller_->setGeometry(rect());
    if (isVisible()) {
      for (QWidget* widget : widgets_) FitText(widget);
    }
  }
  // Texts are fitted to what shows of their controls once they show.
  if (event->type() == QEvent::Show) {
    for (QWidget* widget : widgets_) FitText(widget);
  }
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) FitToChangedFrame();
  if (event->type() == QEvent::Show) {
    QMetaObject::invokeMethod(this, &Form1::FitToChangedFrame, Qt::QueuedConnection);
  }
  return handled;
}

}  // namespace tarvelo
