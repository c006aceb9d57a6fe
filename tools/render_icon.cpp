// Renders the program's icon, an SVG file, as PNG files of the given sizes through Qt's SVG
// image plugin, so that the program can carry its icon built in without needing that plugin
// itself, and the web page has icons for the systems that take no SVG. Run by the build:
//   tarvelo_render_icon ICON.svg FOLDER SIZE...   writes FOLDER/SIZE.png for each size
//   tarvelo_render_icon --maskable COLOUR ICON.svg FOLDER SIZE...
//       writes FOLDER/SIZE-maskable.png: a full square of COLOUR (#rrggbb) with the icon
//       within its middle, inside the circle that any mask a system lays on it leaves whole

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// The share of a maskable icon's side that the icon takes: a system may cut the square down
// to a circle of 80 % of its side, and the round end of the icon's farthest axis lies 0.58 of
// the icon's side from its middle, so 0.66 keeps it 0.383 of the side from the middle, inside
// that circle.
constexpr double kMaskableShare = 0.66;

// The icon with a palette of its 64 most frequent colours, each pixel the nearest of them: the
// icon has five colours and the blends along their edges, and such an image takes a third of
// the bytes of one in full colour, which the page's first visit saves.
QImage WithPalette(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) ++counts[line[x]];
  }
  std::vector<std::pair<int, QRgb>> byCount;
  for (const auto& [colour, count] : counts) byCount.emplace_back(count, colour);
  std::sort(byCount.begin(), byCount.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<QRgb> palette;
  for (std::size_t i = 0; i < byCount.size() && i < 64; ++i) palette.append(byCount[i].second);
  return argb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  QColor maskable;
  if (arguments.size() > 2 && arguments[1] == QStringLiteral("--maskable")) {
    maskable = QColor::fromString(arguments[2]);
    if (!maskable.isValid()) {
      std::fprintf(stderr, "not a colour: %s\n", qPrintable(arguments[2]));
      return 2;
    }
    arguments.remove(1, 2);
  }
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: %s [--maskable COLOUR] ICON.svg FOLDER SIZE...\n", argv[0]);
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
    const int drawn = maskable.isValid() ? static_cast<int>(size * kMaskableShare + 0.5) : size;
    QImageReader reader(svg);
    reader.setScaledSize(QSize(drawn, drawn));
    QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr,
                   "cannot render %s: %s (Qt's SVG image plugin, Debian's libqt6svg6, is needed)\n",
                   qPrintable(svg), qPrintable(reader.errorString()));
      return EXIT_FAILURE;
    }
    if (maskable.isValid() && !image.isNull()) {
      QImage square(size, size, QImage::Format_ARGB32);
      square.fill(maskable);
      QPainter painter(&square);
      painter.drawImage((size - drawn) / 2, (size - drawn) / 2, image);
      painter.end();
      image = square;
    }
    const QString name =
        maskable.isValid() ? QStringLiteral("%1-maskable.png") : QStringLiteral("%1.png");
    const QString png = folder.filePath(name.arg(size));
    if (!WithPalette(image).save(png, "PNG", 0)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
