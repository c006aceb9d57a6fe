// The bare controls as a program of their own: the same controls as the program's window,
// made plainly from a look written to a file (TARVELO_BARE_LOOK), shown, and nothing else.
// The launch figures start it as they start the program.

#include <QApplication>
#include <QFile>

#include "bench/plain_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QFile file(qEnvironmentVariable("TARVELO_BARE_LOOK"));
  if (!file.open(QIODevice::ReadOnly)) return 2;
  QDataStream in(&file);
  tarvelo::bench::WindowLook look;
  in >> look;
  tarvelo::bench::PlainWindow window(look);
  window.show();
  return app.exec();
}
