// From launch to the first painted frame, and the resident memory 50 ms after it: the program
// (`tarvelo`, as installed) against the bare controls as a program of their own
// (`tarvelo_bare`: the same controls, made plainly from the program's look), each started as
// a new process in the same way and taking turns. A small library loaded into both
// (`first_frame`) writes the time of the first frame and the resident size, then ends the
// process.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/measure.h"
#include "bench/plain_window.h"
#include "window/form1.h"
#include "window/picture_box.h"

extern char** environ;

namespace tarvelo::bench {
namespace {

struct Launch {
  bool ok = false;
  double milliseconds = 0;  // from starting the process to its first frame
  double residentKb = 0, anonymousKb = 0, fileKb = 0;
};

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts `program` with the first-frame library and `extra` in its environment, and waits
// for its report and its end.
Launch Start(const char* program, const std::vector<std::string>& extra) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("TARVELO_FIRST_FRAME_FD=", 0) == 0)
      continue;
    environment.push_back(entry);
  }
  environment.push_back("LD_PRELOAD=" TARVELO_FIRST_FRAME_LIBRARY);
  environment.push_back("TARVELO_FIRST_FRAME_FD=3");
  for (const std::string& e : extra) environment.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);  // without close-on-exec
  pid_t pid = 0;
  const long long start = MonotonicNanoseconds();
  const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  Launch launch;
  if (failed == 0) {
    std::string report;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(ends[0], buffer, sizeof buffer)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      report.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    long long frame = 0;
    long all = 0, anonymous = 0, file = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(report.c_str(), "%lld %ld %ld %ld", &frame, &all, &anonymous, &file) == 4) {
      launch = {true, static_cast<double>(frame - start) / 1e6, static_cast<double>(all),
                static_cast<double>(anonymous), static_cast<double>(file)};
    }
  }
  close(ends[0]);
  return launch;
}

}  // namespace

std::vector<Figure> LaunchFigures(const Effort& effort) {
  // The bare program is made from the program's own look, written to a file.
  QTemporaryDir folder;
  const QString lookFile = folder.filePath(QStringLiteral("look"));
  {
    Form1 reference([](const QString&) {});
    QFile file(lookFile);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QDataStream out(&file);
    out << ReadLook(reference, reference.Picture().Image());
  }
  const std::vector<std::string> bare = {"TARVELO_BARE_LOOK=" + lookFile.toStdString()};

  // A few untimed rounds bring both programs and their libraries into the page cache.
  for (int k = 0; k < 3; ++k) {
    Start(TARVELO_PROGRAM, {});
    Start(TARVELO_BARE_PROGRAM, bare);
  }
  Samples programTimes, bareTimes, programResident, bareResident, programAnonymous, bareAnonymous;
  bool ok = true;
  const int rounds = effort.Count(40);
  for (int k = 0; k < rounds; ++k) {
    for (int side = 0; side < 2; ++side) {
      const bool mine = (side == 0) == (k % 2 == 0);
      const Launch launch = mine ? Start(TARVELO_PROGRAM, {}) : Start(TARVELO_BARE_PROGRAM, bare);
      ok = ok && launch.ok;
      (mine ? programTimes : bareTimes).Add(launch.milliseconds);
      (mine ? programResident : bareResident).Add(launch.residentKb);
      (mine ? programAnonymous : bareAnonymous).Add(launch.anonymousKb);
    }
  }

  Figure time;
  time.name = QStringLiteral("launch to the first painted frame");
  time.goal = 1.05;
  time.ratio = programTimes.Median() / bareTimes.Median();
  time.detail = QStringLiteral("median %1 ms (bare controls %2 ms), %3 launches each")
                    .arg(programTimes.Median(), 0, 'f', 2)
                    .arg(bareTimes.Median(), 0, 'f', 2)
                    .arg(rounds);
  Figure memory;
  memory.name = QStringLiteral("resident memory after start");
  memory.goal = 1.05;
  memory.ratio = programResident.Median() / bareResident.Median();
  memory.detail = QStringLiteral("median %1 kB (bare controls %2 kB), anonymous %3 kB (%4 kB)")
                      .arg(programResident.Median(), 0, 'f', 0)
                      .arg(bareResident.Median(), 0, 'f', 0)
                      .arg(programAnonymous.Median(), 0, 'f', 0)
                      .arg(bareAnonymous.Median(), 0, 'f', 0);
  if (!ok) {
    time.detail += QStringLiteral("; A LAUNCH FAILED");
    time.ratio = memory.ratio = qInf();
  }
  return {time, memory};
}

}  // namespace tarvelo::bench
