// The form's behaviour without any toolkit: the user's acts handed to the plain form core,
// and the texts, values, messages and lines that follow. No widget and no display.

#include <QObject>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "form/face_rules.h"
#include "form/form1.h"
#include "form_acts.h"
#include "model/recompute.h"

using namespace tarvelo;
using form::Form1;
using form::Id;
using testing::Act;
using testing::Named;
using testing::RunActs;

namespace {

QString TextOf(const Form1& f, Id id) {
  return QString::fromStdString(f[id].text);
}

QString MessageKind(const Form1& f) {
  if (f.Message().empty()) return "none";
  if (f.Message() == kZeroProductMessage) return "zero";
  if (f.Message() == kOutOfRangeMessage) return "range";
  return "other: " + QString::fromStdString(std::string(f.Message()));
}

// Checks one expectation of a table row. Expectations:
//   NAME=TEXT           the text of a box
//   NAME#VALUE          the value of a slider or check box
//   NAME~TEXT           what a slider's position stands for, as a screen reader says it
//   message=none|zero|range
//   lines=N             lines drawn since start-up
//   scale=X             the view scale in use
//   direction=0|1       1: the last recompute went from the equation to the cross points
//   colour=R,G,B        the line colour
//   cross=A,B,C         the cross points the last redraw used
//   unloaded=0|1
//   selected=NAME,...|none  the boxes whose whole text the program left selected
void Expect(const Form1& f, const QString& expectation) {
  const QString e = expectation.trimmed();
  const qsizetype is = e.indexOf('=');
  const qsizetype hash = e.indexOf('#');
  const qsizetype says = e.indexOf('~');
  if (says > 0 && (is < 0 || says < is) && (hash < 0 || says < hash)) {
    const Id id = Named(f, e.left(says));
    QCOMPARE(QString::fromStdString(f[id].valueText), e.mid(says + 1));
    return;
  }
  if (hash > 0 && (is < 0 || hash < is)) {
    const Id id = Named(f, e.left(hash));
    QCOMPARE(QString::number(f[id].value), e.mid(hash + 1));
    return;
  }
  QVERIFY2(is > 0, qPrintable("bad expectation " + e));
  const QString key = e.left(is);
  const QString want = e.mid(is + 1);
  if (key == "message") {
    QCOMPARE(MessageKind(f), want);
  } else if (key == "lines") {
    QCOMPARE(QString::number(f.LinesDrawn()), want);
  } else if (key == "scale") {
    QCOMPARE(QString::number(f.Scale(), 'g', 12), want);
  } else if (key == "direction") {
    QCOMPARE(QString::number(f.Direction() ? 1 : 0), want);
  } else if (key == "colour") {
    const Colour c = f.LineColour();
    QCOMPARE(QString("%1,%2,%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF), want);
  } else if (key == "cross") {
    const CrossPoints p = f.LastCrossPoints();
    QCOMPARE(QString("%1,%2,%3")
                 .arg(p.alpha, 0, 'g', 17)
                 .arg(p.beta, 0, 'g', 17)
                 .arg(p.gamma, 0, 'g', 17),
             want);
  } else if (key == "unloaded") {
    QCOMPARE(QString::number(f.Unloaded() ? 1 : 0), want);
  } else if (key == "selected") {
    QStringList selected;
    for (int id = 0; id < form::kControlCount; ++id) {
      if (f[Id(id)].textSelected) selected << QString::fromStdString(f[Id(id)].name);
    }
    QCOMPARE(selected.isEmpty() ? QString("none") : selected.join(','), want);
  } else {
    QCOMPARE(TextOf(f, Named(f, key)), want);
  }
}

// The plane's seven texts in the order a, b, c, d, alpha, beta, gamma.
QString Plane(const Form1& f) {
  QStringList texts;
  for (int i = 0; i < 3; ++i) texts << TextOf(f, form::ABC_TXT(i));
  texts << TextOf(f, form::kD_TXT);
  for (int i = 0; i < 3; ++i) texts << TextOf(f, form::ABG_TXT(i));
  return texts.join(' ');
}

// Runs `body` in a child process and tells whether it stopped with SIGABRT.
template <typename Body>
bool Aborts(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGABRT, SIG_DFL);
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
}

}  // namespace

class FormCoreTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void startUpRunsHandlersLockedAndColoursInOrder();
  void slidersNameTheirGroups();
  void acts_data();
  void acts();
  void eachValueSliderWritesItsOwnEntry_data();
  void eachValueSliderWritesItsOwnEntry();
  void scaleSliderRunsTheScaleFieldThenTheEquationButton();
  void noHandlerWhileTheMessageIsUp();
  void exitEndsAndNothingRunsAfter_data();
  void exitEndsAndNothingRunsAfter();
  void changedBitsAreTakenOnce();
  void clearEmptiesThePicture();
  void pictureFollowsTheDevicePixelRatio();
  void aTrailAfterZoomsIsAFreshDrawing();
  void nothingIsDrawnOnceTheWindowClosedBehindItsMessage();
  void actsOnTheWrongKindOfControlStopTheProgram();
  void shownPartLeavesOutWhatIsInFront_data();
  void shownPartLeavesOutWhatIsInFront();
  void changeBitsSayExactlyWhatChanged_data();
  void changeBitsSayExactlyWhatChanged();
  void startUpTellsEveryScrollBarsRange();
  void eachControlHasTheRoleOfItsKind();
  void focusOrderIsTheStoredOne();
  void textColourOnABackgroundHasTheHigherContrast_data();
  void textColourOnABackgroundHasTheHigherContrast();
  void textColourOnEveryColourOfTheGrid();
};

void FormCoreTest::startUpState() {
  const Form1 f;
  QCOMPARE(Plane(f), QString("1 1 1 1 -1 -1 -1"));
  QCOMPARE(TextOf(f, form::kMaxArea_TXT), QString("1"));
  QCOMPARE(f.Scale(), 1.0);
  QCOMPARE(f.LineColour(), Rgb(255, 255, 0));
  QCOMPARE(f[form::kTitle_LBL].backColor, Rgb(255, 255, 0));
  QCOMPARE(f.Locked(), false);
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
  QVERIFY(f.Message().empty());
  QVERIFY(!f.Unloaded());
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(f[form::ABC_HSB(i)].value, std::int16_t{100});
    QCOMPARE(f[form::ABG_HSB(i)].value, std::int16_t{100});
    QCOMPARE(f[form::ABG_HSB(i)].min, std::int16_t{0});
    QCOMPARE(f[form::ABC_HSB(i)].min, std::int16_t{1});
    QCOMPARE(f[form::color_HSB(i)].value, std::int16_t{255});
    QCOMPARE(f[form::ABC_CHK(i)].value, std::int16_t{0});
    QCOMPARE(f[form::ABG_CHK(i)].value, std::int16_t{0});
  }
  QCOMPARE(f[form::kD_HSB].value, std::int16_t{100});
  QCOMPARE(f[form::kArea_VSB].value, std::int16_t{50});
  // Nothing is drawn: every pixel is the background.
  const PixelBuffer& picture = f.Picture();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != picture.Background()) QFAIL("a pixel drawn at start-up");
    }
  }
}

// Each slider names the group of its value's controls where a face sets them together; no
// other control names one.
void FormCoreTest::slidersNameTheirGroups() {
  const Form1 f;
  const QStringList names = {
      "ABC_HSB(0)=a",       "ABC_HSB(1)=b",       "ABC_HSB(2)=c",       "D_HSB=d",
      "ABG_HSB(0)=alpha α", "ABG_HSB(1)=beta β",  "ABG_HSB(2)=gamma γ", "Area_VSB=scale",
      "color_HSB(0)=red",   "color_HSB(1)=green", "color_HSB(2)=blue"};
  QSet<int> named;
  for (const QString& entry : names) {
    const Id id = Named(f, entry.section('=', 0, 0));
    QCOMPARE(QString::fromStdString(f[id].groupName), entry.section('=', 1));
    named.insert(id);
  }
  for (int id = 0; id < form::kControlCount; ++id) {
    if (!named.contains(id)) QVERIFY2(f[Id(id)].groupName.empty(), f[Id(id)].name.c_str());
  }
}

// Every handler that the layout raises runs while the lock is set, except the colour bars',
// which colour the title red, yellow, white before the line colour is set to yellow.
void FormCoreTest::startUpRunsHandlersLockedAndColoursInOrder() {
  std::vector<Colour> colours;
  QStringList unlocked;
  QStringList ran;
  const Form1 f(1.0, [&](std::string_view handler, const Form1& form) {
    const QString name = QString::fromUtf8(handler.data(), int(handler.size()));
    ran << name;
    if (name.startsWith("color_HSB_Change")) {
      colours.push_back(form.LineColour());
      QCOMPARE(form[form::kTitle_LBL].backColor, form.LineColour());
    } else if (name != "Form_Load" && name != "MaxArea_TXT_Change" && !form.Locked()) {
      unlocked << name;
    }
  });
  QCOMPARE(colours, (std::vector<Colour>{Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(255, 255, 255)}));
  QCOMPARE(unlocked, QStringList());
  QVERIFY(ran.contains("ABC_HSB_Change(0)"));
  QVERIFY(ran.contains("D_HSB_Change"));
  QVERIFY(ran.contains("Area_VSB_Change"));
  QCOMPARE(ran.count("MaxArea_TXT_Change"), 1);
  QCOMPARE(ran.last(), QString("Form_Load"));
  QVERIFY(!ran.contains("ABCDtoABG_BTN_Click"));
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
}

void FormCoreTest::acts_data() {
  QTest::addColumn<QString>("acts");
  QTest::addColumn<QString>("expect");

  // Value sliders, their check boxes and the conversion they run.
  QTest::newRow("a slider one step right")
      << "scroll ABC_HSB(0) 101"
      << "ABC_TXT(0)=0.2513; ABG_TXT(0)=-3.9793; ABG_TXT(1)=-1; ABG_TXT(2)=-1; direction=1;"
         "message=none";
  QTest::newRow("ticked a slider one step left")
      << "check ABC_CHK(0) 1; scroll ABC_HSB(0) 99"
      << "ABC_TXT(0)=-1.3267; ABG_TXT(0)=0.7537; ABC_CHK(0)#1";
  QTest::newRow("ticking alone changes nothing") << "check ABC_CHK(0) 1; check ABG_CHK(2) 1"
                                                 << "ABC_TXT(0)=1; ABG_TXT(2)=-1; lines=0";
  QTest::newRow("d slider to its end")
      << "scroll D_HSB 200"
      << "D_TXT=50; ABG_TXT(0)=-50; ABG_TXT(1)=-50; ABG_TXT(2)=-50";
  QTest::newRow("beta slider three quarters")
      << "scroll ABG_HSB(1) 150"
      << "ABG_TXT(1)=0.5; ABC_TXT(0)=1; ABC_TXT(1)=-2; ABC_TXT(2)=1; D_TXT=1; direction=0";
  QTest::newRow("beta slider to the middle: zero product")
      << "scroll ABG_HSB(1) 150; scroll ABG_HSB(1) 100"
      << "ABG_TXT(1)=0; ABC_TXT(1)=-2; message=zero; lines=6";
  QTest::newRow("zero product redraws once the message is closed")
      << "scroll ABG_HSB(1) 150; scroll ABG_HSB(1) 100; ok"
      << "message=none; lines=12";
  QTest::newRow("a slider reads typed b, c and d")
      << "type ABC_TXT(1) 2; type ABC_TXT(2) 4; type D_TXT 2; scroll ABC_HSB(0) 101"
      << "ABG_TXT(0)=-7.9586; ABG_TXT(1)=-1; ABG_TXT(2)=-0.5";

  // The buttons, by mouse and by access key.
  QTest::newRow("typed equation, E")
      << "type ABC_TXT(1) 2; type ABC_TXT(2) 4; key E"
      << "ABG_TXT(0)=-1; ABG_TXT(1)=-0.5; ABG_TXT(2)=-0.25; direction=1; lines=6";
  QTest::newRow("typed cross points, P")
      << "type ABG_TXT(0) 2; type ABG_TXT(1) -4; type ABG_TXT(2) 0.5; key p"
      << "ABC_TXT(0)=-0.5; ABC_TXT(1)=0.25; ABC_TXT(2)=-2; D_TXT=1; direction=0; "
         "cross=2,-4,0.5";
  QTest::newRow("rounded both ways")
      << "type ABC_TXT(0) 3; click ABCDtoABG_BTN; click ABGtoABCD_BTN"
      << "ABG_TXT(0)=-0.3333; ABC_TXT(0)=3.0003; lines=12";
  QTest::newRow("a text that is no number reads 0")
      << "type D_TXT x; key E"
      << "ABG_TXT(0)=0; ABG_TXT(1)=0; ABG_TXT(2)=0; message=none";
  // A text of any length is read whole: its blanks are passed over.
  QTest::newRow("a long text is read whole")
      << "type ABC_TXT(0) " + QString(99990, ' ') + "2; key E"
      << "ABG_TXT(0)=-0.5; message=none";
  QTest::newRow("an empty text reads 0") << "type D_TXT \"\"; click ABCDtoABG_BTN"
                                         << "ABG_TXT(0)=0; message=none";
  QTest::newRow("typing alone changes nothing") << "type ABC_TXT(0) 5; type ABG_TXT(0) 7"
                                                << "ABG_TXT(1)=-1; ABC_TXT(1)=1; lines=0";
  QTest::newRow("a zero coefficient is refused") << "type ABC_TXT(1) 0; key E"
                                                 << "message=zero; ABG_TXT(0)=-1; lines=0";
  QTest::newRow("a product too small is refused")
      << "type ABC_TXT(0) 1e-200; type ABC_TXT(1) 1e-200; type ABC_TXT(2) 1e-200; key E"
      << "message=zero; ABG_TXT(0)=-1";
  QTest::newRow("a product beyond a double is refused as zero")
      << "type ABC_TXT(0) 1e200; type ABC_TXT(1) 1e200; type ABC_TXT(2) 0; key E"
      << "message=zero; ABG_TXT(0)=-1";
  QTest::newRow("a value beyond a double is out of range")
      << "type ABC_TXT(0) 1e400; key E"
      << "message=range; ABG_TXT(0)=-1; ABG_TXT(1)=-1; ABG_TXT(2)=-1; lines=0";
  QTest::newRow("out of range redraws once the message is closed")
      << "type ABG_TXT(2) -1e999; click ABGtoABCD_BTN; ok"
      << "message=none; ABC_TXT(0)=1; lines=4";

  // The scale slider and the scale field.
  QTest::newRow("scale slider one step up")
      << "type ABG_TXT(0) 5; scroll Area_VSB 51"
      << "MaxArea_TXT=1.047; scale=1.047; ABG_TXT(0)=-1; direction=1; lines=6";
  QTest::newRow("scale slider at its top") << "scroll Area_VSB 1"
                                           << "MaxArea_TXT=0.01; scale=0.01";
  QTest::newRow("scale slider at its bottom") << "scroll Area_VSB 100"
                                              << "MaxArea_TXT=100; scale=100";
  QTest::newRow("typed scale 0 puts 1 back") << "type MaxArea_TXT 0"
                                             << "MaxArea_TXT=1; scale=1; lines=0";
  // The 1 put back stands selected, so that the next digit replaces it; a text the user
  // types or the scale slider writes is not selected.
  QTest::newRow("nothing selected at start-up") << ""
                                                << "selected=none";
  QTest::newRow("an emptied scale field: 1 put back, selected")
      << "type MaxArea_TXT \"\""
      << "MaxArea_TXT=1; scale=1; selected=MaxArea_TXT";
  QTest::newRow("the next typed scale replaces the 1")
      << "type MaxArea_TXT \"\"; type MaxArea_TXT 5"
      << "MaxArea_TXT=5; scale=5; selected=none";
  QTest::newRow("a typed scale that is no number: 1 put back, selected")
      << "type MaxArea_TXT 7; type MaxArea_TXT x"
      << "MaxArea_TXT=1; selected=MaxArea_TXT";
  QTest::newRow("the scale slider writes its scale unselected")
      << "type MaxArea_TXT 0; scroll Area_VSB 100"
      << "MaxArea_TXT=100; selected=none";
  QTest::newRow("typed scale with more digits") << "type MaxArea_TXT 2.34567"
                                                << "MaxArea_TXT=2.34567; scale=2.3457; lines=0";
  QTest::newRow("a typed negative scale acts as its size")
      << "type MaxArea_TXT -2; scroll ABG_HSB(0) 0"
      << "ABG_TXT(0)=2; MaxArea_TXT=-2";
  QTest::newRow("cross-point slider at scale 10") << "type MaxArea_TXT 10; scroll ABG_HSB(0) 150"
                                                  << "ABG_TXT(0)=5";

  // Colour and clearing.
  QTest::newRow("red bar one step") << "scroll color_HSB(0) 254"
                                    << "colour=254,255,255; lines=0; color_HSB(0)~red 254";

  // What each slider's position stands for: the value a step writes into its entry, the
  // colour's component, the scale. At start-up the value sliders stand for their middle
  // values, not for the start-up texts.
  QTest::newRow("sliders say their values at start-up")
      << ""
      << "ABC_HSB(0)~-0.2513; ABC_HSB(2)~-0.2513; D_HSB~-0.2513; ABG_HSB(0)~0; ABG_HSB(2)~0;"
         "Area_VSB~0.954; color_HSB(0)~red 255; color_HSB(1)~green 255; color_HSB(2)~blue 255";
  QTest::newRow("a ticked box: its slider stands for the reciprocal")
      << "check ABC_CHK(1) 1; check D_CHK 1; check ABG_CHK(0) 1"
      << "ABC_HSB(1)~-3.98; ABC_HSB(0)~-0.2513; D_HSB~-3.98; ABG_HSB(0)~0";
  QTest::newRow("a cross-point slider follows the typed scale")
      << "scroll ABG_HSB(0) 150; type MaxArea_TXT 10"
      << "ABG_HSB(0)~5; ABG_TXT(0)=0.5; ABG_HSB(1)~0";
  QTest::newRow("a cross-point slider follows the scale slider")
      << "scroll ABG_HSB(2) 200; scroll Area_VSB 100"
      << "ABG_HSB(2)~100; Area_VSB~100";
  QTest::newRow("a ticked cross-point slider at scale 10")
      << "type MaxArea_TXT 10; check ABG_CHK(1) 1; scroll ABG_HSB(1) 150"
      << "ABG_HSB(1)~0.2; ABG_TXT(1)=0.2";
  QTest::newRow("the scale slider one step each way") << "scroll Area_VSB 51; scroll Area_VSB 2"
                                                      << "Area_VSB~0.01; MaxArea_TXT=0.01";
  QTest::newRow("a slider moved behind the message still says where it stands")
      << "scroll ABG_HSB(1) 150; scroll ABG_HSB(1) 100"
      << "message=zero; ABG_HSB(1)~0";
  QTest::newRow("clear after a drawing") << "key E; click CLS_BTN"
                                         << "lines=6; message=none";
}

void FormCoreTest::acts() {
  QFETCH(QString, acts);
  QFETCH(QString, expect);
  Form1 f;
  f.UserTypes(form::ABC_TXT(0), f[form::ABC_TXT(0)].text);  // the same text: no change
  RunActs(f, acts);
  for (const QString& e : expect.split(';', Qt::SkipEmptyParts)) {
    Expect(f, e);
    if (QTest::currentTestFailed()) return;
  }
}

// Each value slider takes its own check box and writes its own entry: a slider wired to the
// wrong box or entry fails here.
void FormCoreTest::eachValueSliderWritesItsOwnEntry_data() {
  QTest::addColumn<QString>("slider");
  QTest::addColumn<QString>("check");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("plain");   // the entry's text with the box unticked
  QTest::addColumn<QString>("ticked");  // ... and ticked
  for (int i = 0; i < 3; ++i) {
    QTest::addRow("ABC_HSB(%d)", i)
        << QString("ABC_HSB(%1)").arg(i) << QString("ABC_CHK(%1)").arg(i)
        << QString("ABC_TXT(%1)").arg(i) << 150 << "24.8744"
        << "0.0402";
    QTest::addRow("ABG_HSB(%d)", i)
        << QString("ABG_HSB(%1)").arg(i) << QString("ABG_CHK(%1)").arg(i)
        << QString("ABG_TXT(%1)").arg(i) << 150 << "0.5"
        << "2";
  }
  QTest::newRow("D_HSB") << "D_HSB"
                         << "D_CHK"
                         << "D_TXT" << 150 << "24.8744"
                         << "0.0402";
}

void FormCoreTest::eachValueSliderWritesItsOwnEntry() {
  QFETCH(QString, slider);
  QFETCH(QString, check);
  QFETCH(QString, entry);
  QFETCH(int, value);
  QFETCH(QString, plain);
  QFETCH(QString, ticked);
  for (const bool tick : {false, true}) {
    Form1 f;
    const QString before = Plane(f);
    if (tick) f.UserChecks(Named(f, check), true);
    QCOMPARE(Plane(f), before);  // ticking alone changes nothing
    f.UserScrolls(Named(f, slider), value);
    QCOMPARE(TextOf(f, Named(f, entry)), tick ? ticked : plain);
    // The slider says the value it has just written.
    QCOMPARE(QString::fromStdString(f[Named(f, slider)].valueText), tick ? ticked : plain);
    QCOMPARE(f.CurrentCheck(), Named(f, check));
    QCOMPARE(f.Direction(), !slider.startsWith("ABG"));
    QVERIFY(f.LinesDrawn() >= 3);  // redrawn
    // Every other entry of the slider's side still reads its start-up text.
    const bool equation = !slider.startsWith("ABG");
    for (int i = 0; i < 3; ++i) {
      const Id other = equation ? form::ABC_TXT(i) : form::ABG_TXT(i);
      if (other != Named(f, entry)) QCOMPARE(TextOf(f, other), QString(equation ? "1" : "-1"));
    }
    if (equation && entry != "D_TXT") QCOMPARE(TextOf(f, form::kD_TXT), QString("1"));
  }
}

void FormCoreTest::scaleSliderRunsTheScaleFieldThenTheEquationButton() {
  // Each handler as it ends, with the scale and the lines drawn so far.
  QStringList ran;
  Form1 f(1.0, [&](std::string_view handler, const Form1& form) {
    ran << QString("%1 %2 %3")
               .arg(QString::fromUtf8(handler.data(), int(handler.size())))
               .arg(form.Scale())
               .arg(form.LinesDrawn());
  });
  f.UserClicks(form::kABGtoABCD_BTN);
  QCOMPARE(f.Direction(), false);
  const std::uint64_t before = f.LinesDrawn();
  ran.clear();
  f.UserScrolls(form::kArea_VSB, 60);
  // The scale field's handler ends before anything is drawn; then the equation is converted
  // and drawn at the new scale, whatever the direction was.
  QCOMPARE(ran, (QStringList{QString("MaxArea_TXT_Change 2.42 %1").arg(before),
                             QString("Area_VSB_Change 2.42 %1").arg(before + 6)}));
  QCOMPARE(TextOf(f, form::kMaxArea_TXT), QString("2.42"));
  QCOMPARE(f.Direction(), true);

  ran.clear();
  f.UserTypes(form::kMaxArea_TXT, "0");
  // Its put-back of 1 runs it once more, nested; nothing is drawn.
  QCOMPARE(ran, (QStringList{"MaxArea_TXT_Change 1 12", "MaxArea_TXT_Change 1 12"}));
  QCOMPARE(TextOf(f, form::kMaxArea_TXT), QString("1"));
}

void FormCoreTest::noHandlerWhileTheMessageIsUp() {
  QStringList ran;
  Form1 f(1.0, [&](std::string_view handler, const Form1&) {
    ran << QString::fromUtf8(handler.data(), int(handler.size()));
  });
  f.UserTypes(form::ABC_TXT(0), "0");
  f.UserClicks(form::kABCDtoABG_BTN);
  QCOMPARE(MessageKind(f), QString("zero"));
  ran.clear();
  const QString before = Plane(f);
  f.UserScrolls(form::ABC_HSB(1), 150);
  f.UserClicks(form::kABGtoABCD_BTN);
  f.UserPressesAccessKey('X');
  f.UserTypes(form::ABC_TXT(1), "7");
  f.UserChecks(form::ABC_CHK(1), true);
  f.UserScrolls(form::color_HSB(0), 0);
  QCOMPARE(ran, QStringList());
  QCOMPARE(Plane(f), before);
  QCOMPARE(f[form::ABC_HSB(1)].value, std::int16_t{100});
  QCOMPARE(f[form::ABC_CHK(1)].value, std::int16_t{0});
  QVERIFY(!f.Unloaded());
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
  f.MessageClosed();
  QCOMPARE(f.LinesDrawn(), std::uint64_t{6});
  f.MessageClosed();  // a second close with no message up draws nothing
  QCOMPARE(f.LinesDrawn(), std::uint64_t{6});
  f.UserScrolls(form::ABC_HSB(1), 150);
  QCOMPARE(TextOf(f, form::ABC_TXT(1)), QString("24.8744"));
}

void FormCoreTest::exitEndsAndNothingRunsAfter_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("exit button") << "click exit_BTN";
  QTest::newRow("access key X") << "key x";
  QTest::newRow("window frame") << "close";
}

void FormCoreTest::exitEndsAndNothingRunsAfter() {
  QFETCH(QString, how);
  Form1 f;
  RunActs(f, how);
  QVERIFY(f.Unloaded());
  const QString before = Plane(f);
  RunActs(f, "scroll ABC_HSB(0) 150; key E; click ABGtoABCD_BTN; type ABC_TXT(0) 9");
  QCOMPARE(Plane(f), before);
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
}

void FormCoreTest::changedBitsAreTakenOnce() {
  Form1 f;
  for (int id = 0; id < form::kControlCount; ++id) f.TakeChanged(Id(id));
  f.UserScrolls(form::ABC_HSB(0), 150);
  QVERIFY(f.TakeChanged(form::ABC_TXT(0)) & form::kChangedText);
  QVERIFY(f.TakeChanged(form::ABG_TXT(0)) & form::kChangedText);
  QVERIFY(f.TakeChanged(form::kPicture1) & form::kChangedPicture);
  QCOMPARE(f.TakeChanged(form::ABC_TXT(0)), 0u);
  QCOMPARE(f.TakeChanged(form::ABC_TXT(1)), 0u);  // untouched
  // A text the user typed is the face's already: the core marks it as unchanged.
  f.UserTypes(form::ABC_TXT(1), "3");
  QCOMPARE(f.TakeChanged(form::ABC_TXT(1)) & form::kChangedText, 0u);
  f.UserScrolls(form::color_HSB(2), 0);
  QVERIFY(f.TakeChanged(form::kTitle_LBL) & form::kChangedBackColor);
  // A slider whose position stands for a new value: its accessible texts changed, also when
  // only its check box or the scale moved.
  QVERIFY(f.TakeChanged(form::color_HSB(2)) & form::kChangedAccessible);
  f.UserChecks(form::ABC_CHK(2), true);
  QVERIFY(f.TakeChanged(form::ABC_HSB(2)) & form::kChangedAccessible);
  QCOMPARE(f.TakeChanged(form::ABC_HSB(1)) & form::kChangedAccessible, 0u);
  f.UserScrolls(form::ABG_HSB(0), 150);
  f.TakeChanged(form::ABG_HSB(0));
  f.UserTypes(form::kMaxArea_TXT, "4");
  QVERIFY(f.TakeChanged(form::ABG_HSB(0)) & form::kChangedAccessible);
  QCOMPARE(f[form::kTitle_LBL].backColor, Rgb(255, 255, 0));
}

void FormCoreTest::clearEmptiesThePicture() {
  Form1 f;
  f.UserClicks(form::kABCDtoABG_BTN);
  const PixelBuffer& picture = f.Picture();
  const auto drawn = [&picture] {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) != picture.Background();
    }
    return n;
  };
  QVERIFY(drawn() > 100);
  f.TakeChanged(form::kPicture1);
  f.UserClicks(form::kCLS_BTN);
  QCOMPARE(drawn(), 0);
  QVERIFY(f.TakeChanged(form::kPicture1) & form::kChangedPicture);
  f.UserScrolls(form::color_HSB(0), 0);
  QCOMPARE(drawn(), 0);  // a colour bar draws nothing
  f.UserPressesAccessKey('E');
  QVERIFY(drawn() > 100);
}

void FormCoreTest::pictureFollowsTheDevicePixelRatio() {
  Form1 one;
  Form1 two(2.0);
  QCOMPARE(one.Picture().LogicalWidth(), two.Picture().LogicalWidth());
  QCOMPARE(two.Picture().Width(), 2 * one.Picture().Width());
  QCOMPARE(two.Picture().DevicePixelRatio(), 2.0);
}

// A page zoom, a rotation or a move to another screen changes the ratio mid-session: the trail
// drawn so far is then exactly what the same acts give at the new ratio, not a thicker copy.
void FormCoreTest::aTrailAfterZoomsIsAFreshDrawing() {
  const QString before =
      "scroll ABG_HSB(0) 120; scroll ABG_HSB(0) 140; scroll color_HSB(1) 0; scroll ABG_HSB(1) 60;"
      "scroll Area_VSB 40; scroll ABC_HSB(2) 130; scroll ABG_HSB(0) 120";
  const QString after = "scroll ABG_HSB(2) 150; scroll color_HSB(0) 10; scroll ABG_HSB(2) 30";
  Form1 zoomed;
  RunActs(zoomed, before);
  for (double ratio : {1.1, 1.0, 1.1, 1.0, 2.0, 1.5}) zoomed.SetDevicePixelRatio(ratio);
  RunActs(zoomed, after);
  zoomed.SetDevicePixelRatio(1.25);

  Form1 fresh(1.25);
  RunActs(fresh, before + ";" + after);
  const PixelBuffer& got = zoomed.Picture();
  const PixelBuffer& want = fresh.Picture();
  QCOMPARE(got.Width(), want.Width());
  int lit = 0;
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      if (got.Pixel(x, y) != want.Pixel(x, y)) {
        QFAIL(
            qPrintable(QStringLiteral("pixel %1, %2 differs from a fresh drawing").arg(x).arg(y)));
      }
      lit += want.Pixel(x, y) != want.Background();
    }
  }
  QVERIFY(lit > 1000);
}

// The frame closed while the message was up: closing the message then ends nothing more.
void FormCoreTest::nothingIsDrawnOnceTheWindowClosedBehindItsMessage() {
  Form1 f;
  RunActs(f, "type ABC_TXT(0) 0; click ABCDtoABG_BTN");
  QVERIFY(!f.Message().empty());
  const std::string description = f[form::kPicture1].accessibleDescription;
  f.TakeChanged(form::kPicture1);
  RunActs(f, "close; ok");
  QVERIFY(f.Unloaded());
  QVERIFY(f.Message().empty());
  QCOMPARE(f.LinesDrawn(), std::uint64_t{0});
  QCOMPARE(f[form::kPicture1].accessibleDescription, description);
  QCOMPARE(f.TakeChanged(form::kPicture1), 0u);
}

// The core has no silent no-op: an act on a control of the wrong kind is a fault of the face
// and stops the program.
void FormCoreTest::actsOnTheWrongKindOfControlStopTheProgram() {
  QVERIFY(Aborts([] { Form1().UserTypes(form::kCLS_BTN, "1"); }));
  QVERIFY(Aborts([] { Form1().UserScrolls(form::ABC_TXT(0), 1); }));
  QVERIFY(Aborts([] { Form1().UserClicks(form::ABC_HSB(0)); }));
  QVERIFY(Aborts([] { Form1().UserChecks(form::kD_TXT, true); }));
  QVERIFY(!Aborts([] { Form1().UserScrolls(form::ABC_HSB(0), 1); }));
}

QTEST_APPLESS_MAIN(FormCoreTest)
// Where a control runs under one in front of it across its whole width or height, that band
// does not show: a cross-point slider over the top of its box, an equation box over the end
// of the label before it. Controls that only touch, or are in front, show whole.
void FormCoreTest::shownPartLeavesOutWhatIsInFront_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QRect>("shown");  // left, top, width, height in twips
  QTest::newRow("cross-point box under its slider")
      << int(form::ABG_TXT(2)) << QRect(7700, 4200, 3000, 400);
  QTest::newRow("x+ label under the b box") << int(form::Label(0)) << QRect(1500, 7200, 1000, 500);
  QTest::newRow("y+ label under the c box") << int(form::Label(1)) << QRect(4000, 7200, 1000, 500);
  QTest::newRow("=0 label beside the d box")
      << int(form::kLastLabel) << QRect(9000, 7200, 1500, 500);
  QTest::newRow("the slider in front") << int(form::ABG_HSB(1)) << QRect(7700, 3100, 3000, 300);
  QTest::newRow("the b box in front") << int(form::ABC_TXT(1)) << QRect(2500, 7200, 1500, 500);
}

void FormCoreTest::shownPartLeavesOutWhatIsInFront() {
  QFETCH(int, id);
  QFETCH(QRect, shown);
  const Form1 f;
  const form::Twips part = f.ShownPart(Id(id));
  QCOMPARE(QRect(part.left, part.top, part.width, part.height), shown);
}

// The change bits of one control after acts, with the changes of the acts before taken.
// `told` and `untold` are bits that must and must not be set.
void FormCoreTest::changeBitsSayExactlyWhatChanged_data() {
  using namespace form;
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("acts");
  QTest::addColumn<QString>("control");
  QTest::addColumn<unsigned>("told");
  QTest::addColumn<unsigned>("untold");
  // A slider step: its entry's text, its value and what it stands for; none of its range or
  // of its names. alpha = -d/a changes; beta and gamma are written again as they stood.
  QTest::newRow("the stepped slider")
      << ""
      << "scroll ABC_HSB(0) 150"
      << "ABC_HSB(0)" << unsigned{kChangedValue | kChangedValueText}
      << unsigned{kChangedRange | kChangedName | kChangedDescription | kChangedText};
  QTest::newRow("its entry") << ""
                             << "scroll ABC_HSB(0) 150"
                             << "ABC_TXT(0)" << unsigned{kChangedText | kChangedTextSet}
                             << unsigned{kChangedSelected | kChangedAccessible};
  QTest::newRow("a cross point that changed")
      << ""
      << "scroll ABC_HSB(0) 150"
      << "ABG_TXT(0)" << unsigned{kChangedText | kChangedTextSet} << unsigned{kChangedSelected};
  QTest::newRow("a cross point written again the same")
      << ""
      << "scroll ABC_HSB(0) 150"
      << "ABG_TXT(1)" << unsigned{kChangedTextSet} << unsigned{kChangedText};
  // What the user typed is what the face shows: a converted text is told where it differs
  // from that, and not where it is the same.
  QTest::newRow("a typed text replaced by the conversion")
      << "type ABG_TXT(0) 7"
      << "key E"
      << "ABG_TXT(0)" << unsigned{kChangedText} << 0u;
  QTest::newRow("a typed text the conversion writes again")
      << "type ABG_TXT(2) 5; type ABG_TXT(2) -1"
      << "key E"
      << "ABG_TXT(2)" << unsigned{kChangedTextSet} << unsigned{kChangedText};
  QTest::newRow("the user's own typing")
      << ""
      << "type ABC_TXT(1) 3"
      << "ABC_TXT(1)" << 0u << unsigned{kChangedText | kChangedTextSet};
  // The picture's description after every redraw, also when it reads as before.
  QTest::newRow("a redraw") << ""
                            << "key E"
                            << "Picture1" << unsigned{kChangedPicture | kChangedDescription}
                            << unsigned{kChangedName | kChangedValueText};
  QTest::newRow("the same redraw again")
      << "key E"
      << "key E"
      << "Picture1" << unsigned{kChangedPicture | kChangedDescription} << unsigned{kChangedName};
  QTest::newRow("a clear") << "key E"
                           << "key C"
                           << "Picture1" << unsigned{kChangedPicture | kChangedDescription} << 0u;
  // The banner: its colour and its name, which says the colour; no description.
  QTest::newRow("a colour bar's banner")
      << ""
      << "scroll color_HSB(1) 0"
      << "Title_LBL" << unsigned{kChangedBackColor | kChangedName}
      << unsigned{kChangedDescription | kChangedCaption};
  QTest::newRow("the colour bar") << ""
                                  << "scroll color_HSB(1) 0"
                                  << "color_HSB(1)" << unsigned{kChangedValue | kChangedValueText}
                                  << unsigned{kChangedRange | kChangedName};
  // A ticked box: its value; its slider now stands for another value, at the same position.
  QTest::newRow("a ticked box") << ""
                                << "check ABC_CHK(2) 1"
                                << "ABC_CHK(2)" << unsigned{kChangedValue}
                                << unsigned{kChangedCaption};
  QTest::newRow("the ticked box's slider")
      << ""
      << "check ABC_CHK(2) 1"
      << "ABC_HSB(2)" << unsigned{kChangedValueText}
      << unsigned{kChangedValue | kChangedRange | kChangedName};
  QTest::newRow("a box ticked again") << "check ABC_CHK(2) 1"
                                      << "check ABC_CHK(2) 1"
                                      << "ABC_CHK(2)" << 0u << unsigned{kChangedValue};
  // The 1 put back into the scale field: told, and selected, each time.
  QTest::newRow("the scale field's 1 put back")
      << ""
      << "type MaxArea_TXT 0"
      << "MaxArea_TXT" << unsigned{kChangedText | kChangedSelected} << 0u;
  QTest::newRow("the 1 put back again")
      << "type MaxArea_TXT 0"
      << "type MaxArea_TXT 0"
      << "MaxArea_TXT" << unsigned{kChangedText | kChangedSelected} << 0u;
  // The scale: the cross-point sliders stand for other values; the coefficient sliders not.
  QTest::newRow("a typed scale's cross-point slider")
      << "scroll ABG_HSB(0) 150"
      << "type MaxArea_TXT 4"
      << "ABG_HSB(0)" << unsigned{kChangedValueText} << unsigned{kChangedValue};
  QTest::newRow("a typed scale's coefficient slider")
      << ""
      << "type MaxArea_TXT 4"
      << "ABC_HSB(0)" << 0u << unsigned{kChangedAccessible};
}

void FormCoreTest::changeBitsSayExactlyWhatChanged() {
  QFETCH(QString, before);
  QFETCH(QString, acts);
  QFETCH(QString, control);
  QFETCH(unsigned, told);
  QFETCH(unsigned, untold);
  Form1 f;
  RunActs(f, before);
  for (int id = 0; id < form::kControlCount; ++id) f.TakeChanged(Id(id));
  RunActs(f, acts);
  const unsigned bits = f.TakeChanged(Named(f, control));
  QCOMPARE(bits & told, told);
  QCOMPARE(bits & untold, 0u);
}

// The start-up sets every scroll bar's range and value: a face that shows the form whole
// sees them; the other controls have no range.
void FormCoreTest::startUpTellsEveryScrollBarsRange() {
  Form1 f;
  for (int id = 0; id < form::kControlCount; ++id) {
    const form::Control& c = f[Id(id)];
    const bool bar = c.kind == form::Kind::kHScrollBar || c.kind == form::Kind::kVScrollBar;
    const unsigned bits = f.TakeChanged(Id(id));
    QVERIFY2(((bits & form::kChangedRange) != 0) == bar, c.name.c_str());
    if (bar) QVERIFY2(bits & form::kChangedValue, c.name.c_str());
  }
}

// What each control is: the picture an image, the banner a heading, the other labels text,
// and the window itself a frame. No accessible text begins or ends with a blank.
void FormCoreTest::eachControlHasTheRoleOfItsKind() {
  using form::Kind;
  using form::Role;
  const Form1 f;
  for (int id = 0; id < form::kControlCount; ++id) {
    const form::Control& c = f[Id(id)];
    Role want = Role::kText;
    switch (c.kind) {
      case Kind::kPictureBox:
        want = Role::kImage;
        break;
      case Kind::kHScrollBar:
      case Kind::kVScrollBar:
        want = Role::kSlider;
        break;
      case Kind::kTextBox:
        want = Role::kEntry;
        break;
      case Kind::kLabel:
        want = c.name == "Title_LBL" ? Role::kHeading : Role::kText;
        break;
      case Kind::kCheckBox:
        want = Role::kCheckBox;
        break;
      case Kind::kButton:
        want = Role::kButton;
        break;
    }
    QVERIFY2(c.role == want, c.name.c_str());
    for (const std::string* text : {&c.accessibleName, &c.accessibleDescription}) {
      QVERIFY2(text->empty() || (text->front() != ' ' && text->back() != ' '), c.name.c_str());
    }
  }
  QVERIFY(form::kFormRole == Role::kFrame);
}

// Tab walks the controls in the stored order, the labels left out.
void FormCoreTest::focusOrderIsTheStoredOne() {
  const Form1 f;
  std::vector<std::pair<int, std::string>> order;
  for (int id = 0; id < form::kControlCount; ++id) {
    const form::Control& c = f[Id(id)];
    if (c.kind == form::Kind::kLabel) QCOMPARE(c.tabIndex, -1);
    if (c.tabIndex >= 0) order.emplace_back(c.tabIndex, c.name);
  }
  std::sort(order.begin(), order.end());
  QStringList names;
  for (const auto& [tab, name] : order) names << QString::fromStdString(name);
  QCOMPARE(names.join(' '),
           QString("ABC_TXT(0) ABC_TXT(1) ABC_TXT(2) D_TXT ABCDtoABG_BTN ABG_HSB(0) ABG_TXT(0) "
                   "ABG_HSB(1) ABG_TXT(1) ABG_HSB(2) ABG_TXT(2) ABGtoABCD_BTN Area_VSB "
                   "MaxArea_TXT exit_BTN CLS_BTN Picture1 color_HSB(0) color_HSB(1) "
                   "color_HSB(2) ABG_CHK(1) ABG_CHK(2) ABC_CHK(0) ABC_CHK(1) ABC_CHK(2) ABG_CHK(0) "
                   "D_CHK ABC_HSB(0) ABC_HSB(1) ABC_HSB(2) D_HSB"));
}

namespace {

// The contrast ratio as WCAG 2.1 defines it, written out here from the guidelines' own text
// (its sRGB threshold 0.03928), apart from the core's.
double WcagRatio(int r1, int g1, int b1, int r2, int g2, int b2) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&](int r, int g, int b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const double l1 = luminance(r1, g1, b1);
  const double l2 = luminance(r2, g2, b2);
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

}  // namespace

void FormCoreTest::textColourOnABackgroundHasTheHigherContrast_data() {
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::addColumn<bool>("black");
  // Where a brightness formula picks white below 4.5:1: red 4.0:1, magenta 3.1:1, this blue
  // 3.8:1; black has 5.3, 6.7 and 5.5.
  QTest::newRow("red") << 255 << 0 << 0 << true;
  QTest::newRow("magenta") << 255 << 0 << 255 << true;
  QTest::newRow("azure") << 0 << 127 << 255 << true;
  QTest::newRow("yellow, the start-up's") << 255 << 255 << 0 << true;
  QTest::newRow("white") << 255 << 255 << 255 << true;
  QTest::newRow("the form's grey") << 192 << 192 << 192 << true;
  QTest::newRow("black") << 0 << 0 << 0 << false;
  QTest::newRow("blue") << 0 << 0 << 255 << false;
  QTest::newRow("the picture's grey") << 64 << 64 << 64 << false;
  QTest::newRow("dark red") << 128 << 0 << 0 << false;
}

void FormCoreTest::textColourOnABackgroundHasTheHigherContrast() {
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QFETCH(bool, black);
  QCOMPARE(form::TextColourOn(Rgb(red, green, blue)), black ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
}

// On every colour of a 5-step grid (0, 5, ..., 255 a channel) the text colour has the higher
// contrast ratio of black and white, at least 4.5:1.
void FormCoreTest::textColourOnEveryColourOfTheGrid() {
  int wrong = 0;
  QString first;
  for (int r = 0; r <= 255; r += 5) {
    for (int g = 0; g <= 255; g += 5) {
      for (int b = 0; b <= 255; b += 5) {
        const Colour text = form::TextColourOn(Rgb(r, g, b));
        const double onBlack = WcagRatio(r, g, b, 0, 0, 0);
        const double onWhite = WcagRatio(r, g, b, 255, 255, 255);
        const bool black = text == Rgb(0, 0, 0);
        const bool ok = (black || text == Rgb(255, 255, 255)) &&
                        (black ? onBlack >= onWhite : onWhite >= onBlack) &&
                        (black ? onBlack : onWhite) >= 4.5;
        if (!ok && wrong++ == 0) first = QString("%1, %2, %3").arg(r).arg(g).arg(b);
      }
    }
  }
  QVERIFY2(wrong == 0, qPrintable(QString("%1 colours, the first %2").arg(wrong).arg(first)));
}

#include "test_form_core.moc"
