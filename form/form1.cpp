#include "form/form1.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "model/number_text.h"
#include "model/recompute.h"
#include "model/slider_mapping.h"
#include "view/scene_description.h"

namespace tarvelo::form {
namespace {

constexpr char kExpCaption[] = "Exp 1/t";

constexpr std::array<const char*, 3> kAxisLetter = {"x", "y", "z"};
constexpr std::array<const char*, 3> kCoefficientName = {"a", "b", "c"};
constexpr std::array<const char*, 3> kCrossPointName = {"alpha", "beta", "gamma"};
constexpr std::array<const char*, 3> kCrossPointLetter = {"\u03b1", "\u03b2", "\u03b3"};  // α β γ
constexpr std::array<const char*, 3> kColourName = {"red", "green", "blue"};

std::string Member(const char* name, int index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

// A fault of the program, not of the user: say which and stop.
[[noreturn]] void Fault(const Control& control, const char* what) {
  std::fprintf(stderr, "tarvelo: %s on %s\n", what, control.name.c_str());
  std::abort();
}

// The picture as the scene draws into it, counting the lines.
class CountedLines : public LineSurface {
 public:
  CountedLines(PixelBuffer& picture, std::uint64_t& count) : picture_(picture), count_(count) {}
  void Line(float x1, float y1, float x2, float y2, Colour colour) override {
    picture_.Line(x1, y1, x2, y2, colour);
    ++count_;
  }
  void Clear() override { picture_.Clear(); }

 private:
  PixelBuffer& picture_;
  std::uint64_t& count_;
};

bool IsScrollBar(Kind kind) {
  return kind == Kind::kHScrollBar || kind == Kind::kVScrollBar;
}

// The letter after "&" in a caption, upper case; 0 if there is none.
char AccessKeyOf(std::string_view caption) {
  const std::size_t amp = caption.find('&');
  if (amp == std::string_view::npos || amp + 1 >= caption.size()) return 0;
  const char c = caption[amp + 1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

Form1::Form1(double devicePixelRatio, HandlerTrace trace, PixelOrder order)
    : picture_(kDrawingAreaSide, kDarkGrey, devicePixelRatio, order), trace_(std::move(trace)) {
  // The stored description: kinds, names, a few looks and the focus order. Places, sizes,
  // ranges and captions come from the Load handler. Stored texts and captions never show.
  const auto make = [this](Id id, Kind kind, std::string name, std::string accessibleName,
                           int tabIndex) {
    Control& c = controls_[id];
    c.kind = kind;
    c.name = std::move(name);
    c.accessibleName = std::move(accessibleName);
    c.tabIndex = tabIndex;
    return &c;
  };
  Control* picture = make(kPicture1, Kind::kPictureBox, "Picture1",
                          "Drawing of the axes and the plane's cross-point triangle", 20);
  picture->backColor = kDarkGrey;
  picture->hasBackColor = true;
  picture->accessibleDescription = kEmptyPictureDescription;
  picture->place.left = 240;
  picture->place.top = 120;
  make(kArea_VSB, Kind::kVScrollBar, "Area_VSB", "View scale slider", 12)->groupName = "scale";
  make(kMaxArea_TXT, Kind::kTextBox, "MaxArea_TXT", "View scale", 13)->text = "10";
  Control* title = make(kTitle_LBL, Kind::kLabel, "Title_LBL", kProgramName, 21);
  title->caption = kProgramName;
  title->centred = true;
  for (int i = 0; i < 3; ++i) {
    make(color_HSB(i), Kind::kHScrollBar, Member("color_HSB", i),
         std::string("Line colour ") + kColourName[i], 22 + i)
        ->groupName = kColourName[i];
  }
  // A control that shows its caption has no name of its own: the caption is its name, so that
  // what a screen reader says is what the eye reads. The description tells what it does.
  make(kExit_BTN, Kind::kButton, "exit_BTN", "", 14)->accessibleDescription = "Ends the program";
  make(kCLS_BTN, Kind::kButton, "CLS_BTN", "", 15)->accessibleDescription = "Empties the drawing";
  constexpr std::array<int, 3> kCrossCheckTab = {30, 25, 26};
  for (int i = 0; i < 3; ++i) {
    const std::string name = kCrossPointName[i];
    make(ABG_HSB(i), Kind::kHScrollBar, Member("ABG_HSB", i), "Cross point " + name + " slider",
         5 + 2 * i)
        ->groupName = name + " " + kCrossPointLetter[i];
    Control* box = make(ABG_TXT(i), Kind::kTextBox, Member("ABG_TXT", i),
                        "Cross point " + name + ", on the " + kAxisLetter[i] + " axis", 6 + 2 * i);
    box->text = name;
    box->centred = true;
    make(ABG_CHK(i), Kind::kCheckBox, Member("ABG_CHK", i),
         "Cross point " + name + " slider as reciprocal, Exp 1/t", kCrossCheckTab[i]);
  }
  make(kABCDtoABG_BTN, Kind::kButton, "ABCDtoABG_BTN", "", 4)->accessibleDescription =
      "Converts the equation to the cross points and draws";
  make(kABGtoABCD_BTN, Kind::kButton, "ABGtoABCD_BTN", "", 11)->accessibleDescription =
      "Converts the cross points to the equation and draws";
  for (int i = 0; i < 3; ++i) {
    const std::string name = kCoefficientName[i];
    make(ABC_HSB(i), Kind::kHScrollBar, Member("ABC_HSB", i), "Coefficient " + name + " slider",
         32 + i)
        ->groupName = name;
    make(ABC_CHK(i), Kind::kCheckBox, Member("ABC_CHK", i),
         "Coefficient " + name + " slider as reciprocal, Exp 1/t", 27 + i);
  }
  make(kD_HSB, Kind::kHScrollBar, "D_HSB", "Constant term d slider", 35)->groupName = "d";
  make(kD_CHK, Kind::kCheckBox, "D_CHK", "Constant term d slider as reciprocal, Exp 1/t", 31);
  for (int i = 0; i < 3; ++i) {
    const std::string name = kCoefficientName[i];
    Control* box = make(ABC_TXT(i), Kind::kTextBox, Member("ABC_TXT", i),
                        "Coefficient " + name + ", of " + kAxisLetter[i], i);
    box->text = name;
    box->centred = true;
    Control* label = make(Label(i), Kind::kLabel, Member("Label", i), "", 16 + i);
    label->caption = std::string(kAxisLetter[i]) + "+";
    label->accessibleDescription = std::string(kAxisLetter[i]) + " plus";
    label->tabIndex = -1;  // labels take no focus
  }
  Control* d = make(kD_TXT, Kind::kTextBox, "D_TXT", "Constant term d", 3);
  d->text = "d";
  d->centred = true;
  Control* last = make(kLastLabel, Kind::kLabel, "LastLabel", "", -1);
  last->caption = "=0";
  last->accessibleDescription = "equals zero";
  title->tabIndex = -1;

  Form_Load();
  Traced("Form_Load");
  SayPositions();
}

void Form1::SetDevicePixelRatio(double ratio) {
  picture_.SetDevicePixelRatio(ratio);
  changed_[kPicture1] |= kChangedPicture;
}

void Form1::Traced(std::string_view handler, int index) const {
  if (!trace_) return;
  if (index < 0) return trace_(handler, *this);
  trace_(std::string(handler) + "(" + std::to_string(index) + ")", *this);
}

std::array<Id, kControlCount> Form1::StackingOrder() {
  // The order of the description, except that where an equation label runs under the next
  // entry box the box is in front, and a cross-point slider stays in front of the top of its
  // entry box.
  std::array<Id, kControlCount> order{};
  std::size_t n = 0;
  const auto raised = [](int id) {
    return (id >= kABC_TXT0 && id < kABC_TXT0 + 3) || id == kD_TXT ||
           (id >= kABG_HSB0 && id < kABG_HSB0 + 3);
  };
  for (int id = 0; id < kControlCount; ++id) {
    if (!raised(id)) order[n++] = Id(id);
  }
  for (Id id : {ABC_TXT(0), ABC_TXT(1), ABC_TXT(2), kD_TXT, ABG_HSB(0), ABG_HSB(1), ABG_HSB(2)}) {
    order[n++] = id;
  }
  return order;
}

Twips Form1::ShownPart(Id id) const {
  const Twips& place = controls_[id].place;
  int left = place.left, top = place.top;
  int right = place.left + place.width, bottom = place.top + place.height;
  const std::array<Id, kControlCount> order = StackingOrder();
  const auto behind = std::find(order.begin(), order.end(), id);
  for (auto front = behind + 1; front < order.end(); ++front) {
    const Twips& f = controls_[*front].place;
    const int fLeft = f.left, fTop = f.top, fRight = f.left + f.width, fBottom = f.top + f.height;
    if (fRight <= left || fLeft >= right || fBottom <= top || fTop >= bottom) continue;
    if (fLeft <= left && fRight >= right) {  // across the whole width
      if (fTop <= top) {
        top = fBottom;
      } else if (fBottom >= bottom) {
        bottom = fTop;
      }
    } else if (fTop <= top && fBottom >= bottom) {  // across the whole height
      if (fLeft <= left) {
        left = fRight;
      } else if (fRight >= right) {
        right = fLeft;
      }
    }
  }
  const auto twips = [](int v) { return static_cast<std::int16_t>(v); };
  return {twips(left), twips(top), twips(std::max(0, right - left)),
          twips(std::max(0, bottom - top))};
}

unsigned Form1::TakeChanged(Id id) {
  const unsigned changed = changed_[id];
  changed_[id] = 0;
  return changed;
}

// ---- Properties by name ----------------------------------------------------------------

Control& Form1::Edit(Id id, unsigned changed) {
  changed_[id] |= changed;
  return controls_[id];
}

void Form1::SetPlace(Id id, Edge edge, std::int16_t twips) {
  Control& c = Edit(id, kChangedPlace);
  switch (edge) {
    case Edge::kLeft:
      c.place.left = twips;
      break;
    case Edge::kTop:
      c.place.top = twips;
      break;
    case Edge::kWidth:
      c.place.width = twips;
      break;
    case Edge::kHeight:
      c.place.height = twips;
      break;
  }
}

void Form1::SetFontSize(Id id, std::int16_t points) {
  Control& c = Edit(id, kChangedFont);
  if (c.kind != Kind::kTextBox && c.kind != Kind::kLabel) Fault(c, "FontSize");
  c.fontSize = points;
}

void Form1::SetCaption(Id id, std::string_view caption) {
  Control& c = Edit(id, kChangedCaption);
  if (c.kind != Kind::kLabel && c.kind != Kind::kButton && c.kind != Kind::kCheckBox) {
    Fault(c, "Caption");
  }
  c.caption = caption;
  if (c.kind == Kind::kButton) c.accessKey = AccessKeyOf(caption);
}

void Form1::SetText(Id id, std::string_view text) {
  Control& c = Edit(id, kChangedText);
  if (c.kind != Kind::kTextBox) Fault(c, "Text");
  c.text = text;
  c.textSelected = false;
  RaiseChange(id);
}

void Form1::SetMin(Id id, std::int16_t min) {
  Control& c = Edit(id, kChangedValue);
  if (!IsScrollBar(c.kind)) Fault(c, "Min");
  c.min = min;
  if (c.max < min) c.max = min;
  if (c.value < min) {
    c.value = min;
    RaiseChange(id);
  }
}

void Form1::SetMax(Id id, std::int16_t max) {
  Control& c = Edit(id, kChangedValue);
  if (!IsScrollBar(c.kind)) Fault(c, "Max");
  c.max = max;
  if (c.min > max) c.min = max;
  if (c.value > max) {
    c.value = max;
    RaiseChange(id);
  }
}

void Form1::SetValue(Id id, std::int16_t value) {
  Control& c = Edit(id, kChangedValue);
  if (c.kind == Kind::kCheckBox) {
    c.value = value == 1 ? 1 : 0;
    return;
  }
  if (!IsScrollBar(c.kind)) Fault(c, "Value");
  const std::int16_t clamped = std::clamp(value, c.min, c.max);
  if (clamped == c.value) return;
  c.value = clamped;
  RaiseChange(id);
}

void Form1::SetBackColor(Id id, Colour colour) {
  Control& c = Edit(id, kChangedBackColor);
  c.backColor = colour;
  c.hasBackColor = true;
}

void Form1::SetAccessible(Id id, std::string_view name, std::string_view description) {
  Control& c = Edit(id, kChangedAccessible);
  c.accessibleName = name;
  c.accessibleDescription = description;
}

std::string_view Form1::Text(Id id) const {
  const Control& c = controls_[id];
  if (c.kind != Kind::kTextBox) Fault(c, "reading Text");
  return c.text;
}

std::int16_t Form1::Value(Id id) const {
  const Control& c = controls_[id];
  if (!IsScrollBar(c.kind) && c.kind != Kind::kCheckBox) Fault(c, "reading Value");
  return c.value;
}

std::int16_t Form1::Min(Id id) const {
  const Control& c = controls_[id];
  if (!IsScrollBar(c.kind)) Fault(c, "reading Min");
  return c.min;
}

std::int16_t Form1::Max(Id id) const {
  const Control& c = controls_[id];
  if (!IsScrollBar(c.kind)) Fault(c, "reading Max");
  return c.max;
}

// ---- Events ------------------------------------------------------------------------------

void Form1::RaiseChange(Id id) {
  if (id >= kABC_HSB0 && id < kABC_HSB0 + 3) {
    ABC_HSB_Change(id - kABC_HSB0);
    return Traced("ABC_HSB_Change", id - kABC_HSB0);
  }
  if (id >= kABG_HSB0 && id < kABG_HSB0 + 3) {
    ABG_HSB_Change(id - kABG_HSB0);
    return Traced("ABG_HSB_Change", id - kABG_HSB0);
  }
  if (id >= kColor_HSB0 && id < kColor_HSB0 + 3) {
    color_HSB_Change(id - kColor_HSB0);
    return Traced("color_HSB_Change", id - kColor_HSB0);
  }
  switch (id) {
    case kD_HSB:
      D_HSB_Change();
      return Traced("D_HSB_Change");
    case kArea_VSB:
      Area_VSB_Change();
      return Traced("Area_VSB_Change");
    case kMaxArea_TXT:
      MaxArea_TXT_Change();
      return Traced("MaxArea_TXT_Change");
    default:
      return;  // no other control's change has a handler
  }
}

void Form1::RaiseClick(Id id) {
  switch (id) {
    case kABCDtoABG_BTN:
      ABCDtoABG_BTN_Click();
      return Traced("ABCDtoABG_BTN_Click");
    case kABGtoABCD_BTN:
      ABGtoABCD_BTN_Click();
      return Traced("ABGtoABCD_BTN_Click");
    case kCLS_BTN:
      CLS_BTN_Click();
      return Traced("CLS_BTN_Click");
    case kExit_BTN:
      exit_BTN_Click();
      return Traced("exit_BTN_Click");
    default:
      Fault(controls_[id], "Click");
  }
}

void Form1::UserTypes(Id textBox, std::string_view text) {
  if (Busy()) return;
  Control& c = controls_[textBox];
  if (c.kind != Kind::kTextBox) Fault(c, "typing");
  if (c.text == text) return;
  c.text = text;
  c.textSelected = false;  // the user's edit: what stays selected is the face's
  RaiseChange(textBox);
  SayPositions();  // a typed scale moves what the cross-point sliders stand for
}

void Form1::UserScrolls(Id scrollBar, int value) {
  if (Busy()) return;
  const Control& c = controls_[scrollBar];
  if (!IsScrollBar(c.kind)) Fault(c, "scrolling");
  const auto clamped = static_cast<std::int16_t>(std::clamp<int>(value, c.min, c.max));
  if (clamped == c.value) return;
  SetValue(scrollBar, clamped);
  SayPositions();
}

void Form1::UserChecks(Id checkBox, bool ticked) {
  if (Busy()) return;
  const Control& c = controls_[checkBox];
  if (c.kind != Kind::kCheckBox) Fault(c, "ticking");
  SetValue(checkBox, ticked ? 1 : 0);  // the check boxes have no handler
  SayPositions();                      // but the slider beside it now stands for another value
}

void Form1::UserClicks(Id button) {
  if (Busy()) return;
  if (controls_[button].kind != Kind::kButton) Fault(controls_[button], "clicking");
  RaiseClick(button);
}

bool Form1::UserPressesAccessKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (int id = 0; id < kControlCount; ++id) {
    const Control& c = controls_[id];
    if (c.kind == Kind::kButton && c.accessKey != 0 && c.accessKey == letter) {
      UserClicks(Id(id));
      return true;
    }
  }
  return false;
}

void Form1::UserCloses() {
  unloaded_ = true;
}

void Form1::MessageClosed() {
  if (message_.empty()) return;
  message_.clear();
  if (unloaded_) return;  // the window closed behind its message: nothing more is drawn
  Draw_Plane();           // the redraw that ends the refused recompute
}

// ---- Start-up ----------------------------------------------------------------------------

// Sizes the window, places, ranges and captions every control and sets the start-up texts.
// The change events that this raises run nested; the value sliders and the scale slider find
// the lock set and return at once. Nothing is drawn.
void Form1::Form_Load() {
  const Projection standard = Projection::Standard();
  xTheta = standard.xTheta;
  yTheta = standard.yTheta;
  zTheta = standard.zTheta;

  outer_.height = 8500;
  outer_.width = 12000;
  caption_ = kProgramName;

  GB = kDrawingAreaSide;
  SetPlace(kPicture1, Edge::kWidth, GB);
  SetPlace(kPicture1, Edge::kHeight, GB);

  const std::int16_t crossRowBase = 2300;
  const std::int16_t coefficientRowBase = 5500;
  const std::int16_t columnBase = 0;
  const std::int16_t crossRowStep = 800;
  const std::int16_t coefficientRowStep = 400;
  const std::int16_t columnStep = 2500;

  ScBAR_rock = true;

  std::int16_t coefficientTop = coefficientRowBase;
  for (int i = 0; i < 3; ++i) {
    const auto crossTop = static_cast<std::int16_t>(crossRowBase + crossRowStep * i);
    coefficientTop = static_cast<std::int16_t>(coefficientRowBase + coefficientRowStep * i);
    const auto column = static_cast<std::int16_t>(columnBase + columnStep * i);

    Co = ABC_HSB(i);
    Put_HSB(coefficientTop);
    Co = ABC_TXT(i);
    Put_EqBox(column);
    SetText(Co, "1");
    Co = Label(i);
    Put_EqBox(static_cast<std::int16_t>(column + 1500));
    Co = ABC_CHK(i);
    Put_CHK(coefficientTop);
    Co = ABG_HSB(i);
    Put_HSB(crossTop);
    Co = ABG_TXT(i);
    Put_ABG_TXT(crossTop);
    SetText(Co, "-1");
    Co = ABG_CHK(i);
    Put_CHK(crossTop);
  }
  const auto dColumn = static_cast<std::int16_t>(columnBase + 3 * columnStep);
  Co = kD_TXT;
  Put_EqBox(dColumn);
  SetText(Co, "1");
  Co = kLastLabel;
  Put_EqBox(static_cast<std::int16_t>(dColumn + 1500));
  const auto dTop = static_cast<std::int16_t>(coefficientTop + coefficientRowStep);
  Co = kD_HSB;
  Put_HSB(dTop);
  Co = kD_CHK;
  Put_CHK(dTop);

  SetPlace(kArea_VSB, Edge::kTop, 100);
  SetPlace(kArea_VSB, Edge::kLeft, static_cast<std::int16_t>(GB + 300));
  SetPlace(kArea_VSB, Edge::kWidth, 300);
  SetPlace(kArea_VSB, Edge::kHeight, GB);
  SetMin(kArea_VSB, 1);
  SetMax(kArea_VSB, 100);
  SetValue(kArea_VSB, 50);

  SetPlace(kMaxArea_TXT, Edge::kTop, 2000);
  SetPlace(kMaxArea_TXT, Edge::kLeft, static_cast<std::int16_t>(GB + 700));
  SetPlace(kMaxArea_TXT, Edge::kWidth, 1000);
  SetPlace(kMaxArea_TXT, Edge::kHeight, 250);
  SetFontSize(kMaxArea_TXT, 14);
  SetText(kMaxArea_TXT, WriteNumber(1));

  const auto left = static_cast<std::int16_t>(GB + 700);
  const auto secondLeft = static_cast<std::int16_t>(GB + 700 + 2000);
  const auto placeButton = [this](Id button, std::int16_t top, std::int16_t buttonLeft,
                                  std::int16_t height, const char* caption) {
    SetPlace(button, Edge::kTop, top);
    SetPlace(button, Edge::kLeft, buttonLeft);
    SetPlace(button, Edge::kWidth, 2000);
    SetPlace(button, Edge::kHeight, height);
    SetCaption(button, caption);
  };
  placeButton(kABCDtoABG_BTN, 4700, left, 800, "Equation to Cross Points &E");
  placeButton(kABGtoABCD_BTN, 4700, secondLeft, 800, "Cross Points to Equation &P");
  placeButton(kExit_BTN, 1550, left, 400, "Exit &X");
  placeButton(kCLS_BTN, 1550, secondLeft, 400, "Picture Clear &C  ");

  for (int i = 0; i < 3; ++i) {
    SetPlace(color_HSB(i), Edge::kTop, static_cast<std::int16_t>(500 + 350 * i));
    SetPlace(color_HSB(i), Edge::kLeft, left);
    SetPlace(color_HSB(i), Edge::kWidth, 4000);
    SetPlace(color_HSB(i), Edge::kHeight, 350);
    SetMin(color_HSB(i), 0);
    SetMax(color_HSB(i), 255);
    SetValue(color_HSB(i), 255);
  }

  RGB_LineColor = kYellow;

  SetBackColor(kTitle_LBL, RGB_LineColor);
  SetCaption(kTitle_LBL, std::string(kProgramName) + " " + TARVELO_VERSION);
  NameTitle();
  SetPlace(kTitle_LBL, Edge::kTop, 0);
  SetPlace(kTitle_LBL, Edge::kLeft, left);
  SetPlace(kTitle_LBL, Edge::kWidth, 4000);
  SetPlace(kTitle_LBL, Edge::kHeight, 500);

  for (int i = 0; i < 3; ++i) {
    SetMin(ABG_HSB(i), 0);
    SetMax(ABG_HSB(i), 200);
  }

  ScBAR_rock = false;

  Area_Width = 1;
}

void Form1::Put_EqBox(std::int16_t left) {
  SetPlace(Co, Edge::kTop, static_cast<std::int16_t>(GB + 200));
  SetPlace(Co, Edge::kLeft, left);
  SetPlace(Co, Edge::kWidth, 1500);
  SetPlace(Co, Edge::kHeight, 500);
  SetFontSize(Co, 21);
}

void Form1::Put_ABG_TXT(std::int16_t top) {
  SetFontSize(Co, 21);
  SetPlace(Co, Edge::kTop, static_cast<std::int16_t>(top + 200));
  SetPlace(Co, Edge::kLeft, static_cast<std::int16_t>(GB + 700));
  SetPlace(Co, Edge::kWidth, 3000);
  SetPlace(Co, Edge::kHeight, 500);
}

void Form1::Put_CHK(std::int16_t top) {
  SetPlace(Co, Edge::kTop, top);
  SetPlace(Co, Edge::kLeft, static_cast<std::int16_t>(GB + 4000));
  SetPlace(Co, Edge::kWidth, 1000);
  SetPlace(Co, Edge::kHeight, 400);
  SetCaption(Co, kExpCaption);
  SetValue(Co, 0);
}

void Form1::Put_HSB(std::int16_t top) {
  SetPlace(Co, Edge::kTop, top);
  SetPlace(Co, Edge::kLeft, static_cast<std::int16_t>(GB + 700));
  SetPlace(Co, Edge::kWidth, 3000);
  SetPlace(Co, Edge::kHeight, 300);
  SetMin(Co, 1);
  SetMax(Co, 200);
  SetValue(Co, 100);
}

// ---- Handlers ----------------------------------------------------------------------------

double Form1::ABC_HSB_Value() const {
  return CoefficientSliderValue(Value(Co), Min(Co), Max(Co), Value(CHKobj));
}

double Form1::ABG_HSB_Value() const {
  return CrossPointSliderValue(Area_Width, Value(Co), Min(Co), Max(Co), Value(CHKobj));
}

// A value slider's change: the slider and its check box become the current pair, and the
// slider's value is written into its entry text. The caller then recomputes.
void Form1::TakeSliderValue(Id slider, Id check, Id entry, double (Form1::*value)() const) {
  Co = slider;
  CHKobj = check;
  SetText(entry, WriteNumber((this->*value)()));
}

void Form1::ABC_HSB_Change(int Index) {
  if (ScBAR_rock) return;
  TakeSliderValue(ABC_HSB(Index), ABC_CHK(Index), ABC_TXT(Index), &Form1::ABC_HSB_Value);
  Calc_ABCtoABG();
}

void Form1::D_HSB_Change() {
  if (ScBAR_rock) return;
  TakeSliderValue(kD_HSB, kD_CHK, kD_TXT, &Form1::ABC_HSB_Value);
  Calc_ABCtoABG();
}

void Form1::ABG_HSB_Change(int Index) {
  if (ScBAR_rock) return;
  TakeSliderValue(ABG_HSB(Index), ABG_CHK(Index), ABG_TXT(Index), &Form1::ABG_HSB_Value);
  ABCtoABG_bool = false;
  Calc_Plane();
}

void Form1::Area_VSB_Change() {
  if (ScBAR_rock) return;
  Area_Width = ScaleSliderWidth(Value(kArea_VSB), Min(kArea_VSB), Max(kArea_VSB));
  SetText(kMaxArea_TXT, WriteNumber(Area_Width));  // runs MaxArea_TXT_Change
  ABCDtoABG_BTN_Click();
}

void Form1::MaxArea_TXT_Change() {
  const TypedScale typed = ReadTypedScale(Text(kMaxArea_TXT));
  Area_Width = typed.areaWidth;
  if (typed.putBackOne) {
    SetText(kMaxArea_TXT, WriteNumber(Area_Width));
    // The 1 put back stands selected: the next digit the user types replaces it.
    Edit(kMaxArea_TXT, kChangedText).textSelected = true;
  }
}

void Form1::color_HSB_Change(int) {
  RGB_LineColor = Rgb(Value(color_HSB(0)), Value(color_HSB(1)), Value(color_HSB(2)));
  SetBackColor(kTitle_LBL, RGB_LineColor);
  NameTitle();
}

// The banner's accessible name says what it shows: its caption and the line colour.
void Form1::NameTitle() {
  const Control& title = controls_[kTitle_LBL];
  SetAccessible(kTitle_LBL, title.caption + ", line colour " + DescribeColour(RGB_LineColor),
                title.accessibleDescription);
}

// What each scroll bar's position stands for, as a screen reader is to say it; a change
// counts as a change of the bar's accessible texts. The value sliders say the value that
// their position maps to, the one that a step writes into their entries, so it follows the
// check box and, for the cross points, the scale. A bar whose position, range, check box and
// scale are those it last spoke for keeps its text.
void Form1::SayPositions() {
  const auto say = [this](Id id, Id check, double scale, auto text) {
    const Control& c = controls_[id];
    const SaidFor now{c.value, c.min, c.max, check == kNone ? std::int16_t{0} : Value(check),
                      scale};
    SaidFor& before = saidFor_[id];
    if (before == now) return;
    before = now;
    std::string said = text(c);
    if (c.valueText != said) Edit(id, kChangedAccessible).valueText = std::move(said);
  };
  for (int i = 0; i < 3; ++i) {
    say(color_HSB(i), kNone, 0, [i](const Control& c) {
      return std::string(kColourName[i]) + " " + std::to_string(c.value);
    });
  }
  const auto coefficient = [&](Id slider, Id check) {
    say(slider, check, 0, [&](const Control& c) {
      return WriteNumber(CoefficientSliderValue(c.value, c.min, c.max, Value(check)));
    });
  };
  for (int i = 0; i < 3; ++i) {
    coefficient(ABC_HSB(i), ABC_CHK(i));
    say(ABG_HSB(i), ABG_CHK(i), Area_Width, [&](const Control& c) {
      return WriteNumber(
          CrossPointSliderValue(Area_Width, c.value, c.min, c.max, Value(ABG_CHK(i))));
    });
  }
  coefficient(kD_HSB, kD_CHK);
  say(kArea_VSB, kNone, 0,
      [](const Control& c) { return WriteNumber(ScaleSliderWidth(c.value, c.min, c.max)); });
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
  picture_.Clear();
  changed_[kPicture1] |= kChangedPicture;
  trianglesSinceClear_ = 0;
  SetAccessible(kPicture1, controls_[kPicture1].accessibleName, kEmptyPictureDescription);
}

void Form1::exit_BTN_Click() {
  unloaded_ = true;
}

void Form1::Calc_ABCtoABG() {
  ABCtoABG_bool = true;
  Calc_Plane();
}

// Ends with the redraw; a refused recompute asks for its message first, and the redraw comes
// when the message has been closed (MessageClosed). Every handler that recomputes does so as
// its last step, so nothing else waits behind the message.
void Form1::Calc_Plane() {
  const Id source = ABCtoABG_bool ? kABC_TXT0 : kABG_TXT0;
  const Id target = ABCtoABG_bool ? kABG_TXT0 : kABC_TXT0;
  const RecomputeResult result =
      Recompute({Text(source), Text(Id(source + 1)), Text(Id(source + 2))}, Text(kD_TXT));
  switch (result.outcome) {
    case RecomputeOutcome::kWritten:
      for (int j = 0; j < 3; ++j) SetText(Id(target + j), result.targets[j]);
      break;
    case RecomputeOutcome::kZeroProduct:
      message_ = kZeroProductMessage;
      return;
    case RecomputeOutcome::kOutOfRange:
      message_ = kOutOfRangeMessage;
      return;
  }
  Draw_Plane();
}

void Form1::Draw_Plane() {
  Get_ABG();
  CountedLines picture(picture_, linesDrawn_);
  const SceneDrawn drawn = DrawScene(picture, Projection{xTheta, yTheta, zTheta, GB},
                                     {Alpha, Beta, Gamma}, Area_Width, RGB_LineColor);
  changed_[kPicture1] |= kChangedPicture;
  ++trianglesSinceClear_;
  SetAccessible(kPicture1, controls_[kPicture1].accessibleName,
                DescribeScene(drawn, trianglesSinceClear_));
}

void Form1::Get_ABG() {
  Alpha = ReadNumber(Text(ABG_TXT(0)));
  Beta = ReadNumber(Text(ABG_TXT(1)));
  Gamma = ReadNumber(Text(ABG_TXT(2)));
}

}  // namespace tarvelo::form
