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

constexpr std::array<const char*, 3> kColourName = {"red", "green", "blue"};

// The stored description of the controls, a row a control in the order of their ids: kind,
// role, name, accessible name and description, place in the focus order, and the stored
// text, caption and alignment. Tab skips the labels: they take no focus, whatever their place.
// Places, sizes, ranges and the captions that show come from the Load handler; stored texts and
// captions never show.
//
// A control that shows its caption has no accessible name of its own: the caption is its name,
// so that what a screen reader says is what the eye reads. The description tells what it does.
struct ControlRow {
  Id id;
  Kind kind;
  Role role;
  const char* name;
  const char* accessibleName;
  const char* accessibleDescription;
  int tabIndex;
  const char* text = "";
  const char* caption = "";
  bool centred = false;
};

// clang-format off
constexpr ControlRow kControlTable[] = {
  {kPicture1, Kind::kPictureBox, Role::kImage, "Picture1",
   "Drawing of the axes and the plane's cross-point triangle", kEmptyPictureDescription, 20},
  {kArea_VSB, Kind::kVScrollBar, Role::kSlider, "Area_VSB", "View scale slider", "", 12},
  {kMaxArea_TXT, Kind::kTextBox, Role::kEntry, "MaxArea_TXT", "View scale", "", 13, "10"},
  {kTitle_LBL, Kind::kLabel, Role::kHeading, "Title_LBL", kProgramName, "", 21, "",
   kProgramName, true},
  {color_HSB(0), Kind::kHScrollBar, Role::kSlider, "color_HSB(0)", "Line colour red", "", 22},
  {color_HSB(1), Kind::kHScrollBar, Role::kSlider, "color_HSB(1)", "Line colour green", "", 23},
  {color_HSB(2), Kind::kHScrollBar, Role::kSlider, "color_HSB(2)", "Line colour blue", "", 24},
  {kExit_BTN, Kind::kButton, Role::kButton, "exit_BTN", "", "Ends the program", 14},
  {kCLS_BTN, Kind::kButton, Role::kButton, "CLS_BTN", "", "Empties the drawing", 15},
  {ABG_HSB(0), Kind::kHScrollBar, Role::kSlider, "ABG_HSB(0)", "Cross point alpha slider", "", 5},
  {ABG_HSB(1), Kind::kHScrollBar, Role::kSlider, "ABG_HSB(1)", "Cross point beta slider", "", 7},
  {ABG_HSB(2), Kind::kHScrollBar, Role::kSlider, "ABG_HSB(2)", "Cross point gamma slider", "", 9},
  {ABG_TXT(0), Kind::kTextBox, Role::kEntry, "ABG_TXT(0)", "Cross point alpha, on the x axis", "",
   6, "alpha", "", true},
  {ABG_TXT(1), Kind::kTextBox, Role::kEntry, "ABG_TXT(1)", "Cross point beta, on the y axis", "",
   8, "beta", "", true},
  {ABG_TXT(2), Kind::kTextBox, Role::kEntry, "ABG_TXT(2)", "Cross point gamma, on the z axis", "",
   10, "gamma", "", true},
  {ABG_CHK(0), Kind::kCheckBox, Role::kCheckBox, "ABG_CHK(0)",
   "Cross point alpha slider as reciprocal, Exp 1/t", "", 30},
  {ABG_CHK(1), Kind::kCheckBox, Role::kCheckBox, "ABG_CHK(1)",
   "Cross point beta slider as reciprocal, Exp 1/t", "", 25},
  {ABG_CHK(2), Kind::kCheckBox, Role::kCheckBox, "ABG_CHK(2)",
   "Cross point gamma slider as reciprocal, Exp 1/t", "", 26},
  {kABCDtoABG_BTN, Kind::kButton, Role::kButton, "ABCDtoABG_BTN", "",
   "Converts the equation to the cross points and draws", 4},
  {kABGtoABCD_BTN, Kind::kButton, Role::kButton, "ABGtoABCD_BTN", "",
   "Converts the cross points to the equation and draws", 11},
  {ABC_HSB(0), Kind::kHScrollBar, Role::kSlider, "ABC_HSB(0)", "Coefficient a slider", "", 32},
  {ABC_HSB(1), Kind::kHScrollBar, Role::kSlider, "ABC_HSB(1)", "Coefficient b slider", "", 33},
  {ABC_HSB(2), Kind::kHScrollBar, Role::kSlider, "ABC_HSB(2)", "Coefficient c slider", "", 34},
  {ABC_CHK(0), Kind::kCheckBox, Role::kCheckBox, "ABC_CHK(0)",
   "Coefficient a slider as reciprocal, Exp 1/t", "", 27},
  {ABC_CHK(1), Kind::kCheckBox, Role::kCheckBox, "ABC_CHK(1)",
   "Coefficient b slider as reciprocal, Exp 1/t", "", 28},
  {ABC_CHK(2), Kind::kCheckBox, Role::kCheckBox, "ABC_CHK(2)",
   "Coefficient c slider as reciprocal, Exp 1/t", "", 29},
  {kD_HSB, Kind::kHScrollBar, Role::kSlider, "D_HSB", "Constant term d slider", "", 35},
  {kD_CHK, Kind::kCheckBox, Role::kCheckBox, "D_CHK",
   "Constant term d slider as reciprocal, Exp 1/t", "", 31},
  {ABC_TXT(0), Kind::kTextBox, Role::kEntry, "ABC_TXT(0)", "Coefficient a, of x", "", 0, "a", "",
   true},
  {ABC_TXT(1), Kind::kTextBox, Role::kEntry, "ABC_TXT(1)", "Coefficient b, of y", "", 1, "b", "",
   true},
  {ABC_TXT(2), Kind::kTextBox, Role::kEntry, "ABC_TXT(2)", "Coefficient c, of z", "", 2, "c", "",
   true},
  {Label(0), Kind::kLabel, Role::kText, "Label(0)", "", "x plus", 16, "", "x+"},
  {Label(1), Kind::kLabel, Role::kText, "Label(1)", "", "y plus", 17, "", "y+"},
  {Label(2), Kind::kLabel, Role::kText, "Label(2)", "", "z plus", 18, "", "z+"},
  {kD_TXT, Kind::kTextBox, Role::kEntry, "D_TXT", "Constant term d", "", 3, "d", "", true},
  {kLastLabel, Kind::kLabel, Role::kText, "LastLabel", "", "equals zero", 19, "", "=0"},
};
// clang-format on

// The name of each value's group where a face sets a value's controls together (the web page's
// touch layout): a slider's, which the face gives to the slider's box and "Exp 1/t" too.
struct GroupRow {
  Id slider;
  const char* name;
};
constexpr GroupRow kGroupNames[] = {
    {ABC_HSB(0), "a"},
    {ABC_HSB(1), "b"},
    {ABC_HSB(2), "c"},
    {kD_HSB, "d"},
    {ABG_HSB(0), "alpha \u03b1"},
    {ABG_HSB(1), "beta \u03b2"},
    {ABG_HSB(2), "gamma \u03b3"},
    {kArea_VSB, "scale"},
    {color_HSB(0), "red"},
    {color_HSB(1), "green"},
    {color_HSB(2), "blue"},
};

// Every control has its row, in the order of the ids.
constexpr bool TableInIdOrder() {
  int id = 0;
  for (const ControlRow& row : kControlTable) {
    if (row.id != id++) return false;
  }
  return id == kControlCount;
}
static_assert(TableInIdOrder(), "a row a control, in the order of their ids");

// A fault of the program, not of the user: say which and stop.
[[noreturn]] void Fault(const Control& control, const char* what) {
  // Does not return, so the setters and getters that call it go on only when the control has a
  // kind that owns the property.
  std::fprintf(stderr, "tarvelo: %s on %s\n", what, control.name.c_str());
  std::abort();
}

// The picture as the scene draws into it, counting the lines.
class CountedLines : public LineSurface {
 public:
  // Holds references only, so the picture and the counter must outlive it. Draw_Plane makes one on
  // the stack for a single scene, while the count runs on from scene to scene; Clear leaves it
  // alone.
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
  // Only the first "&" counts, and one that ends the caption gives 0. "Exit &X" gives 'X'. Only a
  // to z are raised to upper case, by plain arithmetic that no locale can change.
  const std::size_t amp = caption.find('&');
  if (amp == std::string_view::npos || amp + 1 >= caption.size()) return 0;
  const char c = caption[amp + 1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The order of the description, back to front, except that where an equation label runs under
// the next entry box the box is in front, and a cross-point slider stays in front of the top of
// its entry box; and each control's place in it. Made once, when the program is built.
constexpr std::array<Id, kControlCount> MakeStacking() {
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
constexpr std::array<Id, kControlCount> kStacking = MakeStacking();

constexpr std::array<std::size_t, kControlCount> MakeStackingPlace() {
  std::array<std::size_t, kControlCount> place{};
  for (std::size_t k = 0; k < kControlCount; ++k) place[kStacking[k]] = k;
  return place;
}
constexpr std::array<std::size_t, kControlCount> kStackingPlace = MakeStackingPlace();

}  // namespace

Form1::Form1(double devicePixelRatio, HandlerTrace trace, PixelOrder order)
    : picture_(kDrawingAreaSide, kDarkGrey, devicePixelRatio, order), trace_(std::move(trace)) {
  for (const ControlRow& row : kControlTable) {
    Control& c = controls_[row.id];
    c.kind = row.kind;
    c.role = row.role;
    c.name = row.name;
    c.accessibleName = row.accessibleName;
    c.accessibleDescription = row.accessibleDescription;
    c.tabIndex = row.kind == Kind::kLabel ? -1 : row.tabIndex;
    c.text = row.text;
    c.caption = row.caption;
    c.centred = row.centred;
  }
  for (const GroupRow& row : kGroupNames) controls_[row.slider].groupName = row.name;
  Control& picture = controls_[kPicture1];
  picture.backColor = kDarkGrey;
  picture.hasBackColor = true;
  picture.place.left = 240;
  picture.place.top = 120;

  Form_Load();
  Traced("Form_Load");
  SayPositions();
}

void Form1::SetDevicePixelRatio(double ratio) {
  picture_.SetDevicePixelRatio(ratio);
  Mark(kPicture1, kChangedPicture);
}

// Called after a handler has returned, so nested handlers are reported before the one that set
// them off: moving the scale slider reports MaxArea_TXT_Change first and Area_VSB_Change second. A
// handler that returned early because of the lock is reported too. A negative index means a
// control outside the arrays, reported by its bare name.
void Form1::Traced(std::string_view handler, int index) const {
  if (!trace_) return;
  if (index < 0) return trace_(handler, *this);
  trace_(std::string(handler) + "(" + std::to_string(index) + ")", *this);
}

const std::array<Id, kControlCount>& Form1::StackingOrder() {
  return kStacking;
}

Twips Form1::ShownPart(Id id) const {
  const Twips& place = controls_[id].place;
  int left = place.left, top = place.top;
  int right = place.left + place.width, bottom = place.top + place.height;
  for (auto front = kStacking.begin() + kStackingPlace[id] + 1; front < kStacking.end(); ++front) {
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

// Reading clears the bits, so a second call returns 0 until something changes again. Bits from
// several acts add up in between, and only one reader can rely on them.
unsigned Form1::TakeChanged(Id id) {
  const unsigned changed = changed_[id];
  changed_[id] = 0;
  return changed;
}

// ---- Properties by name ----------------------------------------------------------------

void Form1::Mark(Id id, unsigned changed) {
  changed_[id] |= changed;
}

void Form1::SetPlace(Id id, Edge edge, std::int16_t twips) {
  Control& c = controls_[id];
  std::int16_t* place = nullptr;
  switch (edge) {
    case Edge::kLeft:
      place = &c.place.left;
      break;
    case Edge::kTop:
      place = &c.place.top;
      break;
    case Edge::kWidth:
      place = &c.place.width;
      break;
    case Edge::kHeight:
      place = &c.place.height;
      break;
  }
  if (*place == twips) return;
  *place = twips;
  Mark(id, kChangedPlace);
}

void Form1::SetFontSize(Id id, std::int16_t points) {
  Control& c = controls_[id];
  if (c.kind != Kind::kTextBox && c.kind != Kind::kLabel) Fault(c, "FontSize");
  if (c.fontSize == points) return;
  c.fontSize = points;
  Mark(id, kChangedFont);
}

void Form1::SetCaption(Id id, std::string_view caption) {
  Control& c = controls_[id];
  if (c.kind != Kind::kLabel && c.kind != Kind::kButton && c.kind != Kind::kCheckBox) {
    Fault(c, "Caption");
  }
  if (c.caption == caption) return;
  c.caption = caption;
  if (c.kind == Kind::kButton) c.accessKey = AccessKeyOf(caption);
  Mark(id, kChangedCaption);
}

// The change event runs also when the text is written again as it stood; the text is told
// as changed only where it differs from what the box holds.
void Form1::SetText(Id id, std::string_view text) {
  Control& c = controls_[id];
  if (c.kind != Kind::kTextBox) Fault(c, "Text");
  Mark(id, kChangedTextSet);
  if (c.text != text) {
    c.text = text;
    Mark(id, kChangedText);
  }
  c.textSelected = false;
  RaiseChange(id);
}

void Form1::SetMin(Id id, std::int16_t min) {
  Control& c = controls_[id];
  if (!IsScrollBar(c.kind)) Fault(c, "Min");
  if (c.min != min || c.max < min) Mark(id, kChangedRange);
  c.min = min;
  if (c.max < min) c.max = min;
  if (c.value < min) {
    c.value = min;
    Mark(id, kChangedValue);
    RaiseChange(id);
  }
}

void Form1::SetMax(Id id, std::int16_t max) {
  Control& c = controls_[id];
  if (!IsScrollBar(c.kind)) Fault(c, "Max");
  if (c.max != max || c.min > max) Mark(id, kChangedRange);
  c.max = max;
  if (c.min > max) c.min = max;
  if (c.value > max) {
    c.value = max;
    Mark(id, kChangedValue);
    RaiseChange(id);
  }
}

void Form1::SetValue(Id id, std::int16_t value) {
  Control& c = controls_[id];
  if (c.kind == Kind::kCheckBox) {
    const std::int16_t ticked = value == 1 ? 1 : 0;
    if (c.value != ticked) Mark(id, kChangedValue);
    c.value = ticked;
    return;
  }
  if (!IsScrollBar(c.kind)) Fault(c, "Value");
  const std::int16_t clamped = std::clamp(value, c.min, c.max);
  if (clamped == c.value) return;
  c.value = clamped;
  Mark(id, kChangedValue);
  RaiseChange(id);
}

void Form1::SetBackColor(Id id, Colour colour) {
  Control& c = controls_[id];
  c.backColor = colour;
  c.hasBackColor = true;
  Mark(id, kChangedBackColor);
}

void Form1::SetAccessible(Id id, std::string_view name, std::string_view description) {
  Control& c = controls_[id];
  if (c.accessibleName != name) {
    c.accessibleName = name;
    Mark(id, kChangedName);
  }
  if (c.accessibleDescription != description) {
    c.accessibleDescription = description;
    Mark(id, kChangedDescription);
  }
}

// The picture's description is told after every redraw and clear, also when it reads as the
// one before: a screen reader then says that the picture was drawn.
void Form1::DescribePicture(std::string_view description) {
  controls_[kPicture1].accessibleDescription = description;
  Mark(kPicture1, kChangedDescription);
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
  // Array members have consecutive ids, so the distance from the first is the handler's index.
  // Entry boxes other than the scale fall through to the default: a typed coefficient is only
  // stored, and takes effect with the next conversion.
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
  // A face that reports back the text it was just given ends here, so an echo raises no second
  // change.
  if (c.text == text) return;
  // Written directly and not through Edit, so kChangedText stays clear: the face already shows
  // what the user typed. If the handler puts another text back, SetText sets the bit.
  c.text = text;
  c.textSelected = false;  // the user's edit: what stays selected is the face's
  RaiseChange(textBox);
  SayPositions();  // a typed scale moves what the cross-point sliders stand for
}

void Form1::UserScrolls(Id scrollBar, int value) {
  if (Busy()) return;
  const Control& c = controls_[scrollBar];
  if (!IsScrollBar(c.kind)) Fault(c, "scrolling");
  // Clamps as int before narrowing. With a range of 1 to 200, 40000 gives 200; narrowed first, it
  // would become -25536 and end at 1.
  const auto clamped = static_cast<std::int16_t>(std::clamp<int>(value, c.min, c.max));
  if (clamped == c.value) return;
  SetValue(scrollBar, clamped);
  SayPositions();
}

void Form1::UserChecks(Id checkBox, bool ticked) {
  if (Busy()) return;
  const Control& c = controls_[checkBox];
  if (c.kind != Kind::kCheckBox) Fault(c, "ticking");
  // The entry text and the drawing stay as they are; the new setting reaches them when the slider
  // next moves.
  SetValue(checkBox, ticked ? 1 : 0);  // the check boxes have no handler
  SayPositions();                      // but the slider beside it now stands for another value
}

void Form1::UserClicks(Id button) {
  if (Busy()) return;
  if (controls_[button].kind != Kind::kButton) Fault(controls_[button], "clicking");
  // No SayPositions here, as the click handlers move no slider and leave the scale alone.
  RaiseClick(button);
}

bool Form1::UserPressesAccessKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (int id = 0; id < kControlCount; ++id) {
    const Control& c = controls_[id];
    if (c.kind == Kind::kButton && c.accessKey != 0 && c.accessKey == letter) {
      UserClicks(Id(id));
      // The key counts as used even when UserClicks drops the click because the form is busy. If
      // two buttons shared a letter, the one with the lower id would win.
      return true;
    }
  }
  return false;
}

void Form1::UserCloses() {
  // Unlike the other user acts this one does not ask Busy(), so the window can be closed while a
  // message is waiting.
  unloaded_ = true;
}

void Form1::Restore(const FormState& state) {
  if (Busy()) return;
  ScBAR_rock = true;
  bool colour = false;
  for (int id = 0; id < kControlCount; ++id) {
    const std::optional<std::int16_t>& value = state.value[id];
    const Control& c = controls_[id];
    if (!value || (!IsScrollBar(c.kind) && c.kind != Kind::kCheckBox)) continue;
    SetValue(Id(id), *value);  // clamped; a scroll bar's change finds the lock
    if (id >= kColor_HSB0 && id < kColor_HSB0 + 3) colour = true;
  }
  ScBAR_rock = false;
  if (colour) RaiseChange(kColor_HSB0);  // the colour is the bars', even where none moved
  // The scale field last: its change reads the scale that the redraw draws at.
  for (int pass = 0; pass < 2; ++pass) {
    for (int id = 0; id < kControlCount; ++id) {
      const std::optional<std::string>& text = state.text[id];
      if (!text || controls_[id].kind != Kind::kTextBox || (id == kMaxArea_TXT) != (pass == 1)) {
        continue;
      }
      SetText(Id(id), *text);
    }
  }
  Draw_Plane();
  Traced("Restore");
  SayPositions();
}

void Form1::MessageClosed() {
  // Without a waiting message this does nothing, so a repeated call cannot draw twice. The refused
  // recompute wrote no targets, so the redraw uses the cross-point boxes as they stand.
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

  // Set before anything is placed, because the columns and rows beside and below the picture are
  // measured from GB.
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
  // The loop leaves coefficientTop at the last of the rows 5500, 5900 and 6300, so d's slider and
  // check box go to 6700.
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
  // The lock keeps this position from setting the scale; the text written to the scale box below
  // does that, as its handler does not look at the lock.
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

  // Must follow the loop above: the colour bars' handler ignores the lock and writes RGB_LineColor
  // at each change, ending with all three at 255. The next move of a colour bar replaces this
  // yellow with the bars' own mix.
  RGB_LineColor = kYellow;

  SetBackColor(kTitle_LBL, RGB_LineColor);
  SetCaption(kTitle_LBL, std::string(kProgramName) + " " + TARVELO_VERSION);
  NameTitle();
  SetPlace(kTitle_LBL, Edge::kTop, 0);
  SetPlace(kTitle_LBL, Edge::kLeft, left);
  SetPlace(kTitle_LBL, Edge::kWidth, 4000);
  SetPlace(kTitle_LBL, Edge::kHeight, 500);

  for (int i = 0; i < 3; ++i) {
    // Put_HSB gave these sliders 1 to 200; here the range is widened to reach 0. The position
    // stays at 100, so no change is raised.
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
  // The range has to come before the position. While the maximum still stood at the 1 that SetMin
  // gives a fresh bar, SetValue(100) would be clamped to 1.
  SetMin(Co, 1);
  SetMax(Co, 200);
  SetValue(Co, 100);
}

// ---- Handlers ----------------------------------------------------------------------------

double Form1::ABC_HSB_Value() const {
  // Reads whichever pair Co and CHKobj name, so TakeSliderValue must have set them first. It
  // serves the d slider as well as a, b and c.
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
  // Makes the cross points the source, so Calc_Plane rewrites the coefficients and leaves the box
  // just filled by the slider alone.
  ABCtoABG_bool = false;
  Calc_Plane();
}

void Form1::Area_VSB_Change() {
  if (ScBAR_rock) return;
  Area_Width = ScaleSliderWidth(Value(kArea_VSB), Min(kArea_VSB), Max(kArea_VSB));
  // The nested handler reads Area_Width back from this text, so the scale used for drawing is the
  // one the box shows. The click handler below is called directly, so it is not traced as a click.
  SetText(kMaxArea_TXT, WriteNumber(Area_Width));  // runs MaxArea_TXT_Change
  ABCDtoABG_BTN_Click();
}

void Form1::MaxArea_TXT_Change() {
  const TypedScale typed = ReadTypedScale(Text(kMaxArea_TXT));
  Area_Width = typed.areaWidth;
  if (typed.putBackOne) {
    SetText(kMaxArea_TXT, WriteNumber(Area_Width));
    // The 1 put back stands selected: the next digit the user types replaces it. The face
    // is told the text again, also where it held that text already, and selects it.
    controls_[kMaxArea_TXT].textSelected = true;
    Mark(kMaxArea_TXT, kChangedText | kChangedSelected);
  }
}

void Form1::color_HSB_Change(int) {
  // The index is not needed, as all three bars are read each time. Nothing is redrawn here, so the
  // new colour shows in the banner now and in lines drawn later.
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
    if (c.valueText == said) return;
    controls_[id].valueText = std::move(said);
    Mark(id, kChangedValueText);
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
  Mark(kPicture1, kChangedPicture);
  trianglesSinceClear_ = 0;
  DescribePicture(kEmptyPictureDescription);
}

void Form1::exit_BTN_Click() {
  // Only sets the flag: the handler returns normally and its click is still traced.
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
  // With ABCtoABG_bool set, ABC_TXT(0) to (2) are read and ABG_TXT(0) to (2) written, otherwise
  // the reverse. The constant d is an input both ways and is never rewritten.
  const Id source = ABCtoABG_bool ? kABC_TXT0 : kABG_TXT0;
  const Id target = ABCtoABG_bool ? kABG_TXT0 : kABC_TXT0;
  const RecomputeResult result =
      Recompute({Text(source), Text(Id(source + 1)), Text(Id(source + 2))}, Text(kD_TXT));
  switch (result.outcome) {
    case RecomputeOutcome::kWritten:
      // These writes raise no handler, so converting one way cannot start a conversion back.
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
  Mark(kPicture1, kChangedPicture);
  ++trianglesSinceClear_;
  DescribePicture(DescribeScene(drawn, trianglesSinceClear_));
}

void Form1::Get_ABG() {
  Alpha = ReadNumber(Text(ABG_TXT(0)));
  Beta = ReadNumber(Text(ABG_TXT(1)));
  Gamma = ReadNumber(Text(ABG_TXT(2)));
}

}  // namespace tarvelo::form
