#include "window/form1.h"

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "model/number_text.h"
#include "model/recompute.h"
#include "model/slider_mapping.h"
#include "view/scene_description.h"
#include "window/picture_box.h"
#include "window/toolkit.h"
#include "window/wrap_button.h"

namespace tarvelo {

using namespace toolkit;

namespace {

constexpr char kProgramName[] = "Tarvelo";
constexpr char kExpCaption[] = "Exp 1/t";

const std::array<const char*, 3> kAxisLetter = {"x", "y", "z"};
const std::array<const char*, 3> kCoefficientName = {"a", "b", "c"};
const std::array<const char*, 3> kCrossPointName = {"alpha", "beta", "gamma"};
const std::array<const char*, 3> kColourName = {"red", "green", "blue"};

QString Member(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

template <typename Control>
Control* Named(Control* control, const QString& name, const QString& accessibleName) {
  control->setObjectName(name);
  control->setAccessibleName(accessibleName);
  return control;
}

// A control that shows its caption keeps the caption as its accessible name, so that what a
// screen reader says is what the eye reads; the description tells what it does.
template <typename Control>
Control* Captioned(Control* control, const QString& name, const QString& accessibleDescription) {
  control->setObjectName(name);
  control->setAccessibleDescription(accessibleDescription);
  return control;
}

QString FromModel(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ShowModalMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramName), message, QMessageBox::Ok,
                  parent);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain OK, whatever the desktop's style
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

Form1::Form1(MessageBox messageBox, QWidget* parent)
    : QWidget(parent), messageBox_(std::move(messageBox)) {
  if (!messageBox_)
    messageBox_ = [this](const QString& message) { ShowModalMessage(this, message); };
  BuildControls();
  ConnectHandlers();
  Form_Load();
  SetTabOrder();
  ABC_TXT[0]->setFocus();
}

Form1::~Form1() = default;

// The stored description: the kinds, names and few looks of the controls. Their places,
// sizes, ranges and captions come from the Load handler.
void Form1::BuildControls() {
  setObjectName(QStringLiteral("Form1"));
  setAccessibleName(QString::fromLatin1(kProgramName));
  SetBackColor(this, kLightGrey);
  setAutoFillBackground(true);

  Picture1 = Named(new PictureBox(kDrawingAreaSide, kDarkGrey, this), QStringLiteral("Picture1"),
                   QStringLiteral("Drawing of the axes and the plane's cross-point triangle"));
  Picture1->setAccessibleDescription(QString::fromLatin1(kEmptyPictureDescription));
  SetLeft(Picture1, 240);
  SetTop(Picture1, 120);

  Area_VSB = Named(NewScrollBar(Qt::Vertical, this), QStringLiteral("Area_VSB"),
                   QStringLiteral("View scale slider"));
  MaxArea_TXT = Named(new FocusFramed<QLineEdit>(QStringLiteral("10"), this),
                      QStringLiteral("MaxArea_TXT"), QStringLiteral("View scale"));
  Title_LBL = Named(new QLabel(QString::fromLatin1(kProgramName), this),
                    QStringLiteral("Title_LBL"), QString::fromLatin1(kProgramName));
  Title_LBL->setAlignment(Qt::AlignCenter);
  for (int i = 0; i < 3; ++i) {
    color_HSB[i] = Named(NewScrollBar(Qt::Horizontal, this), Member("color_HSB", i),
                         QStringLiteral("Line colour %1").arg(QLatin1String(kColourName[i])));
  }
  exit_BTN = Captioned(new FocusFramed<QPushButton>(QStringLiteral("Exit"), this),
                       QStringLiteral("exit_BTN"), QStringLiteral("Ends the program"));
  CLS_BTN = Captioned(new FocusFramed<QPushButton>(QStringLiteral("Clear"), this),
                      QStringLiteral("CLS_BTN"), QStringLiteral("Empties the drawing"));
  for (int i = 0; i < 3; ++i) {
    const QString name = QLatin1String(kCrossPointName[i]);
    ABG_HSB[i] = Named(NewScrollBar(Qt::Horizontal, this), Member("ABG_HSB", i),
                       QStringLiteral("Cross point %1 slider").arg(name));
    ABG_TXT[i] = Named(
        new FocusFramed<QLineEdit>(name, this), Member("ABG_TXT", i),
        QStringLiteral("Cross point %1, on the %2 axis").arg(name, QLatin1String(kAxisLetter[i])));
    ABG_TXT[i]->setAlignment(Qt::AlignCenter);
    ABG_CHK[i] = Named(new FocusFramed<QCheckBox>(this), Member("ABG_CHK", i),
                       QStringLiteral("Cross point %1 slider as reciprocal, Exp 1/t").arg(name));
  }
  ABCDtoABG_BTN = Captioned(new FocusFramed<WrapButton>(QStringLiteral("ABCD to ABG"), this),
                            QStringLiteral("ABCDtoABG_BTN"),
                            QStringLiteral("Converts the equation to the cross points and draws"));
  ABGtoABCD_BTN = Captioned(new FocusFramed<WrapButton>(QStringLiteral("ABG to ABCD"), this),
                            QStringLiteral("ABGtoABCD_BTN"),
                            QStringLiteral("Converts the cross points to the equation and draws"));
  for (int i = 0; i < 3; ++i) {
    const QString name = QLatin1String(kCoefficientName[i]);
    ABC_HSB[i] = Named(NewScrollBar(Qt::Horizontal, this), Member("ABC_HSB", i),
                       QStringLiteral("Coefficient %1 slider").arg(name));
    ABC_CHK[i] = Named(new FocusFramed<QCheckBox>(this), Member("ABC_CHK", i),
                       QStringLiteral("Coefficient %1 slider as reciprocal, Exp 1/t").arg(name));
  }
  D_HSB = Named(NewScrollBar(Qt::Horizontal, this), QStringLiteral("D_HSB"),
                QStringLiteral("Constant term d slider"));
  D_CHK = Named(new FocusFramed<QCheckBox>(this), QStringLiteral("D_CHK"),
                QStringLiteral("Constant term d slider as reciprocal, Exp 1/t"));
  for (int i = 0; i < 3; ++i) {
    const QString name = QLatin1String(kCoefficientName[i]);
    Label[i] =
        Captioned(new QLabel(QStringLiteral("%1+").arg(QLatin1String(kAxisLetter[i])), this),
                  Member("Label", i), QStringLiteral("%1 plus").arg(QLatin1String(kAxisLetter[i])));
    ABC_TXT[i] =
        Named(new FocusFramed<QLineEdit>(name, this), Member("ABC_TXT", i),
              QStringLiteral("Coefficient %1, of %2").arg(name, QLatin1String(kAxisLetter[i])));
    ABC_TXT[i]->setAlignment(Qt::AlignCenter);
  }
  D_TXT = Named(new FocusFramed<QLineEdit>(QStringLiteral("d"), this), QStringLiteral("D_TXT"),
                QStringLiteral("Constant term d"));
  D_TXT->setAlignment(Qt::AlignCenter);
  LastLabel = Captioned(new QLabel(QStringLiteral("=0"), this), QStringLiteral("LastLabel"),
                        QStringLiteral("equals zero"));

  // Where an equation label runs under the next entry box, the box is in front; a cross-point
  // slider stays in front of the top of its entry box.
  for (QLineEdit* box : ABC_TXT) box->raise();
  D_TXT->raise();
  for (QScrollBar* bar : ABG_HSB) bar->raise();
}

void Form1::ConnectHandlers() {
  for (int i = 0; i < 3; ++i) {
    connect(ABC_HSB[i], &QScrollBar::valueChanged, this, [this, i] { ABC_HSB_Change(i); });
    connect(ABG_HSB[i], &QScrollBar::valueChanged, this, [this, i] { ABG_HSB_Change(i); });
    connect(color_HSB[i], &QScrollBar::valueChanged, this, [this, i] { color_HSB_Change(i); });
  }
  connect(D_HSB, &QScrollBar::valueChanged, this, [this] { D_HSB_Change(); });
  connect(Area_VSB, &QScrollBar::valueChanged, this, [this] { Area_VSB_Change(); });
  connect(MaxArea_TXT, &QLineEdit::textChanged, this, [this] { MaxArea_TXT_Change(); });
  connect(ABCDtoABG_BTN, &QPushButton::clicked, this, [this] { ABCDtoABG_BTN_Click(); });
  connect(ABGtoABCD_BTN, &QPushButton::clicked, this, [this] { ABGtoABCD_BTN_Click(); });
  connect(CLS_BTN, &QPushButton::clicked, this, [this] { CLS_BTN_Click(); });
  connect(exit_BTN, &QPushButton::clicked, this, [this] { exit_BTN_Click(); });
}

// Focus order: the equation, its conversion button, the cross-point rows and theirs, the
// scale, the two small buttons, the drawing area, the colour bars, the check boxes, and last
// the coefficient sliders. Labels take no focus.
void Form1::SetTabOrder() {
  const std::vector<std::pair<int, QWidget*>> order = {
      {0, ABC_TXT[0]},    {1, ABC_TXT[1]},    {2, ABC_TXT[2]},    {3, D_TXT},
      {4, ABCDtoABG_BTN}, {5, ABG_HSB[0]},    {6, ABG_TXT[0]},    {7, ABG_HSB[1]},
      {8, ABG_TXT[1]},    {9, ABG_HSB[2]},    {10, ABG_TXT[2]},   {11, ABGtoABCD_BTN},
      {12, Area_VSB},     {13, MaxArea_TXT},  {14, exit_BTN},     {15, CLS_BTN},
      {20, Picture1},     {22, color_HSB[0]}, {23, color_HSB[1]}, {24, color_HSB[2]},
      {25, ABG_CHK[1]},   {26, ABG_CHK[2]},   {27, ABC_CHK[0]},   {28, ABC_CHK[1]},
      {29, ABC_CHK[2]},   {30, ABG_CHK[0]},   {31, D_CHK},        {32, ABC_HSB[0]},
      {33, ABC_HSB[1]},   {34, ABC_HSB[2]},   {35, D_HSB},
  };
  for (auto* label : {Title_LBL, Label[0], Label[1], Label[2], LastLabel}) {
    label->setFocusPolicy(Qt::NoFocus);
  }
  for (std::size_t k = 1; k < order.size(); ++k) {
    setTabOrder(order[k - 1].second, order[k].second);
  }
}

// Start-up: sizes the window, places, ranges and captions every control and sets the
// start-up texts. The change events that this raises run nested; the value sliders and the
// scale slider find the lock set and return at once. Nothing is drawn.
void Form1::Form_Load() {
  const Projection standard = Projection::Standard();
  xTheta = standard.xTheta;
  yTheta = standard.yTheta;
  zTheta = standard.zTheta;

  SetOuterSize(12000, 8500);
  setWindowTitle(QString::fromLatin1(kProgramName));

  GB = kDrawingAreaSide;
  SetWidth(Picture1, GB);
  SetHeight(Picture1, GB);

  const std::int16_t crossRowBase = 2300;
  const std::int16_t coefficientRowBase = 5500;
  const std::int16_t columnBase = 0;
  const std::int16_t crossRowStep = 800;
  const std::int16_t coefficientRowStep = 400;
  const std::int16_t columnStep = 2500;

  ScBAR_rock = true;

  std::int16_t coefficientTop = coefficientRowBase;
  std::int16_t column = columnBase;
  for (int i = 0; i < 3; ++i) {
    const auto crossTop = static_cast<std::int16_t>(crossRowBase + crossRowStep * i);
    coefficientTop = static_cast<std::int16_t>(coefficientRowBase + coefficientRowStep * i);
    column = static_cast<std::int16_t>(columnBase + columnStep * i);

    Co = ABC_HSB[i];
    Put_HSB(coefficientTop);
    Co = ABC_TXT[i];
    Put_EqBox(column);
    SetText(Co, QStringLiteral("1"));
    Co = Label[i];
    Put_EqBox(static_cast<std::int16_t>(column + 1500));
    Co = ABC_CHK[i];
    Put_CHK(coefficientTop);
    Co = ABG_HSB[i];
    Put_HSB(crossTop);
    Co = ABG_TXT[i];
    Put_ABG_TXT(crossTop);
    SetText(Co, QStringLiteral("-1"));
    Co = ABG_CHK[i];
    Put_CHK(crossTop);
  }
  const auto dColumn = static_cast<std::int16_t>(columnBase + 3 * columnStep);
  Co = D_TXT;
  Put_EqBox(dColumn);
  SetText(Co, QStringLiteral("1"));
  Co = LastLabel;
  Put_EqBox(static_cast<std::int16_t>(dColumn + 1500));
  const auto dTop = static_cast<std::int16_t>(coefficientTop + coefficientRowStep);
  Co = D_HSB;
  Put_HSB(dTop);
  Co = D_CHK;
  Put_CHK(dTop);

  SetTop(Area_VSB, 100);
  SetLeft(Area_VSB, static_cast<std::int16_t>(GB + 300));
  SetWidth(Area_VSB, 300);
  SetHeight(Area_VSB, GB);
  SetMin(Area_VSB, 1);
  SetMax(Area_VSB, 100);
  SetValue(Area_VSB, 50);

  SetTop(MaxArea_TXT, 2000);
  SetLeft(MaxArea_TXT, static_cast<std::int16_t>(GB + 700));
  SetWidth(MaxArea_TXT, 1000);
  SetHeight(MaxArea_TXT, 250);
  SetFontSize(MaxArea_TXT, 14);
  SetText(MaxArea_TXT, WriteNumber(1));

  const auto left = static_cast<std::int16_t>(GB + 700);
  const auto secondLeft = static_cast<std::int16_t>(GB + 700 + 2000);
  const auto placeButton = [](QWidget* button, std::int16_t top, std::int16_t buttonLeft,
                              std::int16_t height, const char* caption) {
    SetTop(button, top);
    SetLeft(button, buttonLeft);
    SetWidth(button, 2000);
    SetHeight(button, height);
    SetCaption(button, QString::fromUtf8(caption));
  };
  placeButton(ABCDtoABG_BTN, 4700, left, 800, "Equation to Cross Points &E");
  placeButton(ABGtoABCD_BTN, 4700, secondLeft, 800, "Cross Points to Equation &P");
  placeButton(exit_BTN, 1550, left, 400, "Exit &X");
  placeButton(CLS_BTN, 1550, secondLeft, 400, "Picture Clear &C  ");

  for (int i = 0; i < 3; ++i) {
    SetTop(color_HSB[i], static_cast<std::int16_t>(500 + 350 * i));
    SetLeft(color_HSB[i], left);
    SetWidth(color_HSB[i], 4000);
    SetHeight(color_HSB[i], 350);
    SetMin(color_HSB[i], 0);
    SetMax(color_HSB[i], 255);
    SetValue(color_HSB[i], 255);
  }

  RGB_LineColor = kYellow;

  SetBackColor(Title_LBL, RGB_LineColor);
  SetCaption(Title_LBL, QStringLiteral("%1 %2").arg(QLatin1String(kProgramName),
                                                    QLatin1String(TARVELO_VERSION)));
  NameTitle();
  SetTop(Title_LBL, 0);
  SetLeft(Title_LBL, left);
  SetWidth(Title_LBL, 4000);
  SetHeight(Title_LBL, 500);

  for (QScrollBar* bar : ABG_HSB) {
    SetMin(bar, 0);
    SetMax(bar, 200);
  }

  ScBAR_rock = false;

  Area_Width = 1;
}

void Form1::Put_EqBox(std::int16_t left) {
  SetTop(Co, static_cast<std::int16_t>(GB + 200));
  SetLeft(Co, left);
  SetWidth(Co, 1500);
  SetHeight(Co, 500);
  SetFontSize(Co, 21);
}

void Form1::Put_ABG_TXT(std::int16_t top) {
  SetFontSize(Co, 21);
  SetTop(Co, static_cast<std::int16_t>(top + 200));
  SetLeft(Co, static_cast<std::int16_t>(GB + 700));
  SetWidth(Co, 3000);
  SetHeight(Co, 500);
}

void Form1::Put_CHK(std::int16_t top) {
  SetTop(Co, top);
  SetLeft(Co, static_cast<std::int16_t>(GB + 4000));
  SetWidth(Co, 1000);
  SetHeight(Co, 400);
  SetCaption(Co, QString::fromLatin1(kExpCaption));
  SetValue(Co, 0);
}

void Form1::Put_HSB(std::int16_t top) {
  SetTop(Co, top);
  SetLeft(Co, static_cast<std::int16_t>(GB + 700));
  SetWidth(Co, 3000);
  SetHeight(Co, 300);
  SetMin(Co, 1);
  SetMax(Co, 200);
  SetValue(Co, 100);
}

double Form1::ABC_HSB_Value() const {
  return CoefficientSliderValue(Value(Co), Min(Co), Max(Co), Value(CHKobj));
}

double Form1::ABG_HSB_Value() const {
  return CrossPointSliderValue(Area_Width, Value(Co), Min(Co), Max(Co), Value(CHKobj));
}

// A value slider's change: the slider and its check box become the current pair, and the
// slider's value is written into its entry text. The caller then recomputes.
void Form1::TakeSliderValue(QScrollBar* slider, QCheckBox* check, QLineEdit* entry,
                            double (Form1::*value)() const) {
  Co = slider;
  CHKobj = check;
  SetText(entry, WriteNumber((this->*value)()));
}

void Form1::ABC_HSB_Change(int Index) {
  if (ScBAR_rock) return;
  TakeSliderValue(ABC_HSB[Index], ABC_CHK[Index], ABC_TXT[Index], &Form1::ABC_HSB_Value);
  Calc_ABCtoABG();
}

void Form1::D_HSB_Change() {
  if (ScBAR_rock) return;
  TakeSliderValue(D_HSB, D_CHK, D_TXT, &Form1::ABC_HSB_Value);
  Calc_ABCtoABG();
}

void Form1::ABG_HSB_Change(int Index) {
  if (ScBAR_rock) return;
  TakeSliderValue(ABG_HSB[Index], ABG_CHK[Index], ABG_TXT[Index], &Form1::ABG_HSB_Value);
  ABCtoABG_bool = false;
  Calc_Plane();
}

void Form1::Area_VSB_Change() {
  if (ScBAR_rock) return;
  Area_Width = ScaleSliderWidth(Value(Area_VSB), Min(Area_VSB), Max(Area_VSB));
  SetText(MaxArea_TXT, WriteNumber(Area_Width));  // runs MaxArea_TXT_Change
  ABCDtoABG_BTN_Click();
}

void Form1::MaxArea_TXT_Change() {
  const TypedScale typed = ReadTypedScale(ModelText(MaxArea_TXT));
  Area_Width = typed.areaWidth;
  if (typed.putBackOne) SetText(MaxArea_TXT, WriteNumber(Area_Width));
}

void Form1::color_HSB_Change(int) {
  RGB_LineColor = Rgb(Value(color_HSB[0]), Value(color_HSB[1]), Value(color_HSB[2]));
  SetBackColor(Title_LBL, RGB_LineColor);
  NameTitle();
}

// The banner's accessible name says what it shows: its caption and the line colour.
void Form1::NameTitle() {
  Title_LBL->setAccessibleName(Title_LBL->text() + QStringLiteral(", line colour ") +
                               FromModel(DescribeColour(RGB_LineColor)));
}

void Form1::ABCDtoABG_BTN_Click() {
  ABCtoABG_bool = true;
  Calc_Plane();
}

void Form1::ABGtoABCD_BTN_Click() {
  ABCtoABG_bool = false;
  Calc_Plane();
}

void Form1::CLS_BTN_Click() {
  Picture1->Clear();
  trianglesSinceClear_ = 0;
  Picture1->setAccessibleDescription(QString::fromLatin1(kEmptyPictureDescription));
}

void Form1::exit_BTN_Click() {
  close();
}

void Form1::Calc_ABCtoABG() {
  ABCtoABG_bool = true;
  Calc_Plane();
}

void Form1::Calc_Plane() {
  const auto& sources = ABCtoABG_bool ? ABC_TXT : ABG_TXT;
  const auto& targets = ABCtoABG_bool ? ABG_TXT : ABC_TXT;
  const RecomputeResult result = Recompute(
      {ModelText(sources[0]), ModelText(sources[1]), ModelText(sources[2])}, ModelText(D_TXT));
  switch (result.outcome) {
    case RecomputeOutcome::kWritten:
      for (std::size_t j = 0; j < 3; ++j) SetText(targets[j], result.targets[j]);
      break;
    case RecomputeOutcome::kZeroProduct:
      ShowMessage(kZeroProductMessage);
      break;
    case RecomputeOutcome::kOutOfRange:
      ShowMessage(kOutOfRangeMessage);
      break;
  }
  Draw_Plane();
}

// The message is modal. A mouse button held on a scroll bar's arrow or trough would go on
// stepping it behind the box, since the release never reaches the bar: the press ends here.
void Form1::ShowMessage(std::string_view message) {
  for (QScrollBar* bar : {Area_VSB, D_HSB}) EndPress(bar);
  for (const auto* bars : {&ABC_HSB, &ABG_HSB, &color_HSB}) {
    for (QScrollBar* bar : *bars) EndPress(bar);
  }
  messageBox_(FromModel(message));
}

void Form1::Draw_Plane() {
  Get_ABG();
  const SceneDrawn drawn = DrawScene(*Picture1, Projection{xTheta, yTheta, zTheta, GB},
                                     {Alpha, Beta, Gamma}, Area_Width, RGB_LineColor);
  ++trianglesSinceClear_;
  // Tells a screen reader too: the toolkit raises the description's change event.
  Picture1->setAccessibleDescription(FromModel(DescribeScene(drawn, trianglesSinceClear_)));
}

void Form1::Get_ABG() {
  Alpha = ReadNumber(ModelText(ABG_TXT[0]));
  Beta = ReadNumber(ModelText(ABG_TXT[1]));
  Gamma = ReadNumber(ModelText(ABG_TXT[2]));
}

// The outer size includes the frame, which the desktop adds around the client area; the
// client area is fitted once the frame is known.
void Form1::SetOuterSize(int widthTwips, int heightTwips) {
  outerTwips_ = QSize(widthTwips, heightTwips);
  FitClientToOuterSize();
}

void Form1::FitClientToOuterSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  frameApplied_ = frame;
  resize(TwipsToPixels(outerTwips_.width()) - frame.width(),
         TwipsToPixels(outerTwips_.height()) - frame.height());
}

bool Form1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame != frameApplied_ && !isMaximized() && !isFullScreen()) FitClientToOuterSize();
  }
  return handled;
}

}  // namespace tarvelo
