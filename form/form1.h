#pragma once

// The main window's behaviour in plain C++: the controls as data, the program's state, the
// Load handler and every event handler, the recompute and the redraw. A face shows what this
// holds and hands on what the user did; nothing here knows a toolkit.
//
// Change events are raised here, synchronously: when a handler sets a scroll bar's value or
// range so that its value changes, or a text box's text, that control's Change handler runs
// at once, nested, before the setting returns. So the lock during start-up, the start-up
// colour sequence and every nested chain are the same whichever face shows the form.
//
// The message box: a recompute that is refused asks for its message (Message()), and the
// redraw that ends the recompute waits until the face says the box was closed
// (MessageClosed()). Until then no act of the user runs anything.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/controls.h"
#include "view/pixel_buffer.h"
#include "view/projection.h"
#include "view/scene.h"

namespace tarvelo::form {

inline constexpr char kProgramName[] = "Tarvelo";

class Form1;

// A state of the form to restore, as a link carries it (form/share.h): for each control what
// is given of it; what is not given keeps its value. Colour bars' positions given make the
// line colour theirs, also where the bars stand at those positions already (the start's
// yellow stands with the bars at 255).
struct FormState {
  std::array<std::optional<std::string>, kControlCount> text;    // text boxes' texts
  std::array<std::optional<std::int16_t>, kControlCount> value;  // scroll bars' positions,
                                                                 // check boxes' 0 or 1
};

// Told after every handler has run, with the handler's name ("ABC_HSB_Change(1)",
// "MaxArea_TXT_Change", "ABCDtoABG_BTN_Click") and the form as the handler left it, nested
// runs included: for those who watch how the events chain, such as tests.
using HandlerTrace = std::function<void(std::string_view handler, const Form1& form)>;

class Form1 {
 public:
  // Builds the controls from their stored description and runs the Load handler. The
  // picture is held at the given device pixel ratio, its pixels in the face's byte order.
  explicit Form1(double devicePixelRatio = 1.0, HandlerTrace trace = {},
                 PixelOrder order = PixelOrder::kRgbx);

  // The controls, their stacking (back to front) and the keyboard focus order.
  const Control& operator[](Id id) const { return controls_[id]; }
  static const std::array<Id, kControlCount>& StackingOrder();
  // The part of a control that the controls in front of it leave showing: its place, less a
  // band along an edge that a control in front covers across the whole width or height.
  Twips ShownPart(Id id) const;
  // What changed in a control since the last call, as Changed bits; then forgets it.
  unsigned TakeChanged(Id id);

  // The window: its caption and outer size in twips, frame included.
  const std::string& Caption() const { return caption_; }
  Twips OuterSize() const { return outer_; }
  Colour BackColor() const { return kLightGrey; }

  // The picture of Picture1, which keeps every line until it is cleared.
  const PixelBuffer& Picture() const { return picture_; }
  PixelBuffer& Picture() { return picture_; }
  void SetDevicePixelRatio(double ratio);
  std::uint64_t LinesDrawn() const { return linesDrawn_; }

  // The user's own acts. Each runs the handlers it raises to their end. While a message is
  // up, or once the window is unloaded, they do nothing.
  void UserTypes(Id textBox, std::string_view text);  // the box's whole text after an edit
  void UserScrolls(Id scrollBar, int value);          // a step, a key or a drag's release; clamped
  void UserChecks(Id checkBox, bool ticked);
  void UserClicks(Id button);
  bool UserPressesAccessKey(char letter);  // Alt with a letter; true if a button took it
  void UserCloses();                       // the window's frame closed it

  // Restores a state, such as a link's, then draws the restored plane once (the axes and the
  // triangle of the cross-point boxes' texts over what the picture holds), as Draw_Plane does
  // after a recompute; nothing is recomputed, so every text stays as given. The positions and
  // boxes are set first with the lock ScBAR_rock held, so the sliders' change handlers write
  // no text and recompute nothing; then the texts, whose change events run as after an edit
  // (the scale field's reads the scale, and puts back 1 for a scale it refuses, as when
  // typed). A value outside its control's range is clamped. Does nothing while a message is
  // up or once the window is unloaded.
  void Restore(const FormState& state);

  // The message the face is to show now, modal, with one OK button; empty when none.
  std::string_view Message() const { return message_; }
  void MessageClosed();

  // True once exit_BTN or the frame has closed the window: the program ends.
  bool Unloaded() const { return unloaded_; }

  // The state, for those who watch the form (faces, tests, accessibility).
  bool Direction() const { return ABCtoABG_bool; }  // true: coefficients to cross points
  bool Locked() const { return ScBAR_rock; }
  double Scale() const { return Area_Width; }
  Colour LineColour() const { return RGB_LineColor; }
  std::int16_t DrawingAreaSide() const { return GB; }
  CrossPoints LastCrossPoints() const { return {Alpha, Beta, Gamma}; }
  Id CurrentCheck() const { return CHKobj; }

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

  // The change event of a control, and the click of a button.
  void RaiseChange(Id id);
  void RaiseClick(Id id);
  void Traced(std::string_view handler, int index = -1) const;

  // Recompute and redraw.
  void Calc_ABCtoABG();
  void Calc_Plane();
  void Draw_Plane();
  void Get_ABG();
  void NameTitle();
  void SayPositions();
  void TakeSliderValue(Id slider, Id check, Id entry, double (Form1::*value)() const);

  // Slider values of the slider in Co with the check box in CHKobj.
  double ABC_HSB_Value() const;
  double ABG_HSB_Value() const;

  // Placement of the control in Co.
  void Put_EqBox(std::int16_t left);
  void Put_ABG_TXT(std::int16_t top);
  void Put_CHK(std::int16_t top);
  void Put_HSB(std::int16_t top);

  // Properties by name. Each is for the kinds of control that have it and stops the
  // program on any other: a wrong call is a fault of the program, never silently nothing.
  enum class Edge { kLeft, kTop, kWidth, kHeight };
  void SetPlace(Id id, Edge edge, std::int16_t twips);
  void SetFontSize(Id id, std::int16_t points);
  void SetCaption(Id id, std::string_view caption);
  void SetText(Id id, std::string_view text);  // raises the box's change
  void SetMin(Id id, std::int16_t min);        // these three raise the bar's change when
  void SetMax(Id id, std::int16_t max);        // its value moves
  void SetValue(Id id, std::int16_t value);    // a check box's too (no event)
  void SetBackColor(Id id, Colour colour);
  void SetAccessible(Id id, std::string_view name, std::string_view description);
  void DescribePicture(std::string_view description);
  std::string_view Text(Id id) const;
  std::int16_t Value(Id id) const;
  std::int16_t Min(Id id) const;
  std::int16_t Max(Id id) const;

  void Mark(Id id, unsigned changed);
  bool Busy() const { return !message_.empty() || unloaded_; }

  // What a scroll bar's spoken position was worked out from (SayPositions).
  struct SaidFor {
    std::int16_t value = 0, min = 0, max = 0, check = -1;
    double scale = 0;
    friend bool operator==(const SaidFor&, const SaidFor&) = default;
  };

  std::array<Control, kControlCount> controls_;
  std::array<SaidFor, kControlCount> saidFor_{};
  std::array<unsigned, kControlCount> changed_{};
  std::string caption_;
  Twips outer_;
  PixelBuffer picture_;
  std::uint64_t linesDrawn_ = 0;
  std::uint64_t trianglesSinceClear_ = 0;  // redraws since the picture was last emptied
  std::string message_;
  bool unloaded_ = false;
  HandlerTrace trace_;

  // State.
  Id Co = kNone;               // the control being placed, or the slider being handled
  Id CHKobj = kNone;           // the "Exp 1/t" check box of the slider in Co
  bool ABCtoABG_bool = false;  // recompute direction: true for coefficients to cross points
  Colour RGB_LineColor = 0;    // colour of the triangle
  double Area_Width = 0;       // view scale
  bool ScBAR_rock = false;     // set while the layout fires change events
  double Alpha = 0, Beta = 0, Gamma = 0;      // cross points as the last redraw read them
  double xTheta = 0, yTheta = 0, zTheta = 0;  // screen directions of the axes
  std::int16_t GB = 0;                        // side of the drawing area, twips
};

}  // namespace tarvelo::form
