#pragma once

// The main window as the window tests find it: the real Form1 with a stand-in for its message
// box, and helpers to reach its controls by name and to look at its picture.

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "model/recompute.h"
#include "view/twips.h"
#include "window/form1.h"
#include "window/look.h"
#include "window/picture_box.h"
#include "window/toolkit.h"

namespace tarvelo::testing {

// Brings up the real message box of `form` as a user does (a zero coefficient, then a click on
// the conversion button) and runs `checks` on the box while it is up; the box is closed after,
// whatever they find, so a test never hangs in it. Gives whether the box came up.
template <typename Checks>
bool WithMessageBox(Form1& form, Checks checks) {
  form.findChild<QLineEdit*>(QStringLiteral("ABC_TXT(0)"))->setText(QStringLiteral("0"));
  bool seen = false;
  QTimer::singleShot(0, &form, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = true;
    const auto close = qScopeGuard([box] { box->accept(); });
    checks(box);
  });
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ABCDtoABG_BTN")), Qt::LeftButton);
  return seen;
}

// A window whose message box is a stand-in that records each message, together with how
// many lines the picture held when it was shown. Given a time, the stand-in waits that long
// in an event loop of its own before it returns, as a modal box does until its OK is pressed:
// timers go on running meanwhile.
struct Window {
  struct Shown {
    QString message;
    std::uint64_t linesBefore;
  };
  std::vector<Shown> messages;
  int open = 0;      // message boxes open now
  int mostOpen = 0;  // the most that were ever open at once
  std::unique_ptr<Form1> form;

  explicit Window(int messageMilliseconds = 0) {
    form = std::make_unique<Form1>([this, messageMilliseconds](const QString& message) {
      messages.push_back({message, form->LinesDrawn()});
      mostOpen = std::max(mostOpen, ++open);
      if (messageMilliseconds > 0) {
        QEventLoop loop;
        QTimer::singleShot(messageMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
      }
      --open;
    });
  }

  template <typename T = QWidget>
  T* Get(const char* name) const {
    auto* control = form->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control named %s", name);
    return control;
  }
  template <typename T = QWidget>
  T* Get(const QString& name) const {
    return Get<T>(name.toLatin1().constData());
  }
  QString Text(const char* name) const { return Get<QLineEdit>(name)->text(); }
  void SetText(const char* name, const QString& text) const { Get<QLineEdit>(name)->setText(text); }
  void Click(const char* name) const { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }
  std::uint64_t Lines() const { return form->LinesDrawn(); }
  QImage Image() const { return form->Picture().Image(); }

  // Shows the window and makes it the active one, as a person would find it.
  void ShowActive() const {
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
};

// The style's option for a scroll bar as it stands, to find its parts with.
inline QStyleOptionSlider BarOption(QScrollBar* bar) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = false;
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  return option;
}

// The centre of a part of a scroll bar (an arrow, the thumb, the trough on either side).
inline QPoint Centre(QScrollBar* bar, QStyle::SubControl part) {
  const QStyleOptionSlider option = BarOption(bar);
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

// The colour of the picture at a point given in twips of the drawing area.
inline QColor PixelAt(const QImage& image, int xTwips, int yTwips) {
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(xTwips / double{kTwipsPerPixel} * ratio),
                          static_cast<int>(yTwips / double{kTwipsPerPixel} * ratio));
}

inline bool IsBlank(const QImage& image) {
  const QRgb background = ToQColor(kDarkGrey).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) return false;
    }
  }
  return true;
}

inline const QString kZeroMessage = QString::fromUtf8(
    kZeroProductMessage.data(), static_cast<qsizetype>(kZeroProductMessage.size()));
inline const QString kRangeMessage =
    QString::fromUtf8(kOutOfRangeMessage.data(), static_cast<qsizetype>(kOutOfRangeMessage.size()));

}  // namespace tarvelo::testing
