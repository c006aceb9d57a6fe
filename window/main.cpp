// Tarvelo: study a plane in space, by its equation or by its cross points with the axes.

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "window/command_line.h"
#include "window/form1.h"

namespace {

constexpr char kApplicationName[] = "Tarvelo";
constexpr char kDesktopFileName[] = "io.github.tarvelo.Tarvelo";

// The program as it was started, quoted for a shell where it needs to be.
QString StartedAs(const char* argv0) {
  QString name = QString::fromLocal8Bit(argv0 && *argv0 ? argv0 : "tarvelo");
  for (const QChar c : std::as_const(name)) {
    if (!c.isLetterOrNumber() && !QStringLiteral("/._-+=:,@%").contains(c)) {
      name.replace(QLatin1Char('\''), QLatin1String("'\\''"));
      return QLatin1Char('\'') + name + QLatin1Char('\'');
    }
  }
  return name;
}

QString startedAs;

constexpr char kNoDisplay[] =
    "Tarvelo is a desktop program and needs a graphical display, but none could be opened.\n"
    "Start it from a desktop session (where DISPLAY or WAYLAND_DISPLAY is set), or give it\n"
    "a virtual display: install the Debian package xvfb and run it as\n"
    "  xvfb-run -a %1\n";

void ExplainNoDisplay() {
  const QString text = QString::fromLatin1(kNoDisplay).arg(startedAs);
  std::fputs(text.toLocal8Bit().constData(), stderr);
}

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QtMessageHandler previousHandler = nullptr;
QStringList startUpMessages;  // what the toolkit said while it looked for a display

// The toolkit ends with a fatal message about its platform plugin when it cannot start. If the
// one reason was a display that is named but cannot be reached, say plainly what is missing;
// for any other reason (a platform that does not exist, a plugin that is not installed) pass on
// the toolkit's own words.
void ExplainFailedStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
    bool unreachable = false;
    bool pluginMissing = false;
    for (const QString& said : std::as_const(startUpMessages)) {
      if (said.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
          said.contains(QLatin1String("Failed to create wl_display")))
        unreachable = true;
      if (said.contains(QLatin1String("Could not find the Qt platform plugin")))
        pluginMissing = true;
    }
    if (unreachable && !pluginMissing) {
      ExplainNoDisplay();
    } else {
      for (const QString& said : std::as_const(startUpMessages))
        std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
      std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    std::_Exit(EXIT_FAILURE);
  }
  startUpMessages << qFormatLogMessage(type, context, message);
}

// Answers --help, --help-all and --version, and refuses any argument that neither the program
// nor the toolkit takes; needs no display. Returns the exit status, or -1 to open the window,
// with `namesDisplay` set where the command line names the platform or display. The core
// application takes its own options (the QML debugger's) off `argc` and `argv`.
int AnswerCommandLine(int& argc, char* argv[], bool& namesDisplay) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
  const tarvelo::CommandLine line = tarvelo::ReadCommandLine(QCoreApplication::arguments());
  switch (line.answer) {
    case tarvelo::CommandLine::Answer::kStart:
      namesDisplay = line.namesDisplay;
      return -1;
    case tarvelo::CommandLine::Answer::kHelp:
    case tarvelo::CommandLine::Answer::kVersion:
      std::fputs(line.text.toLocal8Bit().constData(), stdout);
      return EXIT_SUCCESS;
    case tarvelo::CommandLine::Answer::kRefuse:
      break;
  }
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
               QCoreApplication::arguments().first().toLocal8Bit().constData(),
               line.text.toLocal8Bit().constData(), StartedAs(argv[0]).toLocal8Bit().constData());
  return tarvelo::kUsageError;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool namesDisplay = false;
  if (argc > 1) {
    const int status = AnswerCommandLine(argc, argv, namesDisplay);
    if (status >= 0) return status;
  }

  startedAs = StartedAs(argv[0]);
  if (!namesDisplay && !HasDisplay()) {
    ExplainNoDisplay();
    return EXIT_FAILURE;
  }
  previousHandler = qInstallMessageHandler(ExplainFailedStart);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  for (const QString& message : std::as_const(startUpMessages)) qWarning().noquote() << message;
  QApplication::setApplicationName(QLatin1String(kApplicationName));
  QApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
  QApplication::setDesktopFileName(QLatin1String(kDesktopFileName));

  tarvelo::Form1 window;
  window.show();
  return app.exec();
}
