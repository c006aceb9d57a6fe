// The picture's context menu in the window: opened by mouse, keyboard and finger, its items,
// the picture copied and saved as PNG and SVG, the values copied, and saves that fail.

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <random>

#include "tests/form1_fixture.h"
#include "view/line_trail.h"
#include "view/pixel_buffer.h"
#include "view/twips.h"
#include "window/export.h"
#include "window/picture_box.h"
#include "window/picture_menu.h"

using namespace tarvelo;
using namespace tarvelo::testing;

namespace {

// The items as the window shows them, in their order.
const QStringList kItems = {
    QStringLiteral("Copy Picture"), QString::fromUtf8("Save Picture as PNG\u2026"),
    QString::fromUtf8("Save Picture as SVG\u2026"), QStringLiteral("Copy Values")};

PictureBox* PictureOf(const Window& w) {
  return w.Get<PictureBox>("Picture1");
}

PictureMenu* MenuOf(const Window& w) {
  auto* menu = w.form->findChild<PictureMenu*>();
  if (!menu) qFatal("the picture has no menu");
  return menu;
}

QMenu* OpenPopup() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList ItemTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

QAction* Item(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  qFatal("no item %s", qPrintable(text));
}

// Draws the axes and four triangles in three colours.
void DrawSome(const Window& w) {
  const char* corners[][3] = {{"0.5", "0.6", "0.7"},
                              {"-0.4", "0.8", "0.3"},
                              {"0.9", "-0.5", "-0.6"},
                              {"0.2", "0.3", "-0.8"}};
  int k = 0;
  for (const auto& triangle : corners) {
    for (int i = 0; i < 3; ++i) {
      w.Get<QLineEdit>(QStringLiteral("ABG_TXT(%1)").arg(i))
          ->setText(QString::fromLatin1(triangle[i]));
    }
    if (k == 1) w.Get<QScrollBar>("color_HSB(0)")->setValue(40);
    if (k == 3) w.Get<QScrollBar>("color_HSB(2)")->setValue(200);
    w.Click("ABGtoABCD_BTN");
    ++k;
  }
}

// The picture's device pixels equal the image's, one for one.
bool SamePixels(const PixelBuffer& picture, const QImage& image, QString* why) {
  if (image.width() != picture.Width() || image.height() != picture.Height()) {
    *why = QStringLiteral("size %1x%2, the picture's %3x%4")
               .arg(image.width())
               .arg(image.height())
               .arg(picture.Width())
               .arg(picture.Height());
    return false;
  }
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const QColor shown = ToQColor(picture.Pixel(x, y));
      if (image.pixelColor(x, y).rgb() != shown.rgb()) {
        *why = QStringLiteral("pixel %1,%2 is %3, the picture's %4")
                   .arg(x)
                   .arg(y)
                   .arg(image.pixelColor(x, y).name(), shown.name());
        return false;
      }
    }
  }
  return true;
}

// A line of an SVG file, in its own coordinates.
struct SvgLine {
  QPointF from, to;
  QColor colour;
};

// The <line> and <path> elements of an SVG, each path's sub-paths one line each (M x y L x y,
// absolute or relative, H and V too), in the file's order; the background rectangle's colour.
bool ReadSvg(const QByteArray& svg, std::vector<SvgLine>* lines, QColor* background, QSize* size,
             QString* why) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    if (xml.name() == QLatin1String("svg")) {
      *size = QSize(static_cast<int>(number("width")), static_cast<int>(number("height")));
    } else if (xml.name() == QLatin1String("rect")) {
      *background = QColor(a.value(QLatin1String("fill")).toString());
    } else if (xml.name() == QLatin1String("line")) {
      lines->push_back({{number("x1"), number("y1")},
                        {number("x2"), number("y2")},
                        QColor(a.value(QLatin1String("stroke")).toString())});
    } else if (xml.name() == QLatin1String("path")) {
      const QColor colour(a.value(QLatin1String("stroke")).toString());
      // Commands and numbers, one after the other.
      static const QRegularExpression token(QStringLiteral("[MmLlHhVvZz]|-?[0-9.]+(?:e-?[0-9]+)?"));
      QStringList tokens;
      for (const auto& m : token.globalMatch(a.value(QLatin1String("d")).toString())) {
        tokens << m.captured();
      }
      QPointF at, start;
      QChar command;
      bool open = false;
      for (qsizetype k = 0; k < tokens.size();) {
        if (tokens[k][0].isLetter()) command = tokens[k++][0];
        const auto next = [&] { return k < tokens.size() ? tokens[k++].toDouble() : 0.0; };
        const bool relative = command.isLower();
        const QPointF base = relative ? at : QPointF();
        QPointF to = at;
        switch (command.toUpper().toLatin1()) {
          case 'M':
            to = base + QPointF(next(), 0);
            to.setY(base.y() + next());
            at = start = to;
            open = true;
            command = relative ? QChar('l') : QChar('L');  // numbers after M are lines
            continue;
          case 'L':
            to.setX(base.x() + next());
            to.setY(base.y() + next());
            break;
          case 'H':
            to.setX((relative ? at.x() : 0) + next());
            break;
          case 'V':
            to.setY((relative ? at.y() : 0) + next());
            break;
          default:
            *why = QStringLiteral("a path command that is no line: %1").arg(command);
            return false;
        }
        if (!open) {
          *why = QStringLiteral("a path line without a start");
          return false;
        }
        lines->push_back({at, to, colour});
        at = to;
      }
    }
  }
  if (xml.hasError()) {
    *why = xml.errorString();
    return false;
  }
  return true;
}

// The SVG rendered by Qt's SVG plugin at `size` pixels.
QImage RenderSvg(const QString& path, const QSize& size) {
  QImageReader reader(path, "svg");
  reader.setScaledSize(size);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// How far a pixel is from the background, 0 to 1 of the way to full white.
double Lit(const QColor& pixel, const QColor& background) {
  return std::max({std::abs(pixel.red() - background.red()),
                   std::abs(pixel.green() - background.green()),
                   std::abs(pixel.blue() - background.blue())}) /
         255.0;
}

// Every pixel of `image` lit at least `least` has one lit in `other` within one pixel.
int UnmatchedLit(const QImage& image, const QImage& other, const QColor& background, double least,
                 double otherLeast) {
  int unmatched = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Lit(image.pixelColor(x, y), background) < least) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const QPoint p(x + dx, y + dy);
          found = other.valid(p) && Lit(other.pixelColor(p), background) >= otherLeast;
        }
      }
      if (!found) ++unmatched;
    }
  }
  return unmatched;
}

// A save dialog that answers with a path of the test's and keeps what it was asked.
struct FakeDialog {
  explicit FakeDialog(QString path = {}) : answer(std::move(path)) {}
  QString answer;
  std::vector<SaveRequest> asked;
  QWidget* parent = nullptr;

  SaveDialog Dialog() {
    return [this](QWidget* p, const SaveRequest& request) {
      parent = p;
      asked.push_back(request);
      return answer;
    };
  }
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class PictureMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void rightClickOpensTheMenu();
  void keysOpenTheMenuOnTheFocusedPicture_data();
  void keysOpenTheMenuOnTheFocusedPicture();
  void menuKeysElsewhereLeaveThePictureMenuClosed();
  void keysOpenTheMenuOverThePartInViewOfAScrolledForm();
  void longPressOpensTheMenu_data();
  void longPressOpensTheMenu();
  void tabOrderKeepsThePictureAndAddsNothing();
  void ctrlCCopiesThePicture();
  void ctrlCInABoxCopiesItsText();
  void copyPictureItemByKeyboard();
  void savePngIsThePicturesPixels();
  void saveSvgHoldsTheTrail();
  void saveSvgOfAForgettingTrailTellsTheUser();
  void saveThatCannotBeWrittenSaysSo_data();
  void saveThatCannotBeWrittenSaysSo();
  void cancelledDialogSavesNothing();
  void realDialogSavesInThePicturesFolder();
  void realDialogTakesATypedName();
  void picturesFolderFallsBackToHome();
  void copyValuesGivesTheEquationAndCrossPoints();
};

void PictureMenuTest::init() {
  QGuiApplication::clipboard()->clear();
}

void PictureMenuTest::rightClickOpensTheMenu() {
  Window w;
  w.ShowActive();
  PictureBox* picture = PictureOf(w);
  const QPoint at(120, 90);
  // Through the window, as the platform delivers a click: the toolkit makes the menu event.
  QTest::mouseClick(w.form->windowHandle(), Qt::RightButton, {}, picture->mapTo(w.form.get(), at));
  QTRY_VERIFY(OpenPopup());
  QMenu* menu = OpenPopup();
  QCOMPARE(ItemTexts(menu), kItems);
  QCOMPARE(Item(menu, kItems[0])->shortcut(), QKeySequence(QKeySequence::Copy));
  // At the pointer.
  QCOMPARE(menu->geometry().topLeft(), picture->mapToGlobal(at));
  QTest::keyClick(menu, Qt::Key_Escape);
  QTRY_VERIFY(!OpenPopup());
  QVERIFY(w.messages.empty());
  QCOMPARE(w.Lines(), std::uint64_t{0});  // opening the menu draws nothing
}

void PictureMenuTest::keysOpenTheMenuOnTheFocusedPicture_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
  QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void PictureMenuTest::keysOpenTheMenuOnTheFocusedPicture() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  Window w;
  w.ShowActive();
  PictureBox* picture = PictureOf(w);
  // The picture takes the focus by Tab, after "Picture Clear".
  w.Get("CLS_BTN")->setFocus();
  QTest::keyClick(w.form->windowHandle(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), picture);
  QTest::keyClick(w.form->windowHandle(), static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  QTRY_VERIFY(OpenPopup());
  QMenu* menu = OpenPopup();
  QCOMPARE(ItemTexts(menu), kItems);
  // At the picture's top left, over the picture.
  QVERIFY(QRect(picture->mapToGlobal(QPoint(0, 0)), QSize(16, 16))
              .contains(menu->geometry().topLeft()));
  // The keys walk the items; Escape closes the menu and leaves the focus on the picture.
  QTest::keyClick(menu, Qt::Key_Down);
  QCOMPARE(menu->activeAction()->text(), kItems[0]);
  QTest::keyClick(menu, Qt::Key_Escape);
  QTRY_VERIFY(!OpenPopup());
  QCOMPARE(QApplication::focusWidget(), picture);
}

void PictureMenuTest::menuKeysElsewhereLeaveThePictureMenuClosed() {
  Window w;
  w.ShowActive();
  w.Get("CLS_BTN")->setFocus();
  QTest::keyClick(w.form->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
  QTest::keyClick(w.form->windowHandle(), Qt::Key_Menu);
  QApplication::processEvents();
  QMenu* menu = OpenPopup();
  QVERIFY2(!menu || menu->objectName() != QStringLiteral("PictureMenu"),
           "the picture's menu opened on another control");
}

// Where the window is smaller than the form and the form is scrolled down, the menu opens over
// the part of the picture in view, not above the window.
void PictureMenuTest::keysOpenTheMenuOverThePartInViewOfAScrolledForm() {
  Window w;
  w.ShowActive();
  PictureBox* picture = PictureOf(w);
  picture->setFocus();
  // Low enough on the screen that the picture's hidden top is on the screen too.
  w.form->move(200, 400);
  w.form->resize(400, 260);
  auto* scroller = w.form->findChild<QScrollArea*>();
  QTRY_VERIFY(scroller = w.form->findChild<QScrollArea*>());
  scroller->verticalScrollBar()->setValue(200);
  QVERIFY(picture->mapTo(scroller->viewport(), QPoint(0, 0)).y() < 0);
  QTest::keyClick(w.form->windowHandle(), Qt::Key_Menu);
  QTRY_VERIFY(OpenPopup());
  // Its top left on the picture, in view, a few pixels from the view's top left.
  const QPoint corner = OpenPopup()->geometry().topLeft();
  QVERIFY(picture->rect().contains(picture->mapFromGlobal(corner)));
  const QPoint inView = scroller->viewport()->mapFromGlobal(corner);
  QVERIFY2(QRect(0, 0, 16, 16).contains(inView),
           qPrintable(QStringLiteral("at %1,%2 of the view").arg(inView.x()).arg(inView.y())));
  OpenPopup()->close();
}

void PictureMenuTest::longPressOpensTheMenu_data() {
  QTest::addColumn<QString>("finger");
  QTest::addColumn<bool>("opens");
  QTest::newRow("held still") << "hold" << true;
  QTest::newRow("lifted at once") << "tap" << false;
  QTest::newRow("moved away") << "move" << false;
  QTest::newRow("a second finger") << "two" << false;
}

void PictureMenuTest::longPressOpensTheMenu() {
  QFETCH(QString, finger);
  QFETCH(bool, opens);
  static QPointingDevice* screen = QTest::createTouchDevice();
  Window w;
  w.ShowActive();
  PictureBox* picture = PictureOf(w);
  const QPoint at(200, 150);
  QTest::touchEvent(picture, screen).press(0, at);
  if (finger == QStringLiteral("tap")) QTest::touchEvent(picture, screen).release(0, at);
  if (finger == QStringLiteral("move"))
    QTest::touchEvent(picture, screen).move(0, at + QPoint(60, 0));
  if (finger == QStringLiteral("two"))
    QTest::touchEvent(picture, screen).stationary(0).press(1, at + QPoint(80, 80));
  const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
  QCOMPARE(QApplication::focusWidget(), picture);  // as a click gives it
  if (opens) {
    QTRY_VERIFY_WITH_TIMEOUT(OpenPopup(), hold + 5000);
    QMenu* menu = OpenPopup();
    QCOMPARE(ItemTexts(menu), kItems);
    QCOMPARE(menu->geometry().topLeft(), picture->mapToGlobal(at));
    menu->close();
  } else {
    QTest::qWait(hold + 300);
    QVERIFY(!OpenPopup());
  }
  if (finger != QStringLiteral("tap")) QTest::touchEvent(picture, screen).release(0, at);
}

void PictureMenuTest::tabOrderKeepsThePictureAndAddsNothing() {
  Window w;
  w.ShowActive();
  // Once the menu has been made: it takes no place among the controls.
  MenuOf(w)->Open(PictureOf(w)->mapToGlobal(QPoint(10, 10)));
  QTRY_VERIFY(OpenPopup());
  OpenPopup()->close();
  QTRY_VERIFY(!OpenPopup());
  w.Get("CLS_BTN")->setFocus();
  QStringList visited;
  for (int k = 0; k < 3; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, (QStringList{"Picture1", "color_HSB(0)", "color_HSB(1)"}));
}

void PictureMenuTest::ctrlCCopiesThePicture() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  PictureBox* picture = PictureOf(w);
  picture->setFocus();
  QTest::keyClick(w.form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data && data->hasImage());
  QString why;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  QVERIFY2(SamePixels(picture->Buffer(), image, &why), qPrintable(why));
  QCOMPARE(image.devicePixelRatio(), picture->Buffer().DevicePixelRatio());
  QVERIFY(data->hasFormat(QStringLiteral("image/png")));
  const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png");
  QVERIFY2(SamePixels(picture->Buffer(), png, &why), qPrintable(why));
  QVERIFY(!OpenPopup());  // copied without the menu
}

void PictureMenuTest::ctrlCInABoxCopiesItsText() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  auto* box = w.Get<QLineEdit>("ABC_TXT(0)");
  box->setFocus();
  box->selectAll();
  QTest::keyClick(w.form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data);
  QVERIFY(!data->hasImage());
  QCOMPARE(data->text(), box->text());
}

void PictureMenuTest::copyPictureItemByKeyboard() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  PictureBox* picture = PictureOf(w);
  picture->setFocus();
  QTest::keyClick(w.form->windowHandle(), Qt::Key_Menu);
  QTRY_VERIFY(OpenPopup());
  QTest::keyClick(OpenPopup(), Qt::Key_Down);
  QTest::keyClick(OpenPopup(), Qt::Key_Return);
  QTRY_VERIFY(!OpenPopup());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data && data->hasImage());
  QString why;
  QVERIFY2(SamePixels(picture->Buffer(), qvariant_cast<QImage>(data->imageData()), &why),
           qPrintable(why));
}

void PictureMenuTest::savePngIsThePicturesPixels() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  QTemporaryDir folder;
  FakeDialog dialog(folder.filePath(QStringLiteral("plane.png")));
  MenuOf(w)->SetSaveDialog(dialog.Dialog());
  MenuOf(w)->Open(PictureOf(w)->mapToGlobal(QPoint(10, 10)));
  QTRY_VERIFY(OpenPopup());
  Item(OpenPopup(), kItems[1])->trigger();
  QCOMPARE(dialog.asked.size(), std::size_t{1});
  const SaveRequest& asked = dialog.asked[0];
  QCOMPARE(asked.title, QStringLiteral("Save Picture as PNG"));
  QCOMPARE(asked.path, PicturesFolder() + QStringLiteral("/tarvelo-plane.png"));
  QCOMPARE(asked.suffix, QStringLiteral("png"));
  QVERIFY(asked.filter.contains(QStringLiteral("*.png")));
  QCOMPARE(dialog.parent, w.form.get());
  QVERIFY(w.messages.empty());

  const QByteArray bytes = ReadAll(dialog.answer);
  QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
  const QImage saved = QImage::fromData(bytes, "png");
  QString why;
  QVERIFY2(SamePixels(PictureOf(w)->Buffer(), saved, &why), qPrintable(why));
  // Its density: 96 dots per inch a logical pixel.
  const double ratio = PictureOf(w)->Buffer().DevicePixelRatio();
  QVERIFY(std::abs(saved.dotsPerMeterX() * 0.0254 - 96 * ratio) < 1);
}

void PictureMenuTest::saveSvgHoldsTheTrail() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  const PixelBuffer& picture = PictureOf(w)->Buffer();
  QTemporaryDir folder;
  FakeDialog dialog(folder.filePath(QStringLiteral("plane.svg")));
  MenuOf(w)->SetSaveDialog(dialog.Dialog());
  MenuOf(w)->SaveSvg();
  QCOMPARE(dialog.asked.size(), std::size_t{1});
  QCOMPARE(dialog.asked[0].title, QStringLiteral("Save Picture as SVG"));
  QCOMPARE(dialog.asked[0].path, PicturesFolder() + QStringLiteral("/tarvelo-plane.svg"));
  QCOMPARE(dialog.asked[0].suffix, QStringLiteral("svg"));
  QVERIFY(w.messages.empty());

  std::vector<SvgLine> lines;
  QColor background;
  QSize size;
  QString why;
  QVERIFY2(ReadSvg(ReadAll(dialog.answer), &lines, &background, &size, &why), qPrintable(why));
  QCOMPARE(size, QSize(picture.LogicalWidth(), picture.LogicalHeight()));
  QCOMPARE(background, ToQColor(picture.Background()));
  // Its lines are the trail's, in its order and colours, at a logical pixel for 15 twips.
  std::vector<LineTrail::Line> trail;
  picture.Trail().ForEach([&](const LineTrail::Line& line) { trail.push_back(line); });
  QVERIFY(trail.size() > 12);
  QCOMPARE(lines.size(), trail.size());
  for (std::size_t k = 0; k < trail.size(); ++k) {
    const LineTrail::Line& t = trail[k];
    const QPointF from(t.x1 / kTwipsPerPixel, t.y1 / kTwipsPerPixel);
    const QPointF to(t.x2 / kTwipsPerPixel, t.y2 / kTwipsPerPixel);
    const auto near = [](QPointF a, QPointF b) { return (a - b).manhattanLength() <= 2; };
    QVERIFY2((near(lines[k].from, from) && near(lines[k].to, to)) ||
                 (near(lines[k].from, to) && near(lines[k].to, from)),
             qPrintable(QStringLiteral("line %1 is not the trail's").arg(k)));
    QCOMPARE(lines[k].colour, ToQColor(t.colour));
  }

  // Rendered by Qt's SVG plugin at the picture's size in device pixels, it lights the pixels
  // the picture shows: every lit pixel of either has a lit one in the other within a pixel.
  const QImage shown = PictureImage(picture);
  const QImage rendered = RenderSvg(dialog.answer, shown.size());
  QCOMPARE(rendered.size(), shown.size());
  QCOMPARE(rendered.pixelColor(0, 0), background);
  int litShown = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) litShown += Lit(shown.pixelColor(x, y), background) > 0;
  }
  QVERIFY(litShown > 500);
  QCOMPARE(UnmatchedLit(shown, rendered, background, 0.01, 0.15), 0);
  QCOMPARE(UnmatchedLit(rendered, shown, background, 0.5, 0.01), 0);
}

void PictureMenuTest::saveSvgOfAForgettingTrailTellsTheUser() {
  Window w;
  w.ShowActive();
  PictureBox* picture = PictureOf(w);
  // More distinct lines than the trail keeps.
  std::mt19937 random(29);
  std::uniform_real_distribution<float> place(0, 7000);
  const std::size_t count = LineTrail::kMaxLines + 1000;
  // Drawn straight into the picture's buffer, which the window's core owns: as many redraws
  // through the form would take minutes.
  auto& buffer = const_cast<PixelBuffer&>(picture->Buffer());
  for (std::size_t k = 0; k < count; ++k) {
    buffer.Line(place(random), place(random), place(random), place(random), kYellow);
  }
  picture->ShowChanges();
  QVERIFY(picture->Buffer().Trail().Size() < count);
  QTemporaryDir folder;
  FakeDialog dialog(folder.filePath(QStringLiteral("plane.svg")));
  MenuOf(w)->SetSaveDialog(dialog.Dialog());
  MenuOf(w)->SaveSvg();
  QVERIFY(QFile::exists(dialog.answer));
  QCOMPARE(w.messages.size(), std::size_t{1});
  QVERIFY2(w.messages[0].message.contains(QStringLiteral("earliest")),
           qPrintable(w.messages[0].message));
  QVERIFY(ReadAll(dialog.answer).contains("<!--"));  // the file says so too
}

void PictureMenuTest::saveThatCannotBeWrittenSaysSo_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("where");  // the folder, under the temporary one
  QTest::newRow("png into a folder that does not exist") << "png"
                                                         << "gone/away";
  QTest::newRow("svg into a folder that is a file") << "svg"
                                                    << "a-file";
  // The kernel's own folder, which not even the superuser may make files in.
  QTest::newRow("png into the system's /sys") << "png"
                                              << "/sys";
  QTest::newRow("png into a folder without write permission") << "png"
                                                              << "locked";
  QTest::newRow("svg over a file without write permission") << "svg"
                                                            << "locked-file";
}

void PictureMenuTest::saveThatCannotBeWrittenSaysSo() {
  QFETCH(QString, kind);
  QFETCH(QString, where);
  if (where.startsWith(QStringLiteral("locked")) && geteuid() == 0) {
    QSKIP("the superuser writes where permissions forbid it");
  }
  Window w;
  w.ShowActive();
  DrawSome(w);
  QTemporaryDir folder;
  const QString name = QStringLiteral("tarvelo-plane.") + kind;
  const QString path = where.startsWith(QLatin1Char('/'))
                           ? where + QLatin1Char('/') + name
                           : folder.filePath(where + QLatin1Char('/') + name);
  if (where == QStringLiteral("/sys") && (!QDir(where).exists() || QFileInfo(path).exists())) {
    QSKIP("no /sys here");
  }
  const QByteArray before = "what was there before";
  if (where == QStringLiteral("a-file")) {
    QFile file(folder.filePath(where));
    QVERIFY(file.open(QIODevice::WriteOnly));
  } else if (where == QStringLiteral("locked")) {
    QVERIFY(QDir(folder.path()).mkdir(where));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    QFile::setPermissions(folder.filePath(where), QFile::ReadOwner | QFile::ExeOwner);
  } else if (where == QStringLiteral("locked-file")) {
    QVERIFY(QDir(folder.path()).mkdir(where));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner);
  }
  FakeDialog dialog(path);
  MenuOf(w)->SetSaveDialog(dialog.Dialog());
  if (kind == QStringLiteral("png")) {
    MenuOf(w)->SavePng();
  } else {
    MenuOf(w)->SaveSvg();
  }
  QCOMPARE(w.messages.size(), std::size_t{1});
  const QString& message = w.messages[0].message;
  // The file's name and the system's reason, and that nothing changed.
  static const QRegularExpression told(QStringLiteral(
      "^The picture could not be saved as \u201C(.*)\u201D: [^\\n]+\\.\\n\\nNo file was changed"));
  const QRegularExpressionMatch match = told.match(message);
  QVERIFY2(match.hasMatch() && match.captured(1) == path, qPrintable(message));
  // Nothing was left behind, and a file that was there is as it was.
  if (where.startsWith(QStringLiteral("locked"))) {
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(QDir(folder.filePath(where)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QFile::setPermissions(folder.filePath(where),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  } else {
    QVERIFY(!QFile::exists(path));
  }
}

void PictureMenuTest::cancelledDialogSavesNothing() {
  Window w;
  w.ShowActive();
  DrawSome(w);
  FakeDialog dialog;  // answers with no path, as a cancelled dialog does
  MenuOf(w)->SetSaveDialog(dialog.Dialog());
  MenuOf(w)->SavePng();
  MenuOf(w)->SaveSvg();
  QCOMPARE(dialog.asked.size(), std::size_t{2});
  QVERIFY(w.messages.empty());
}

namespace {

// Runs `act`, which opens Qt's own save dialog, and answers the dialog with `typed` (the file
// name box left as it is when empty) and Enter; gives what the dialog showed at first.
struct DialogSeen {
  QString folder;
  QString name;
  QString title;
};
DialogSeen AnswerSaveDialog(const std::function<void()>& act, const QString& typed) {
  DialogSeen seen;
  // Looks for the dialog once it is up, in its own event loop.
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    look.stop();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    seen.folder = dialog->directory().absolutePath();
    seen.name = name->text();
    seen.title = dialog->windowTitle();
    if (!typed.isEmpty()) {
      name->selectAll();
      QTest::keyClicks(name, typed);
    }
    QTest::keyClick(name, Qt::Key_Return);
  });
  look.start();
  act();
  return seen;
}

// A home of the test's own, with a Pictures folder or without, for Qt's standard folders.
struct OwnHome {
  QTemporaryDir home;
  QByteArray oldHome = qgetenv("HOME");
  QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

  explicit OwnHome(bool pictures) {
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    if (pictures) QDir(home.path()).mkdir(QStringLiteral("Pictures"));
  }
  ~OwnHome() {
    qputenv("HOME", oldHome);
    if (!oldConfig.isEmpty()) qputenv("XDG_CONFIG_HOME", oldConfig);
  }
  QString Path(const QString& name) const { return home.filePath(name); }
};

}  // namespace

void PictureMenuTest::realDialogSavesInThePicturesFolder() {
  OwnHome home(true);
  QCOMPARE(PicturesFolder(), home.Path(QStringLiteral("Pictures")));
  Window w;
  w.ShowActive();
  DrawSome(w);
  const DialogSeen seen = AnswerSaveDialog([&] { MenuOf(w)->SavePng(); }, QString());
  QCOMPARE(seen.title, QStringLiteral("Save Picture as PNG"));
  QCOMPARE(seen.folder, home.Path(QStringLiteral("Pictures")));
  QCOMPARE(seen.name, QStringLiteral("tarvelo-plane.png"));
  const QString saved = home.Path(QStringLiteral("Pictures/tarvelo-plane.png"));
  QVERIFY(QFile::exists(saved));
  QString why;
  QVERIFY2(SamePixels(PictureOf(w)->Buffer(), QImage(saved, "png"), &why), qPrintable(why));
  QVERIFY(w.messages.empty());
}

void PictureMenuTest::realDialogTakesATypedName() {
  OwnHome home(true);
  Window w;
  w.ShowActive();
  DrawSome(w);
  // A name without its suffix gets it.
  AnswerSaveDialog([&] { MenuOf(w)->SaveSvg(); }, QStringLiteral("worksheet"));
  const QByteArray svg = ReadAll(home.Path(QStringLiteral("Pictures/worksheet.svg")));
  QVERIFY(svg.contains("<svg"));
  QVERIFY(!QFile::exists(home.Path(QStringLiteral("Pictures/tarvelo-plane.svg"))));
}

void PictureMenuTest::picturesFolderFallsBackToHome() {
  OwnHome home(false);
  QCOMPARE(PicturesFolder(), QDir::homePath());
  QCOMPARE(QDir::homePath(), QDir(home.home.path()).absolutePath());
}

void PictureMenuTest::copyValuesGivesTheEquationAndCrossPoints() {
  Window w;
  w.ShowActive();
  w.SetText("ABC_TXT(0)", QStringLiteral("2"));
  w.SetText("ABC_TXT(1)", QStringLiteral("3"));
  w.SetText("ABC_TXT(2)", QStringLiteral("4"));
  w.SetText("D_TXT", QStringLiteral("-12"));
  w.Click("ABCDtoABG_BTN");
  MenuOf(w)->Open(PictureOf(w)->mapToGlobal(QPoint(10, 10)));
  QTRY_VERIFY(OpenPopup());
  Item(OpenPopup(), kItems[3])->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QStringLiteral("2x + 3y + 4z - 12 = 0\nalpha 6, beta 4, gamma 3"));
}

int main(int argc, char** argv) {
  // Qt's own dialogs, which a test can answer, wherever a platform would offer its own.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  PictureMenuTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_picture_menu.moc"
