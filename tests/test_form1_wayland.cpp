// The main window under Wayland, in a compositor of its own (run_under_weston.sh): there the
// toolkit draws the window's frame itself, and learns its size only once the window is shown.

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "tests/form1_fixture.h"
#include "window/form1.h"

using namespace tarvelo;
using namespace tarvelo::testing;

class Form1WaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void outerSizeIncludesTheFrame();
  void messageBoxIsADialogOfTheWindowInItsFrame();
  void screenWithRoomBesideScrollsOneWay();
};

void Form1WaylandTest::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

// The outer size is 12,000 by 8,500 twips, 800 by 567 pixels, frame included: the client area
// is what the frame leaves of it.
void Form1WaylandTest::outerSizeIncludesTheFrame() {
  Window w;
  w.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
  const QMargins frame = w.form->windowHandle()->frameMargins();
  QVERIFY2(frame.top() > 0, "the toolkit draws a title bar");
  // The frame the toolkit draws is whole device pixels; at a scale above 1 it may come to a
  // part of a pixel of the layout, which the client area, whole pixels, cannot make up.
  const int slack = w.form->devicePixelRatio() > 1 ? 1 : 0;
  const auto near = [slack](QSize size) {
    return std::abs(size.width() - 800) <= slack && std::abs(size.height() - 567) <= slack;
  };
  QTRY_VERIFY2(near(w.form->frameGeometry().size()),
               qPrintable(QStringLiteral("%1x%2")
                              .arg(w.form->frameGeometry().width())
                              .arg(w.form->frameGeometry().height())));
  QCOMPARE(w.form->size(), w.form->frameGeometry().size().shrunkBy(frame));
  QVERIFY(near(w.form->windowHandle()->frameGeometry().size()));
}

// The real message box: a dialog of the window (its transient child), modal, with nothing to
// minimise or maximise asked of the desktop, in the same frame as the window, the toolkit's
// own, with its title bar to move it by and its close button; placed over the window.
void Form1WaylandTest::messageBoxIsADialogOfTheWindowInItsFrame() {
  Form1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_VERIFY(form.windowHandle()->frameMargins().top() > 0);
  QVERIFY(WithMessageBox(form, [&](QMessageBox* box) {
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(box->isModal());
    const Qt::WindowFlags flags = box->windowHandle()->flags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(box->windowHandle()->transientParent(), form.windowHandle());
    QTRY_COMPARE(box->windowHandle()->frameMargins(), form.windowHandle()->frameMargins());
    // Where the toolkit places it: centred over the window. (The compositor has the last
    // word: weston places every new window at a point of its own choosing.)
    QVERIFY(form.frameGeometry().contains(box->frameGeometry().center()));
  }));
  QCOMPARE(form.LinesDrawn(), std::uint64_t{6});
}

// On a screen too low for the window but with room beside it, the window takes the room
// for its scroll bar: the form scrolls down only, its bar beside the form, not over it.
void Form1WaylandTest::screenWithRoomBesideScrollsOneWay() {
  Window w;
  w.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
  QTRY_VERIFY(w.form->windowHandle()->frameMargins().top() > 0);
  QTest::qWait(200);
  const QSize room = w.form->screen()->availableGeometry().size() -
                     (w.form->frameGeometry().size() - w.form->size());
  auto* scroller = w.form->findChild<QScrollArea*>();
  qInfo("screen %dx%d at ratio %g, window %dx%d", w.form->screen()->availableGeometry().width(),
        w.form->screen()->availableGeometry().height(), w.form->devicePixelRatioF(),
        w.form->width(), w.form->height());
  if (!scroller) QSKIP("the window fits the screen");
  const QSize form = scroller->widget()->size();
  QScrollBar* down = scroller->verticalScrollBar();
  if (form.height() <= room.height() || form.width() + down->sizeHint().width() > room.width()) {
    QSKIP("no room beside the window, or it fits the screen's height");
  }
  QVERIFY(down->isVisible());
  QVERIFY(!scroller->horizontalScrollBar()->isVisible());
  QVERIFY(scroller->viewport()->width() >= form.width());
}

QTEST_MAIN(Form1WaylandTest)
#include "test_form1_wayland.moc"
