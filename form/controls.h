#pragma once

// The controls of the main window as plain data: what each one is, where it stands and what
// it shows. A face (the desktop window, the web page) makes one widget per control from this
// and shows what it holds. The core tells it exactly what changed (Changed), so a face needs
// no copy of a text or a value to find out: its widgets hold what it last showed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/scene.h"

namespace tarvelo::form {

enum class Kind : std::uint8_t {
  kPictureBox,
  kHScrollBar,
  kVScrollBar,
  kTextBox,
  kLabel,
  kCheckBox,
  kButton,
};

// What a control is to a screen reader and to the document it stands in. A face shows each
// control as the element of its role; the form itself is a frame.
enum class Role : std::uint8_t {
  kImage,    // the picture
  kSlider,   // a scroll bar
  kEntry,    // a text box
  kHeading,  // the banner
  kText,     // a label
  kCheckBox,
  kButton,
  kFrame,  // the main window
};
inline constexpr Role kFormRole = Role::kFrame;

// Every control of the window, in the order of its stored description. Arrays take three
// consecutive ids: index 0, 1, 2 for x, y, z (a, b, c; alpha, beta, gamma) or, for the colour
// bars, red, green, blue.
enum Id : int {
  kPicture1,
  kArea_VSB,
  kMaxArea_TXT,
  kTitle_LBL,
  kColor_HSB0,
  kExit_BTN = kColor_HSB0 + 3,
  kCLS_BTN,
  kABG_HSB0,
  kABG_TXT0 = kABG_HSB0 + 3,
  kABG_CHK0 = kABG_TXT0 + 3,
  kABCDtoABG_BTN = kABG_CHK0 + 3,
  kABGtoABCD_BTN,
  kABC_HSB0,
  kABC_CHK0 = kABC_HSB0 + 3,
  kD_HSB = kABC_CHK0 + 3,
  kD_CHK,
  kABC_TXT0,
  kLabel0 = kABC_TXT0 + 3,
  kD_TXT = kLabel0 + 3,
  kLastLabel,
  kControlCount,
  kNone = -1,
};

// The members of the control arrays.
constexpr Id color_HSB(int i) {
  return Id(kColor_HSB0 + i);
}
constexpr Id ABG_HSB(int i) {
  return Id(kABG_HSB0 + i);
}
constexpr Id ABG_TXT(int i) {
  return Id(kABG_TXT0 + i);
}
constexpr Id ABG_CHK(int i) {
  return Id(kABG_CHK0 + i);
}
constexpr Id ABC_HSB(int i) {
  return Id(kABC_HSB0 + i);
}
constexpr Id ABC_CHK(int i) {
  return Id(kABC_CHK0 + i);
}
constexpr Id ABC_TXT(int i) {
  return Id(kABC_TXT0 + i);
}
constexpr Id Label(int i) {
  return Id(kLabel0 + i);
}

// A place and size in twips of the window's client area (15 twips to a pixel at 96 dots per
// inch), y downward.
struct Twips {
  std::int16_t left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Twips&, const Twips&) = default;
};

// What a face has to show again after an act, one bit each, since it last took the control's
// changes (TakeChanged). A bit is set only where the program changed what the control holds: a
// place, text, value, range or accessible text written again as it stood is no change, and a
// text that the user typed is what the face shows already. Two are told at every setting: the
// back colour, and the picture's description after every redraw and clear.
enum Changed : unsigned {
  kChangedPlace = 1u << 0,        // place and size
  kChangedFont = 1u << 1,         // font size
  kChangedCaption = 1u << 2,      // caption
  kChangedText = 1u << 3,         // a text box's text, as the program wrote it
  kChangedValue = 1u << 4,        // a scroll bar's or a check box's value
  kChangedBackColor = 1u << 5,    // back colour (and with it the text colour on it)
  kChangedPicture = 1u << 6,      // the picture's pixels (its dirty rectangle says where)
  kChangedName = 1u << 7,         // accessible name
  kChangedDescription = 1u << 8,  // accessible description
  kChangedValueText = 1u << 9,    // what a scroll bar's position stands for (valueText)
  kChangedRange = 1u << 10,       // a scroll bar's Min and Max
  // The program set a text box's text, also to the text it held: a face whose box keeps the
  // state of an edit (a selection, the cursor, undo) ends that edit, as a set text does.
  kChangedTextSet = 1u << 11,
  kChangedSelected = 1u << 12,  // with the text: the program selected all of it (textSelected)
  // The accessible texts together, for a face that shows them at once.
  kChangedAccessible = kChangedName | kChangedDescription | kChangedValueText,
  // Everything a control shows, for a face that shows it whole (the selection apart).
  kChangedEverything = (1u << 12) - 1,
};

struct Control {
  Kind kind;
  Role role;
  std::string name;  // the control's name, an array member with its index: "ABC_TXT(0)"
  Twips place;
  std::int16_t fontSize = 0;  // points; 0 is the toolkit's default
  std::string caption;        // label, button or check box; "&" marks a button's access key
  std::string text;           // a text box's text: the one store of it (UTF-8)
  bool textSelected = false;  // the program selected the whole text it wrote, so that what
                              // the user types next replaces it
  std::int16_t min = 0, max = 0, value = 0;  // a scroll bar's; a check box's value 0 or 1
  Colour backColor = 0;
  bool hasBackColor = false;  // false: the form's own
  bool centred = false;       // text centred
  char accessKey = 0;         // the upper-case letter after "&" in a button's caption, or 0
  int tabIndex = -1;          // place in the keyboard focus order; -1 takes no focus
  std::string accessibleName;
  std::string accessibleDescription;
  std::string valueText;  // a scroll bar's position as a screen reader says it: the value it
                          // maps to ("-0.2513"), the colour's component ("red 255"), the scale
  std::string groupName;  // a value slider's, the scale slider's and a colour bar's: the name
                          // shown over its group of controls where a face sets the value's
                          // controls together ("b", "alpha α", "scale", "red"); the form's own
                          // places show none
};

}  // namespace tarvelo::form
