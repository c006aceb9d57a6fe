// Idle: for a minute after start-up, and again after a redraw, the program must not wake up
// of its own: no timer, no polling, no posted work of its own.
//
// The main thread runs its event loop for the minute. Each time the loop's event dispatcher
// wakes up (from one sleep, `aboutToBlock`, to the next), every event it delivers is noted (an
// application-wide event filter), by receiver class and type. A wake-up whose every event goes to
// one of the toolkit's own caches, which empty themselves on a timer a while after their last use
// (the pixmap cache about 30 s after the last paint, the font cache every few minutes), is the
// toolkit's housekeeping: it is shown, not counted, as whether it falls into the minute depends on
// what ran before. Every other wake-up counts, also one that delivers nothing (a poll). Besides,
// how often each thread of the process went to sleep (voluntary context switches, from /proc)
// catches a thread that polls or sleeps in short steps outside the event loop; the main thread's
// one sleep for each wake-up is taken off. The loop is ended by a helper thread that posts one quit
// after the minute; that last wake-up is not counted, nor are the helper thread's own switches.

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
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// The classes of the toolkit's own caches, whose timers are its housekeeping.
bool IsToolkitHousekeeping(const QObject* receiver) {
  const char* name = receiver->metaObject()->className();
  return qstrcmp(name, "QPMCache") == 0 || qstrcmp(name, "QFontCache") == 0;
}

// What one wake-up of the dispatcher delivered.
struct WakeUp {
  std::map<std::pair<QString, int>, int> byKind;  // receiver class and event type
  bool housekeepingOnly = true;
  bool any = false;
};

// Notes the events delivered while it is installed, into the current wake-up, except those
// for `skip`.
class EventLog : public QObject {
 public:
  QObject* skip = nullptr;
  WakeUp current;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != skip) {
      ++current.byKind[{QString::fromLatin1(watched->metaObject()->className()), event->type()}];
      current.any = true;
      if (!IsToolkitHousekeeping(watched)) current.housekeepingOnly = false;
    }
    return false;
  }
};

void AddKinds(std::map<std::pair<QString, int>, int>& to,
              const std::map<std::pair<QString, int>, int>& from) {
  for (const auto& [kind, count] : from) to[kind] += count;
}

QString DescribeKinds(const std::map<std::pair<QString, int>, int>& byKind) {
  QString text;
  for (const auto& [kind, count] : byKind) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(kind.second);
    text += QStringLiteral("%1%2x %3 to %4")
                .arg(text.isEmpty() ? QString() : QStringLiteral(", "))
                .arg(count)
                .arg(type ? QLatin1String(type) : QLatin1String("an event"))
                .arg(kind.first);
  }
  return text;
}

struct Idle {
  int wakeUps = 0;       // the program's: every wake-up but the toolkit's housekeeping
  int events = 0;        // delivered in those
  long switches = 0;     // beyond the main thread's one sleep for each wake-up
  QString types;         // the events of the program's wake-ups, if any
  int housekeeping = 0;  // the toolkit's housekeeping wake-ups, not counted
  QString housekeepingTypes;
};

Idle MeasureIdle(std::chrono::milliseconds length) {
  QEventLoop loop;
  EventLog log;
  log.skip = &loop;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // The loop goes to sleep (aboutToBlock) when it starts waiting and again after each
  // wake-up; what it delivers between two sleeps is one wake-up's work. The dispatcher
  // delivers a wake-up's events after its `awake`, so the sleeps, not `awake`, mark the
  // wake-ups.
  std::vector<WakeUp> wakeUps;
  int sleeps = 0;
  const auto asleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
    if (++sleeps > 1) wakeUps.push_back(log.current);
    log.current = WakeUp{};
  });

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
  const long mainTid = static_cast<long>(syscall(SYS_gettid));
  qApp->installEventFilter(&log);
  before = SwitchesByThread();
  started = true;
  loop.exec();  // the quit is delivered in a wake-up that never goes back to sleep
  const std::map<long, long> after = SwitchesByThread();
  qApp->removeEventFilter(&log);
  QObject::disconnect(asleep);
  helper.join();

  Idle idle;
  std::map<std::pair<QString, int>, int> programKinds;
  std::map<std::pair<QString, int>, int> housekeepingKinds;
  for (const WakeUp& wakeUp : wakeUps) {
    if (wakeUp.any && wakeUp.housekeepingOnly) {
      ++idle.housekeeping;
      AddKinds(housekeepingKinds, wakeUp.byKind);
    } else {
      ++idle.wakeUps;
      for (const auto& [kind, count] : wakeUp.byKind) idle.events += count;
      AddKinds(programKinds, wakeUp.byKind);
    }
  }
  for (const auto& [tid, count] : after) {
    if (tid == helperTid) continue;
    const auto was = before.find(tid);
    idle.switches += count - (was == before.end() ? 0 : was->second);
  }
  // The main thread went to sleep each time the loop did.
  if (after.count(mainTid)) idle.switches -= sleeps;
  idle.types = DescribeKinds(programKinds);
  idle.housekeepingTypes = DescribeKinds(housekeepingKinds);
  return idle;
}

Figure IdleFigure(const QString& when, const QString& seconds, const Idle& idle) {
  Figure figure;
  figure.name = QStringLiteral("the program's own wake-ups idle for %1 %2").arg(seconds, when);
  figure.goal = 0;
  figure.plain = true;
  figure.once = true;
  figure.ratio = idle.wakeUps + static_cast<double>(std::max(0L, idle.switches));
  figure.detail = QStringLiteral("loop woke %1x, %2 events delivered, %3 context switches more")
                      .arg(idle.wakeUps)
                      .arg(idle.events)
                      .arg(idle.switches);
  if (!idle.types.isEmpty()) figure.detail += QStringLiteral(": ") + idle.types;
  figure.detail += QStringLiteral("; the toolkit's housekeeping, not counted: %1")
                       .arg(idle.housekeeping == 0 ? QStringLiteral("none")
                                                   : QStringLiteral("%1 wake-ups, %2")
                                                         .arg(idle.housekeeping)
                                                         .arg(idle.housekeepingTypes));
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
  const auto length = std::chrono::milliseconds(effort.quick ? 5000 : 60000);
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

  Figure first = IdleFigure(QStringLiteral("after start-up"), seconds, afterStart);
  first.detail += QStringLiteral(
                      "; with the caret blinking, in 1 s: loop woke %1x, %2 events, %3 "
                      "context switches more: %4")
                      .arg(blinking.wakeUps)
                      .arg(blinking.events)
                      .arg(blinking.switches)
                      .arg(blinking.types.isEmpty() ? QStringLiteral("nothing") : blinking.types);
  Figure second = IdleFigure(QStringLiteral("after a redraw"), seconds, afterRedraw);
  return {first, second};
}

}  // namespace tarvelo::bench
