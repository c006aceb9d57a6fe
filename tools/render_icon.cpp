// Renders the program's icon, an SVG file, as PNG files of the given sizes through Qt's SVG
// image plugin, so that the program can carry its icon built in without needing that plugin
// itself. Run by the build:
//   tarvelo_render_icon ICON.svg FOLDER SIZE...   writes FOLDER/SIZE.png for each size

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: %s ICON.svg FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QString svg = arguments[1];
  const QDir folder(arguments[2]);
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(arguments[2]));
    return EXIT_FAILURE;
  }
  for (qsizetype i = 3; i < arguments.size(); ++i) {
    bool isNumber = false;
    const int size = arguments[i].toInt(&isNumber);
    if (!isNumber || size <= 0) {
      std::fprintf(stderr, "not a size: %s\n", qPrintable(arguments[i]));
      return 2;
    }
    QImageReader reader(svg);
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr,
                   "cannot render %s: %s (Qt's SVG image plugin, Debian's libqt6svg6, is needed)\n",
                   qPrintable(svg), qPrintable(reader.errorString()));
      return EXIT_FAILURE;
    }
    const QString png = folder.filePath(QStringLiteral("%1.png").arg(size));
    if (!image.convertToFormat(QImage::Format_ARGB32).save(png, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
