// Tarvelo: study a plane in space, by its equation or by its cross points with the axes.

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "window/form1.h"

namespace {

constexpr char kApplicationName[] = "Tarvelo";
constexpr char kDesktopFileName[] = "io.github.tarvelo.Tarvelo";
constexpr int kUsageError = 2;  // the exit status of a wrong command line, as shells use it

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

// Answers --help and --version; any other argument is refused. Needs no display. Returns the
// exit status.
int AnswerCommandLine(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Study a plane in space: give it by its equation a*x + b*y + c*z + d = 0 or by its cross\n"
      "points with the three axes, convert one into the other and draw it in an oblique view.\n"
      "Started without arguments, Tarvelo opens its window."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);

  const QStringList arguments = QCoreApplication::arguments();
  QString error;
  if (!parser.parse(arguments)) {
    error = parser.errorText();
  } else if (!parser.positionalArguments().isEmpty()) {
    error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
  } else if (parser.isSet(help)) {
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return EXIT_SUCCESS;
  } else if (parser.isSet(version)) {
    std::printf("%s %s\n", kApplicationName, TARVELO_VERSION);
    return EXIT_SUCCESS;
  } else {
    error = QStringLiteral("Tarvelo takes no arguments other than --help and --version.");
  }
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
               arguments.first().toLocal8Bit().constData(), error.toLocal8Bit().constData(),
               StartedAs(argv[0]).toLocal8Bit().constData());
  return kUsageError;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1) return AnswerCommandLine(argc, argv);

  startedAs = StartedAs(argv[0]);
  if (!HasDisplay()) {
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
