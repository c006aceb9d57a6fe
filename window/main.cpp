// Tarvelo: study a plane in space, by its equation or by its cross points with the axes.

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "window/form1.h"

namespace {

constexpr char kNoDisplay[] =
    "Tarvelo is a desktop program and needs a graphical display, but none could be opened.\n"
    "Start it from a desktop session (where DISPLAY or WAYLAND_DISPLAY is set), or give it a\n"
    "virtual display: install the Debian package xvfb and run it as\n"
    "  xvfb-run -a build/window/tarvelo\n";

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QtMessageHandler previousHandler = nullptr;
QStringList startUpMessages;  // what the toolkit said while it looked for a display

// A display that is named but cannot be reached ends in the toolkit's fatal message about
// its platform plugin; say plainly what is missing instead of its own words.
void ExplainMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
    std::fputs(kNoDisplay, stderr);
    std::_Exit(EXIT_FAILURE);
  }
  startUpMessages << message;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs(kNoDisplay, stderr);
    return EXIT_FAILURE;
  }
  previousHandler = qInstallMessageHandler(ExplainMissingDisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  for (const QString& message : std::as_const(startUpMessages)) qWarning().noquote() << message;
  QApplication::setApplicationName(QStringLiteral("Tarvelo"));
  QApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tarvelo"));

  tarvelo::Form1 window;
  window.show();
  return app.exec();
}
