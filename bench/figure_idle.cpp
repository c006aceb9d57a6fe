// Idle: for 5 seconds after start-up, and again after a redraw, the program must not wake
// up at all: no timer, no polling, no posted work.
//
// The main thread runs its event loop for the 5 seconds, and three things are counted:
// - how often the loop's event dispatcher woke up: it goes to sleep (aboutToBlock) once at
//   the start and again after every wake-up but the one that ends it;
// - every event delivered to any object (an application-wide event filter), so a timer or
//   posted event shows by its type;
// - how often each thread of the process went to sleep (voluntary context switches, from
//   /proc), which also catches a thread that polls or sleeps in short steps outside the
//   event loop.
// The loop is ended by a helper thread that posts one quit after 5 seconds; that one
// wake-up of the loop (its one delivered event, which is not counted, and the
// main thread's first sleep) is taken off. The helper thread's own switches are not counted.

#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QMetaEnum>
#include <QScrollBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "bench/event_plan.h"
#include "bench/figures.h"
#include "bench/measure.h"
#include "window/form1.h"

namespace tarvelo::bench {
namespace {

// How often each thread of the process has gone to sleep (its voluntary context switches;
// being preempted by other load does not count), by thread id.
std::map<long, long> SwitchesByThread() {
  std::map<long, long> switches;
  for (const QString& tid :
       QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream status("/proc/self/task/" + tid.toStdString() + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
    switches[tid.toLong()] = total;
  }
  return switches;
}

// Counts the events delivered while it is installed, by receiver class and type, except
// those for `skip`.
class EventCount : public QObject {
 public:
  QObject* skip = nullptr;
  std::map<std::pair<QString, int>, int> byKind;
  int total = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != skip) {
      ++byKind[{QString::fromLatin1(watched->metaObject()->className()), event->type()}];
      ++total;
    }
    return false;
  }
};

struct Idle {
  int awakenings = 0;  // the dispatcher's, less the one that ends the loop
  int events = 0;      // delivered, less the one that ends the loop
  long switches = 0;   // of the process's threads, less the ending wake-up of the main thread
  QString types;       // the events' types, if any
};

Idle MeasureIdle(std::chrono::milliseconds length) {
  QEventLoop loop;
  EventCount events;
  events.skip = &loop;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Each time the loop goes to sleep; after every wake-up but the last it sleeps again.
  int sleeps = 0;
  const auto asleep =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { ++sleeps; });

  std::atomic<long> helperTid{0};
  std::atomic<bool> started{false};
  std::map<long, long> before;
  std::thread helper([&] {
    helperTid = static_cast<long>(syscall(SYS_gettid));
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(length);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  while (helperTid == 0) std::this_thread::yield();
  // A wake-up left from posting the last events would end the first wait at once.
  QCoreApplication::processEvents();
  qApp->installEventFilter(&events);
  before = SwitchesByThread();
  started = true;
  loop.exec();
  const std::map<long, long> after = SwitchesByThread();
  qApp->removeEventFilter(&events);
  QObject::disconnect(asleep);
  helper.join();

  Idle idle;
  idle.awakenings = sleeps - 1;
  idle.events = events.total;
  for (const auto& [tid, count] : after) {
    if (tid == helperTid) continue;
    const auto was = before.find(tid);
    idle.switches += count - (was == before.end() ? 0 : was->second);
  }
  // The main thread goes to sleep once when the loop starts waiting; the quit wakes it for
  // good.
  idle.switches -= 1;
  for (const auto& [kind, count] : events.byKind) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(kind.second);
    idle.types += QStringLiteral("%1%2x %3 to %4")
                      .arg(idle.types.isEmpty() ? QString() : QStringLiteral(", "))
                      .arg(count)
                      .arg(type ? QLatin1String(type) : QLatin1String("an event"))
                      .arg(kind.first);
  }
  return idle;
}

Figure IdleFigure(const QString& when, const Idle& idle) {
  Figure figure;
  figure.name = QStringLiteral("wake-ups idle for 5 s %1").arg(when);
  figure.goal = 0;
  figure.ratio = idle.awakenings + idle.events + static_cast<double>(idle.switches);
  figure.detail = QStringLiteral("loop woke %1x, %2 events delivered, %3 context switches")
                      .arg(idle.awakenings)
                      .arg(idle.events)
                      .arg(idle.switches);
  if (!idle.types.isEmpty()) figure.detail += QStringLiteral(": ") + idle.types;
  return figure;
}

}  // namespace

// After start-up the focus is in the first coefficient box, whose caret the toolkit blinks
// as the desktop says: a timer and a repaint of the box twice a second, the toolkit's and
// not the program's. The start-up is measured with the caret not blinking (a desktop setting
// that people choose), and the blinking caret's own wake-ups are shown beside it. The redraw
// is a step of a value slider as a click makes it: the slider takes the focus, so no caret
// blinks after it.
std::vector<Figure> IdleFigures(const Effort& effort) {
  const auto length = std::chrono::milliseconds(effort.scale < 1 ? 1000 : 5000);
  const QString seconds = QStringLiteral("%1 s").arg(static_cast<double>(length.count()) / 1000);
  const int flashTime = QApplication::cursorFlashTime();

  Idle blinking;
  {
    Form1 window([](const QString&) {});
    ShowAndWaitForFirstFrame(&window);
    DeliverPosted();
    blinking = MeasureIdle(std::chrono::milliseconds(1000));
  }

  QApplication::setCursorFlashTime(0);
  Form1 window([](const QString&) {});
  ShowAndWaitForFirstFrame(&window);
  DeliverPosted();
  const Idle afterStart = MeasureIdle(length);
  QApplication::setCursorFlashTime(flashTime);

  auto* slider = window.findChild<QScrollBar*>(kPlanSlider);
  slider->setFocus(Qt::MouseFocusReason);
  slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  DeliverPosted();
  const Idle afterRedraw = MeasureIdle(length);

  Figure first = IdleFigure(QStringLiteral("after start-up"), afterStart);
  first.detail += QStringLiteral(
                      "; with the caret blinking, in 1 s: loop woke %1x, %2 events, %3 "
                      "context switches: %4")
                      .arg(blinking.awakenings)
                      .arg(blinking.events)
                      .arg(blinking.switches)
                      .arg(blinking.types.isEmpty() ? QStringLiteral("nothing") : blinking.types);
  Figure second = IdleFigure(QStringLiteral("after a redraw"), afterRedraw);
  first.name.replace(QStringLiteral("5 s"), seconds);
  second.name.replace(QStringLiteral("5 s"), seconds);
  return {first, second};
}

}  // namespace tarvelo::bench
