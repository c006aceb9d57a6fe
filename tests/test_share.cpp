// Taking the plane along, without any toolkit: the link's fragment written and read back on a
// fresh form, damaged fragments, the values as text, the picture as SVG and the picture's menu.

#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

#include "form/form1.h"
#include "form/share.h"
#include "form_acts.h"

using namespace tarvelo;
using form::Form1;
using form::Id;
using testing::Named;
using testing::RunActs;

namespace {

// Every text, position and box of the form, and the line colour: what a link must carry.
QStringList State(const Form1& f) {
  QStringList out;
  // Relies on the ids running from 0 to kControlCount - 1 without gaps. Controls of other kinds,
  // such as labels and buttons, are passed over.
  for (int id = 0; id < form::kControlCount; ++id) {
    const form::Control& c = f[Id(id)];
    const QString name = QString::fromStdString(c.name);
    switch (c.kind) {
      case form::Kind::kTextBox:
        // Texts are written with "=" and positions with "#", the notation that the expect column
        // of damagedFragments_data uses too.
        out << name + "=" + QString::fromStdString(c.text);
        break;
      case form::Kind::kHScrollBar:
      case form::Kind::kVScrollBar:
      case form::Kind::kCheckBox:
        out << name + "#" + QString::number(c.value);
        break;
      default:
        break;
    }
  }
  out << "colour=" + QString::number(f.LineColour(), 16);
  // The title label shows the line colour as its background, so a restore that set the colour but
  // forgot the label would be noticed here.
  out << "title=" + QString::number(f[form::kTitle_LBL].backColor, 16);
  out << "scale=" + QString::number(f.Scale(), 'g', 12);
  return out;
}

// Decodes UTF-8, so a failed comparison prints the characters themselves.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The lines of the picture's trail, earliest first, as the SVG is to hold them: pixel centres
// and colour.
QStringList TrailLines(const PixelBuffer& p) {
  QStringList out;
  const auto centre = [](float t) {
    // Moves a coordinate to the middle of its logical pixel: 6788 twips is 452.53 pixels, which
    // gives 452.5.
    return QString::number(std::floor(static_cast<double>(t) / 15.0) + 0.5, 'g', 12);
  };
  p.Trail().ForEach([&](const LineTrail::Line& l) {
    // Two hex digits a channel, padded with zeros and red first, so Rgb(10, 200, 30) becomes
    // #0ac81e.
    out << QString("%1 %2 %3 %4 #%5%6%7")
               .arg(centre(l.x1), centre(l.y1), centre(l.x2), centre(l.y2))
               .arg(Red(l.colour), 2, 16, QChar('0'))
               .arg(Green(l.colour), 2, 16, QChar('0'))
               .arg(Blue(l.colour), 2, 16, QChar('0'));
  });
  return out;
}

// The lines of an SVG as written, read back with their paths' colours.
QStringList SvgLines(const QString& svg) {
  QStringList out;
  // Expects the stroke before the path data and the colour in lower case. A path written in
  // another way is not found, and its lines are then missing from the comparison.
  static const QRegularExpression path("<path stroke=\"(#[0-9a-f]{6})\" d=\"([^\"]*)\"/>");
  static const QRegularExpression segment("M(-?[0-9.]+) (-?[0-9.]+)L(-?[0-9.]+) (-?[0-9.]+)");
  for (auto p = path.globalMatch(svg); p.hasNext();) {
    const auto m = p.next();
    // One path can hold many segments, and each of them gets the colour of its path, so the result
    // has one entry a line as in TrailLines.
    for (auto s = segment.globalMatch(m.captured(2)); s.hasNext();) {
      const auto l = s.next();
      // The numbers are parsed and written again with 12 digits, so that "452.50" and "452.5"
      // count as equal.
      out << QString("%1 %2 %3 %4 %5")
                 .arg(l.captured(1).toDouble(), 0, 'g', 12)
                 .arg(l.captured(2).toDouble(), 0, 'g', 12)
                 .arg(l.captured(3).toDouble(), 0, 'g', 12)
                 .arg(l.captured(4).toDouble(), 0, 'g', 12)
                 .arg(m.captured(1));
    }
  }
  return out;
}

}  // namespace

// The class keeps no state of its own. The tests that need a form make a new one, so they can run
// in any order.
class ShareTest : public QObject {
  Q_OBJECT

 private slots:
  void linkRoundTrip_data();
  void linkRoundTrip();
  void restoreWritesNoTextOfItsOwn();
  void noFragmentIsThePlainStart();
  void linkOfTheStartKeepsItsYellow();
  void longTextsKeepTheLinkShort();
  void damagedFragments_data();
  void damagedFragments();
  void valuesText_data();
  void valuesText();
  void svgHoldsTheTrail();
  void svgSaysWhatTheTrailForgot();
  void pictureMenu();
};

void ShareTest::linkRoundTrip_data() {
  QTest::addColumn<QString>("acts");
  QTest::newRow("typed") << "type ABC_TXT(0) 2;type ABC_TXT(1) -3;type ABC_TXT(2) 4;"
                            "type D_TXT -12;click ABCDtoABG_BTN";
  QTest::newRow("sliders, boxes, colour, scale")
      << "check ABC_CHK(1) 1;scroll ABC_HSB(1) 37;scroll D_HSB 150;check ABG_CHK(2) 1;"
         "scroll ABG_HSB(2) 20;scroll color_HSB(0) 10;scroll color_HSB(2) 99;"
         "scroll Area_VSB 70;type MaxArea_TXT 2.5";
  // All the bars end at 255 as at the start, but they have been moved, so the line colour is now
  // white and no longer the yellow of the start. The link has to carry that difference.
  QTest::newRow("colour moved back to 255")
      << "scroll color_HSB(1) 3;scroll color_HSB(1) 255;type ABG_TXT(0) 7;click ABGtoABCD_BTN";
  // These texts contain the signs that divide a fragment, & and =, as well as %, # and +. They
  // come back unchanged just if the link escapes them.
  QTest::newRow("texts that are not numbers, markup and escapes")
      << "type ABC_TXT(0) <b>x</b>&y=1;type ABG_TXT(1) 50% #top;type D_TXT ;type "
         "ABG_TXT(2) é 数 +;type ABC_TXT(2) \"\"";
  // A scale of 0 is not kept, so the link must hold the text that the field went back to.
  QTest::newRow("a scale the field put back") << "type MaxArea_TXT 0;check D_CHK 1";
}

// A plane set by the user and opened from its link on a fresh form: every text, position, box
// and the colour as they were, the plane drawn once (one scene: its axes and triangle), and
// the link of the opened form the same.
void ShareTest::linkRoundTrip() {
  QFETCH(QString, acts);
  Form1 before;
  RunActs(before, acts);
  // A message that the acts left open is answered first, so the link is taken from a form at rest.
  if (!before.Message().empty()) RunActs(before, "ok");
  const std::string fragment = form::LinkFragment(before);

  Form1 after;
  // An empty string means that no part of the link was left out.
  QCOMPARE(Q(form::OpenLink(after, fragment)), QString());
  QCOMPARE(State(after), State(before));
  // Comparing the link again also covers what State() does not list.
  QCOMPARE(Q(form::LinkFragment(after)), Q(fragment));

  // Drawn once: the lines of one scene of these cross points, over an empty picture.
  Form1 once;
  // Sets just the cross points and the scale, the texts that decide where the triangle lies. The
  // other values should make no difference to the number of lines.
  form::FormState texts;
  for (int i = 0; i < 3; ++i) texts.text[form::ABG_TXT(i)] = before[form::ABG_TXT(i)].text;
  texts.text[form::kMaxArea_TXT] = before[form::kMaxArea_TXT].text;
  once.Restore(texts);
  QVERIFY(after.LinesDrawn() > 0);
  // One scene has three axes and at most three edges. The exact number depends on how many corners
  // are inside, so it is compared with the form restored directly.
  QVERIFY(after.LinesDrawn() <= 6);
  QCOMPARE(after.LinesDrawn(), once.LinesDrawn());
  QCOMPARE(Q(after[form::kPicture1].accessibleDescription),
           Q(once[form::kPicture1].accessibleDescription));
  // The singular "1 triangle" shows that a restore does not draw once for each value it sets.
  QVERIFY(after[form::kPicture1].accessibleDescription.find("; 1 triangle since") !=
          std::string::npos);
}

// The sliders' change handlers find the lock: a position restored writes nothing into its
// entry and recomputes nothing, so texts that do not follow from each other stay as given.
void ShareTest::restoreWritesNoTextOfItsOwn() {
  std::vector<std::string> handlers;
  Form1 f(1.0, [&](std::string_view h, const Form1&) { handlers.emplace_back(h); });
  // Forgets the handlers that ran while the form was being built, so the list holds what the
  // restore calls.
  handlers.clear();
  // The values contradict each other on purpose: the slider of the first coefficient stands at 150
  // while its text says 5. If a handler recomputed anything, one of the two would change.
  QCOMPARE(Q(form::OpenLink(f, "v=1&a=5&as=150&al=7&als=3&ga=2&ss=90&s=3&col=102030")), QString());
  QCOMPARE(Q(f[form::ABC_TXT(0)].text), QString("5"));
  QCOMPARE(Q(f[form::ABG_TXT(0)].text), QString("7"));
  QCOMPARE(Q(f[form::ABG_TXT(2)].text), QString("2"));
  QCOMPARE(f[form::ABC_HSB(0)].value, std::int16_t{150});
  QCOMPARE(f[form::kArea_VSB].value, std::int16_t{90});
  QCOMPARE(Q(f[form::kMaxArea_TXT].text), QString("3"));
  QCOMPARE(f.Scale(), 3.0);
  // The link writes red first, as 102030, while red is the lowest byte of a Colour. Three
  // different channels would reveal a swap.
  QCOMPARE(f.LineColour(), Rgb(0x10, 0x20, 0x30));
  QCOMPARE(f.LastCrossPoints().alpha, 7.0);
  QCOMPARE(f.LastCrossPoints().gamma, 2.0);
  // The lock has to be released after the restore, or the sliders would stay without effect.
  QVERIFY(!f.Locked());
  for (const std::string& h : handlers) {
    // The conversion buttons must not run either, as they would work out one set of values from
    // the other and overwrite what the link says.
    QVERIFY2(h.find("BTN") == std::string::npos, h.c_str());
  }
  // A slider moved after the restore works as ever.
  Form1 plain;
  // Puts the plain form's slider at 150 first, so that both forms make the same move from 150 to
  // 100 and must arrive at the same text.
  plain.UserScrolls(form::ABC_HSB(0), 150);
  plain.UserScrolls(form::ABC_HSB(0), 100);
  f.UserScrolls(form::ABC_HSB(0), 100);
  QCOMPARE(Q(f[form::ABC_TXT(0)].text), Q(plain[form::ABC_TXT(0)].text));
  QVERIFY(f[form::ABC_TXT(0)].text != "5");
}

void ShareTest::noFragmentIsThePlainStart() {
  const Form1 start;
  Form1 f;
  QCOMPARE(Q(form::OpenLink(f, "")), QString());
  // An empty fragment is not even a restore: nothing is drawn, whereas a link that carries a value
  // draws a scene.
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
  QVERIFY(f.Picture().Blank());
  QCOMPARE(State(f), State(start));
}

// The start's yellow stands with the colour bars at 255: its link has no colour, and opens
// yellow; once the bars have set the colour, their colour is the link's, even white.
void ShareTest::linkOfTheStartKeepsItsYellow() {
  Form1 start;
  const std::string fragment = form::LinkFragment(start);
  // The bars at 255 would mean white, so a colour written here would open in the wrong one.
  // Leaving it out lets the new form keep its yellow.
  QVERIFY(fragment.find("col=") == std::string::npos);
  // Searching backwards from position 0 is a test for the beginning. The version must be the first
  // part, as a link with a later version is refused.
  QVERIFY(fragment.rfind("v=1&", 0) == 0);
  Form1 opened;
  QCOMPARE(Q(form::OpenLink(opened, fragment)), QString());
  QCOMPARE(opened.LineColour(), kYellow);
  // Three axes and all three edges, as the cross points of the start are inside the area.
  QCOMPARE(opened.LinesDrawn(), std::uint64_t{6});

  Form1 white;
  // The bar goes down and back up, so that its change handler runs and sets white although the
  // position ends where it began.
  RunActs(white, "scroll color_HSB(2) 254;scroll color_HSB(2) 255");
  QVERIFY(form::LinkFragment(white).find("&col=ffffff") != std::string::npos);
  Form1 whiteOpened;
  form::OpenLink(whiteOpened, form::LinkFragment(white));
  QCOMPARE(whiteOpened.LineColour(), kWhite);
  QCOMPARE(whiteOpened[form::kTitle_LBL].backColor, kWhite);
}

// However long the texts, the fragment stays under its bound and reads back without a notice;
// a text is cut to whole characters.
void ShareTest::longTextsKeepTheLinkShort() {
  Form1 f;
  // The character takes three bytes in UTF-8 and nine signs in the link, three for each escaped
  // byte, which makes it the costly case for the length.
  const QString wide = QString("数").repeated(500);
  for (const char* box : {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)", "D_TXT", "ABG_TXT(0)",
                          "ABG_TXT(1)", "ABG_TXT(2)"}) {
    f.UserTypes(Named(f, box), wide.toStdString());
  }
  f.UserTypes(form::kMaxArea_TXT, "0." + std::string(5000, '7'));
  const std::string fragment = form::LinkFragment(f);
  QVERIFY2(fragment.size() < 1200, std::to_string(fragment.size()).c_str());
  Form1 opened;
  // A text that was cut must not be refused as too long when it is read, so writing and reading
  // have to use the same limit.
  QCOMPARE(Q(form::OpenLink(opened, fragment)), QString());
  const QString cut = Q(opened[form::ABC_TXT(0)].text);
  // The limit counts escaped signs. Dividing by nine without remainder gives the whole characters
  // that fit, and a cut inside an escape would not decode.
  QCOMPARE(cut, QString("数").repeated(form::kMaxLinkTextLength / 9));
  // Two of the places go to "0.", and the sevens take the rest.
  QCOMPARE(Q(opened[form::kMaxArea_TXT].text), "0." + QString(form::kMaxLinkTextLength - 2, '7'));
}

void ShareTest::damagedFragments_data() {
  QTest::addColumn<QString>("fragment");
  QTest::addColumn<QString>("notice");  // a part of the notice, or "" for none
  QTest::addColumn<QString>("expect");  // NAME=TEXT, NAME#VALUE, lines=N; ";"-joined

  // The state of a form that took nothing from the link: the values of the start and not a single
  // line drawn.
  const QString plain = "ABC_TXT(0)=1;ABG_TXT(0)=-1;ABC_HSB(0)#100;lines=0";
  QTest::newRow("too long") << "v=1&a=2&s=" + QString(2000, '1') << "too long to be read" << plain;
  // 11 signs and 1989 digits make exactly 2000, which is still read. The unknown part is left out
  // with a notice, and the known one is used.
  QTest::newRow("just short enough")
      << "v=1&a=2&zz=" + QString(1989, '1') << "a part that Tarvelo does not know"
      << "ABC_TXT(0)=2";
  QTest::newRow("no version") << "a=2&b=3"
                              << "does not say which version" << plain;
  QTest::newRow("version later") << "a=2&v=1"
                                 << "does not say which version" << plain;
  QTest::newRow("another version") << "v=2&a=2"
                                   << "another version" << plain;
  // The version has to match as a whole; reading the digits and ignoring the x is not enough.
  QTest::newRow("version with text") << "v=1x&a=2"
                                     << "another version" << plain;
  // A valid link that carries no value gives no notice, and it draws nothing.
  QTest::newRow("only a version") << "v=1"
                                  << "" << plain;
  QTest::newRow("not ours") << "top"
                            << "does not say which version" << plain;
  // Refused sliders keep the position of the start, 100 or 50, and are not moved to the nearest
  // limit. The 0 is in range and is taken. Because the text a=2 was readable, the scene is still
  // drawn, with all six lines.
  QTest::newRow("out of range")
      << "v=1&a=2&as=201&als=0&ss=0&bs=-5"
      << "Some of the link could not be read and was left out: Coefficient a slider (out of "
         "range); View scale slider (out of range); Coefficient b slider (not a whole number)."
         " The rest is as the link says."
      << "ABC_TXT(0)=2;ABC_HSB(0)#100;ABG_HSB(0)#0;Area_VSB#50;ABC_HSB(1)#100;lines=6";
  // Neither of the two values wins: both are dropped and the field keeps its 1.
  QTest::newRow("repeated key") << "v=1&a=2&a=3&b=4"
                                << "Coefficient a, of x (given twice)"
                                << "ABC_TXT(0)=1;ABC_TXT(1)=4";
  // Keys are case-sensitive, so A is as unknown as zz. A part without "=" counts too, which makes
  // three.
  QTest::newRow("unknown keys") << "v=1&b=4&zz=1&A=3&noequals"
                                << "3 parts that Tarvelo does not know"
                                << "ABC_TXT(1)=4";
  // Three ways to fail: an escape cut short, one with signs that are not hex digits, and two valid
  // escapes whose bytes are not valid UTF-8. The last two values show that good escapes work, in
  // lower case as well.
  QTest::newRow("bad escapes")
      << "v=1&a=%4&b=%zz1&c=%C3%28&d=%41%42&al=%e6%95%b0"
      << "Coefficient a, of x (a bad escape); Coefficient b, of y (a bad escape); "
         "Coefficient c, of z (a bad escape)."
      << "ABC_TXT(0)=1;ABC_TXT(1)=1;ABC_TXT(2)=1;D_TXT=AB;ABG_TXT(0)=数";
  QTest::newRow("control character") << "v=1&a=1%0A2&b=3"
                                     << "(a control character)"
                                     << "ABC_TXT(0)=1;ABC_TXT(1)=3";
  // With its one value refused, nothing is left to restore, so no scene is drawn.
  QTest::newRow("text too long") << "v=1&a=" + QString(121, '9') << "(too long)"
                                 << "ABC_TXT(0)=1;lines=0";
  // Nothing but 0 and 1 is accepted for a box; 2, an empty value and "true" leave it unticked.
  QTest::newRow("boxes") << "v=1&ax=2&bx=1&cx=&dx=true"
                         << "neither 0 nor 1"
                         << "ABC_CHK(0)#0;ABC_CHK(1)#1;ABC_CHK(2)#0;D_CHK#0";
  QTest::newRow("colours") << "v=1&col=12345&a=2"
                           << "Line colour (not six hexadecimal digits)"
                           << "ABC_TXT(0)=2;color_HSB(0)#255";
  QTest::newRow("colour not hex") << "v=1&col=gg0000"
                                  << "The link could not be read: Line "
                                     "colour (not six hexadecimal digits)."
                                  << "color_HSB(0)#255;lines=0";
  QTest::newRow("nothing readable") << "v=1&q=1"
                                    << "Tarvelo starts as usual." << plain;
  // The text goes into the field letter for letter and is not an error, so the notice stays empty.
  QTest::newRow("markup stays text") << "v=1&a=%3Cimg%20src%3Dx%3E"
                                     << ""
                                     << "ABC_TXT(0)=<img src=x>";
  QTest::newRow("empty pairs") << "v=1&&a=2&"
                               << ""
                               << "ABC_TXT(0)=2";
  // A plus is not turned into a space, as form encoding would do, because it can be the sign of a
  // number.
  QTest::newRow("plus is a plus") << "v=1&a=+2&b=1+1"
                                  << ""
                                  << "ABC_TXT(0)=+2;ABC_TXT(1)=1+1";
}

// What a damaged fragment opens, and the notice of what was left out.
void ShareTest::damagedFragments() {
  QFETCH(QString, fragment);
  QFETCH(QString, notice);
  QFETCH(QString, expect);
  Form1 f;
  const QString told = Q(form::OpenLink(f, fragment.toStdString()));
  if (notice.isEmpty()) {
    QCOMPARE(told, QString());
  } else {
    QVERIFY2(told.contains(notice), qPrintable(told));
    // The notice must stay short even for a fragment of full length, so it can't simply repeat
    // what it was given.
    QVERIFY2(told.size() < 400, qPrintable(told));
  }
  // Goes through the expectations one by one, telling them apart by their form: a line count, a
  // position with "#", or a text with "=".
  for (const QString& e : expect.split(';', Qt::SkipEmptyParts)) {
    if (e.startsWith("lines=")) {
      QCOMPARE(QString::number(f.LinesDrawn()), e.mid(6));
    } else if (const qsizetype hash = e.indexOf('#'); hash > 0 && !e.contains('=')) {
      QCOMPARE(QString::number(f[Named(f, e.left(hash))].value), e.mid(hash + 1));
    } else {
      // Splits at the first "=", so the expected text may contain further ones, as <img src=x>
      // does.
      const qsizetype is = e.indexOf('=');
      QCOMPARE(Q(f[Named(f, e.left(is))].text), e.mid(is + 1));
    }
  }
}

void ShareTest::valuesText_data() {
  QTest::addColumn<QString>("acts");
  QTest::addColumn<QString>("values");
  QTest::newRow("the start") << ""
                             << "1x + 1y + 1z + 1 = 0\nalpha -1, beta -1, gamma -1";
  // A cross point is -D divided by the coefficient: 12 / 2 = 6, 12 / 3 = 4 and 12 / 4 = 3.
  QTest::newRow("converted") << "type ABC_TXT(0) 2;type ABC_TXT(1) 3;type ABC_TXT(2) 4;"
                                "type D_TXT -12;click ABCDtoABG_BTN"
                             << "2x + 3y + 4z - 12 = 0\nalpha 6, beta 4, gamma 3";
  // A negative number turns the plus before it into a minus, and the sign of +4 is dropped.
  // Without a click on a conversion button the cross points stay at -1.
  QTest::newRow("negatives") << "type ABC_TXT(0) -2;type ABC_TXT(1) -0.3333;type ABC_TXT(2) +4;"
                                "type D_TXT 1E-05"
                             << "-2x - 0.3333y + 4z + 1E-05 = 0\nalpha -1, beta -1, gamma -1";
  // What is not a number is put in quotes, the empty text too, so the line shows what was typed.
  // The spaces around 7 do no harm, but the one inside "- 3" does.
  QTest::newRow("not numbers") << "type ABC_TXT(0) abc;type ABC_TXT(1) \"\";type ABC_TXT(2) "
                                  "- 3;type ABG_TXT(1) 1e;type ABG_TXT(2)  7 "
                               << "\"abc\"x + \"\"y + \"- 3\"z + 1 = 0\n"
                                  "alpha -1, beta \"1e\", gamma 7";
}

void ShareTest::valuesText() {
  QFETCH(QString, acts);
  QFETCH(QString, values);
  Form1 f;
  RunActs(f, acts);
  QCOMPARE(Q(form::ValuesText(f)), values);
}

// The SVG holds the trail's lines, in order and colours, one path a run of one colour, over
// the background, at the picture's own size.
void ShareTest::svgHoldsTheTrail() {
  // At ratio 2 the picture has twice as many device pixels a side, yet the SVG must still measure
  // 467, its logical size.
  Form1 f(2.0);
  // Changes the colour between redraws, so that the trail holds runs of several colours.
  RunActs(f,
          "click ABCDtoABG_BTN;scroll color_HSB(0) 0;scroll ABG_HSB(0) 120;"
          "scroll ABG_HSB(0) 121;scroll color_HSB(1) 0;scroll ABG_HSB(1) 90");
  const form::PictureSvg svg = form::PictureAsSvg(f.Picture());
  const QString text = Q(svg.svg);
  QCOMPARE(svg.forgotten, std::uint64_t{0});
  QCOMPARE(svg.lines, f.Picture().Trail().Size());
  // Makes sure that the comparison of the two lists is not one of two empty lists.
  QVERIFY(svg.lines >= 12);
  QCOMPARE(SvgLines(text), TrailLines(f.Picture()));
  const QString side = QString::number(f.Picture().LogicalWidth());
  QCOMPARE(side, QString("467"));
  QVERIFY(text.contains("width=\"" + side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side +
                        " " + side + "\""));
  QVERIFY(text.contains("<rect width=\"467\" height=\"467\" fill=\"#404040\"/>"));
  QVERIFY(text.contains("shape-rendering=\"crispEdges\""));
  QVERIFY(text.contains("stroke-width=\"1\""));
  QVERIFY(!text.contains("earliest"));
  // Lines of one colour that follow each other share a path.
  int runs = 0;
  QString last;
  for (const QString& line : TrailLines(f.Picture())) {
    // The last seven signs of an entry are its colour, # and six digits. A new run starts where
    // the colour differs from the line before.
    if (line.right(7) != last) ++runs;
    last = line.right(7);
  }
  QVERIFY(runs >= 3);
  // A colour that returns later must open a new path. Collecting all its lines in one path would
  // change which line lies on top.
  QCOMPARE(text.count("<path "), runs);
  // An empty picture: the background alone.
  RunActs(f, "click CLS_BTN");
  // After clearing, the trail is empty as well as the picture, so nothing of the old lines can
  // come back in the file.
  const QString empty = Q(form::PictureAsSvg(f.Picture()).svg);
  QVERIFY(!empty.contains("<path"));
  QVERIFY(empty.contains("<rect"));
}

void ShareTest::svgSaysWhatTheTrailForgot() {
  PixelBuffer picture(kDrawingAreaSide, kDarkGrey);
  // Ten lines more than the trail keeps, so that it has to forget some.
  const std::size_t n = LineTrail::kMaxLines + 10;
  for (std::size_t i = 0; i < n; ++i) {
    // Fills the area like lines of text: number 7001 starts at x = 1, y = 1. Each line has a start
    // of its own.
    const auto x = static_cast<float>(i % 7000);
    const auto y = static_cast<float>(i / 7000);
    picture.Line(x, y, x + 0.5f, y, kWhite);
  }
  const form::PictureSvg svg = form::PictureAsSvg(picture);
  // Asks for more than zero and not for exactly ten, as the trail may drop several at a time. The
  // next check makes sure that kept and forgotten add up.
  QVERIFY(svg.forgotten > 0);
  QCOMPARE(svg.forgotten + svg.lines, std::uint64_t{n});
  QVERIFY(Q(svg.svg).contains("its earliest " + QString::number(svg.forgotten) +
                              " lines are not in this file"));
  picture.Clear();
  // Clearing also resets the count, so a new picture does not carry the notice of the old one.
  QCOMPARE(form::PictureAsSvg(picture).forgotten, std::uint64_t{0});
}

// The page shows the full menu, and elsewhere the items marked pageOnly are left out. Both lists
// are compared with their order, because that is the order in the menu.
void ShareTest::pictureMenu() {
  QStringList texts, page;
  for (const form::PictureMenuItem& item : form::kPictureMenu) {
    // The texts contain an ellipsis sign, which is not ASCII, so they have to be decoded as UTF-8.
    page << QString::fromUtf8(item.text);
    if (!item.pageOnly) texts << QString::fromUtf8(item.text);
  }
  QCOMPARE(page, QStringList({"Copy Picture", "Save Picture as PNG…", "Save Picture as SVG…",
                              "Copy Values", "Copy Link"}));
  QCOMPARE(texts, QStringList({"Copy Picture", "Save Picture as PNG…", "Save Picture as SVG…",
                               "Copy Values"}));
}

// Starts a core application without a graphical one, which is enough because the form, its picture
// and the SVG are used here without windows.
QTEST_GUILESS_MAIN(ShareTest)
#include "test_share.moc"
