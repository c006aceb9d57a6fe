#include "bench/measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tarvelo::bench {

void DeliverPosted() {
  QCoreApplication::sendPostedEvents();
}

namespace {

// Notes the first paint of the widget it watches.
class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

}  // namespace

void ShowAndWaitForFirstFrame(QWidget* window) {
  // The window paints itself before its children and flushes the whole frame in the same
  // pass, so once the pass that painted it returns, the frame is on the backing store.
  FirstPaint watch;
  window->installEventFilter(&watch);
  window->show();
  while (!watch.painted) QCoreApplication::processEvents();
  window->removeEventFilter(&watch);
}

}  // namespace tarvelo::bench
