// Loaded into a program started by the launch figures (LD_PRELOAD): notes the time (the
// monotonic clock, in nanoseconds) when the program's first window has painted its first
// frame; then, once the program has run on for a moment after it (so that work put off past
// the first frame counts too), writes that time and the process's resident memory to the
// file descriptor TARVELO_FIRST_FRAME_FD and ends the process.

#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// Kilobytes of the process in memory: all, anonymous (heap and stacks), and file pages.
void Resident(long& all, long& anonymous, long& file) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    long value = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %ld", &value) == 1) all = value;
    if (std::sscanf(line.c_str(), "RssAnon: %ld", &value) == 1) anonymous = value;
    if (std::sscanf(line.c_str(), "RssFile: %ld", &value) == 1) file = value;
  }
}

long long firstFrame = 0;
constexpr int kSettleMilliseconds = 50;

void Report() {
  long all = 0, anonymous = 0, file = 0;
  Resident(all, anonymous, file);
  char line[128];
  const int length =
      std::snprintf(line, sizeof line, "%lld %ld %ld %ld\n", firstFrame, all, anonymous, file);
  const int fd = std::atoi(qgetenv("TARVELO_FIRST_FRAME_FD").constData());
  if (fd > 0 && length > 0) {
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<size_t>(length));
  }
  _exit(0);
}

// Notes the first paint of a window; the frame is flushed in the same pass, so the report
// is queued behind it.
class FirstFrame : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      seen_ = true;
      QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        firstFrame = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        QTimer::singleShot(kSettleMilliseconds, qApp, &Report);
      });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

void Watch() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QCoreApplication::instance()->installEventFilter(new FirstFrame);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
