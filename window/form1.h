#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "view/projection.h"
#include "view/scene.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tarvelo {

class PictureBox;

// Shows the program's message; the window waits until it is closed.
using MessageBox = std::function<void(const QString& message)>;

// The modal message box: the message, one OK button, no icon.
void ShowModalMessage(QWidget* parent, const QString& message);

// The main window. Builds its controls, then lays them out and sets the start-up state in
// its Load handler; every action of the program starts in one of its handlers. The entry
// texts are the store of the plane: numbers are read from them whenever they are needed.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  // `messageBox` shows the program's message; by default a modal box over the window.
  explicit Form1(MessageBox messageBox = {}, QWidget* parent = nullptr);
  ~Form1() override;

  // The state, for those who watch the window (tests, accessibility, automation).
  bool Direction() const { return ABCtoABG_bool; }  // true: coefficients to cross points
  bool Locked() const { return ScBAR_rock; }
  double Scale() const { return Area_Width; }
  Colour LineColour() const { return RGB_LineColor; }
  std::int16_t DrawingAreaSide() const { return GB; }
  CrossPoints LastCrossPoints() const { return {Alpha, Beta, Gamma}; }
  const PictureBox& Picture() const { return *Picture1; }

  // The window's outer size in twips, frame included, as the Load handler set it.
  QSize OuterSizeTwips() const { return outerTwips_; }

 protected:
  bool event(QEvent* event) override;

 private:
  // Handlers.
  void Form_Load();
  void ABC_HSB_Change(int Index);
  void D_HSB_Change();
  void ABG_HSB_Change(int Index);
  void Area_VSB_Change();
  void MaxArea_TXT_Change();
  void color_HSB_Change(int Index);
  void ABCDtoABG_BTN_Click();
  void ABGtoABCD_BTN_Click();
  void CLS_BTN_Click();
  void exit_BTN_Click();

  // Recompute and redraw.
  void Calc_ABCtoABG();
  void Calc_Plane();
  void Draw_Plane();
  void Get_ABG();
  void ShowMessage(std::string_view message);
  void NameTitle();

  void TakeSliderValue(QScrollBar* slider, QCheckBox* check, QLineEdit* entry,
                       double (Form1::*value)() const);

  // Slider values of the slider in Co with the check box in CHKobj.
  double ABC_HSB_Value() const;
  double ABG_HSB_Value() const;

  // Placement of the control in Co.
  void Put_EqBox(std::int16_t left);
  void Put_ABG_TXT(std::int16_t top);
  void Put_CHK(std::int16_t top);
  void Put_HSB(std::int16_t top);

  void BuildControls();
  void ConnectHandlers();
  void SetTabOrder();
  void SetOuterSize(int widthTwips, int heightTwips);
  void FitClientToOuterSize();

  // Controls. Arrays are indexed 0, 1, 2 for x, y, z (a, b, c; alpha, beta, gamma) or, for
  // the colour bars, red, green, blue.
  PictureBox* Picture1 = nullptr;
  QScrollBar* Area_VSB = nullptr;
  QLineEdit* MaxArea_TXT = nullptr;
  QLabel* Title_LBL = nullptr;
  std::array<QScrollBar*, 3> color_HSB{};
  QPushButton* exit_BTN = nullptr;
  QPushButton* CLS_BTN = nullptr;
  std::array<QScrollBar*, 3> ABG_HSB{};
  std::array<QLineEdit*, 3> ABG_TXT{};
  std::array<QCheckBox*, 3> ABG_CHK{};
  QPushButton* ABCDtoABG_BTN = nullptr;
  QPushButton* ABGtoABCD_BTN = nullptr;
  std::array<QScrollBar*, 3> ABC_HSB{};
  std::array<QCheckBox*, 3> ABC_CHK{};
  QScrollBar* D_HSB = nullptr;
  QCheckBox* D_CHK = nullptr;
  std::array<QLineEdit*, 3> ABC_TXT{};
  std::array<QLabel*, 3> Label{};
  QLineEdit* D_TXT = nullptr;
  QLabel* LastLabel = nullptr;

  // State.
  QWidget* Co = nullptr;        // the control being placed, or the slider being handled
  QCheckBox* CHKobj = nullptr;  // the "Exp 1/t" check box of the slider in Co
  bool ABCtoABG_bool = false;   // recompute direction: true for coefficients to cross points
  Colour RGB_LineColor = 0;     // colour of the triangle
  double Area_Width = 0;        // view scale
  bool ScBAR_rock = false;      // set while the layout fires change events
  double Alpha = 0, Beta = 0, Gamma = 0;      // cross points as the last redraw read them
  double xTheta = 0, yTheta = 0, zTheta = 0;  // screen directions of the axes
  std::int16_t GB = 0;                        // side of the drawing area, twips
  std::uint64_t trianglesSinceClear_ = 0;     // redraws since the picture was last emptied

  MessageBox messageBox_;
  QSize outerTwips_;
  QSize frameApplied_;  // frame size (outer minus client) the client size was fitted to
};

}  // namespace tarvelo
