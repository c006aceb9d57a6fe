// The form core as the web page sees it: plain C functions over the one Form1 of the page.
// Numbers cross as they are; a text crosses as a pointer into the module's memory and its
// length in bytes (UTF-8), valid until the next call that hands out or takes a text.
//
// The page knows one function by name, tv_describe: it hands the page the description of
// everything else as a JSON text, read once at start (see Describe below). The page takes
// from it the functions to call, the selectors of tv_number and tv_text, the control kinds and
// roles, the change bits, and the constants and rules both faces share, so that nothing of
// this file is typed again in the page.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/face_rules.h"
#include "form/form1.h"
#include "view/twips.h"
#include "web/page_form.h"

namespace {

using tarvelo::form::Control;
using tarvelo::form::Form1;
using tarvelo::form::Id;
using tarvelo::form::Kind;
using tarvelo::form::Role;

std::unique_ptr<Form1> form;
std::string_view lastText;  // the text handed out last
std::string input;          // the text being handed in

bool Valid(int id) {
  return id >= 0 && id < tarvelo::form::kControlCount;
}

const char* HandOut(std::string_view text) {
  lastText = text;
  return text.data();
}

// What tv_number hands out of a control: its selector is its place in this table.
struct NumberOf {
  const char* name;
  int (*of)(const Control& c, Id id);
};
constexpr NumberOf kNumbers[] = {
    {"kind", [](const Control& c, Id) { return static_cast<int>(c.kind); }},
    {"role", [](const Control& c, Id) { return static_cast<int>(c.role); }},
    {"left", [](const Control& c, Id) -> int { return c.place.left; }},
    {"top", [](const Control& c, Id) -> int { return c.place.top; }},
    {"width", [](const Control& c, Id) -> int { return c.place.width; }},
    {"height", [](const Control& c, Id) -> int { return c.place.height; }},
    {"fontSize", [](const Control& c, Id) -> int { return c.fontSize; }},
    {"min", [](const Control& c, Id) -> int { return c.min; }},
    {"max", [](const Control& c, Id) -> int { return c.max; }},
    {"value", [](const Control& c, Id) -> int { return c.value; }},
    // -1 where the control shows the form's own colour
    {"backColor",
     [](const Control& c, Id) { return c.hasBackColor ? static_cast<int>(c.backColor) : -1; }},
    // the colour of a text on the control's own back colour (TextColourOn); -1 where it has none
    {"textColour",
     [](const Control& c, Id) {
       return c.hasBackColor ? static_cast<int>(tarvelo::form::TextColourOn(c.backColor)) : -1;
     }},
    {"centred", [](const Control& c, Id) { return c.centred ? 1 : 0; }},
    {"accessKey", [](const Control& c, Id) -> int { return c.accessKey; }},
    {"tabIndex", [](const Control& c, Id) { return c.tabIndex; }},
    // the part that the controls in front leave showing
    {"shownLeft", [](const Control&, Id id) -> int { return form->ShownPart(id).left; }},
    {"shownTop", [](const Control&, Id id) -> int { return form->ShownPart(id).top; }},
    {"shownWidth", [](const Control&, Id id) -> int { return form->ShownPart(id).width; }},
    {"shownHeight", [](const Control&, Id id) -> int { return form->ShownPart(id).height; }},
};

// What tv_text hands out: a text of a control, or one of the form (with any id).
struct TextOf {
  const char* name;
  std::string Control::*field;   // a control's, or
  std::string_view (*ofForm)();  // the form's
};
constexpr TextOf kTexts[] = {
    {"name", &Control::name, nullptr},
    {"caption", &Control::caption, nullptr},
    {"text", &Control::text, nullptr},
    {"accessibleName", &Control::accessibleName, nullptr},
    {"accessibleDescription", &Control::accessibleDescription, nullptr},
    // what a scroll bar's position stands for ("-0.2513", "red 255")
    {"valueText", &Control::valueText, nullptr},
    // the name of a slider's value's group in the touch layout ("a", "alpha \u03b1", "red")
    {"groupName", &Control::groupName, nullptr},
    // the message to show now, or the empty text
    {"message", nullptr, [] { return form->Message(); }},
    // the window's caption
    {"formCaption", nullptr, []() -> std::string_view { return form->Caption(); }},
};

template <typename Value>
struct Named {
  const char* name;
  Value value;
};

constexpr Named<Kind> kKinds[] = {
    {"picture", Kind::kPictureBox}, {"hScroll", Kind::kHScrollBar}, {"vScroll", Kind::kVScrollBar},
    {"textBox", Kind::kTextBox},    {"label", Kind::kLabel},        {"checkBox", Kind::kCheckBox},
    {"button", Kind::kButton},
};

constexpr Named<Role> kRoles[] = {
    {"image", Role::kImage},     {"slider", Role::kSlider}, {"entry", Role::kEntry},
    {"heading", Role::kHeading}, {"text", Role::kText},     {"checkBox", Role::kCheckBox},
    {"button", Role::kButton},   {"frame", Role::kFrame},
};

constexpr Named<unsigned> kChanges[] = {
    {"place", tarvelo::form::kChangedPlace},
    {"font", tarvelo::form::kChangedFont},
    {"caption", tarvelo::form::kChangedCaption},
    {"text", tarvelo::form::kChangedText},
    {"value", tarvelo::form::kChangedValue},
    {"backColor", tarvelo::form::kChangedBackColor},
    {"picture", tarvelo::form::kChangedPicture},
    {"name", tarvelo::form::kChangedName},
    {"description", tarvelo::form::kChangedDescription},
    {"valueText", tarvelo::form::kChangedValueText},
    {"range", tarvelo::form::kChangedRange},
    {"textSet", tarvelo::form::kChangedTextSet},
    {"selected", tarvelo::form::kChangedSelected},
};

// Every function below, by the name the page calls it.
constexpr const char* kFunctions[] = {
    "tv_describe",
    "tv_start",
    "tv_number",
    "tv_text",
    "tv_text_length",
    "tv_input",
    "tv_outer",
    "tv_form_back_color",
    "tv_stacking",
    "tv_take_changed",
    "tv_take_everything",
    "tv_take_changes",
    "tv_types",
    "tv_scrolls",
    "tv_checks",
    "tv_clicks",
    "tv_presses_access_key",
    "tv_message_closed",
    "tv_unloaded",
    "tv_pixels",
    "tv_device_pixel_ratio",
    "tv_set_device_pixel_ratio",
    "tv_take_frame",
    // share_api.cpp: the link, the values, the SVG and the picture's menu
    "tv_share_text",
    "tv_share_length",
    "tv_svg_forgotten",
    "tv_link_input",
    "tv_open_link",
    "tv_menu_count",
    "tv_menu_text",
};

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";  // the names are plain words: nothing to escape
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// An object of names and numbers: {"picture":0,"hScroll":1,...}.
template <typename Table, typename Value>
std::string Object(const Table& table, Value value) {
  std::string out = "{";
  for (const auto& entry : table) {
    if (out.size() > 1) out += ",";
    out += Quoted(entry.name) + ":" + Number(value(entry));
  }
  return out + "}";
}

// The description, one JSON object:
//   functions      the names of the C functions of this file
//   numbers, texts the selectors of tv_number and tv_text by name: {"kind":0,"role":1,...}
//   kinds, roles   a control's kind and role (tv_number's "kind" and "role") by name
//   changed        the change bits of tv_take_changes, tv_take_changed and tv_take_everything
//   formRole       the role of the form itself
//   twipsPerPixel  twips to a CSS pixel
//   share, menu    the selectors of tv_share_text and tv_menu_text by name (share_api.cpp)
//   type           the form's type in points: "default" (where a control sets none),
//                  "smallest" (a text made to fit is never set smaller), "step"
std::string Describe() {
  using namespace tarvelo::form;
  std::string functions = "[";
  for (const char* name : kFunctions) {
    if (functions.size() > 1) functions += ",";
    functions += Quoted(name);
  }
  functions += "]";
  int selector = 0;
  const std::string numbers = Object(kNumbers, [&selector](const NumberOf&) { return selector++; });
  selector = 0;
  const std::string texts = Object(kTexts, [&selector](const TextOf&) { return selector++; });
  const auto named = [](const auto& entry) { return static_cast<double>(entry.value); };
  return "{\"functions\":" + functions + ",\"numbers\":" + numbers + ",\"texts\":" + texts +
         ",\"kinds\":" + Object(kKinds, named) + ",\"roles\":" + Object(kRoles, named) +
         ",\"changed\":" + Object(kChanges, named) + "," + ShareDescription() +
         ",\"formRole\":" + Number(static_cast<double>(kFormRole)) +
         ",\"twipsPerPixel\":" + Number(tarvelo::kTwipsPerPixel) +
         ",\"type\":{\"default\":" + Number(kDefaultPoints) +
         ",\"smallest\":" + Number(kSmallestPoints) + ",\"step\":" + Number(kPointStep) + "}}";
}

}  // namespace

tarvelo::form::Form1& PageForm() {
  return *form;
}

extern "C" {

// The description of this C API and of the form's controls, a JSON text ending in a zero
// byte (Describe above); valid as long as the module runs.
EMSCRIPTEN_KEEPALIVE const char* tv_describe() {
  static const std::string description = Describe();
  return description.c_str();
}

// Makes the form at the given device pixel ratio and runs its Load handler. Returns the number
// of controls; ids run from 0 to that number - 1.
EMSCRIPTEN_KEEPALIVE int tv_start(double devicePixelRatio) {
  form = std::make_unique<Form1>(devicePixelRatio);
  return tarvelo::form::kControlCount;
}

// A number of a control: `what` is a selector of the description's "numbers".
EMSCRIPTEN_KEEPALIVE int tv_number(int what, int id) {
  if (!Valid(id) || what < 0 || what >= static_cast<int>(std::size(kNumbers))) return 0;
  return kNumbers[what].of((*form)[static_cast<Id>(id)], static_cast<Id>(id));
}

// A text of a control or of the form: `what` is a selector of the description's "texts".
EMSCRIPTEN_KEEPALIVE const char* tv_text(int what, int id) {
  if (what < 0 || what >= static_cast<int>(std::size(kTexts))) return HandOut({});
  const TextOf& text = kTexts[what];
  if (text.ofForm) return HandOut(text.ofForm());
  return HandOut(Valid(id) ? std::string_view((*form)[static_cast<Id>(id)].*text.field) : "");
}

// The length in bytes of the text handed out last.
EMSCRIPTEN_KEEPALIVE int tv_text_length() {
  return static_cast<int>(lastText.size());
}

// The place for a text of `length` bytes that the page hands in with tv_types.
EMSCRIPTEN_KEEPALIVE char* tv_input(int length) {
  input.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return input.data();
}

// The window's outer size in twips: edge 0 its width, 1 its height.
EMSCRIPTEN_KEEPALIVE int tv_outer(int edge) {
  const tarvelo::form::Twips outer = form->OuterSize();
  return edge == 0 ? outer.width : outer.height;
}

EMSCRIPTEN_KEEPALIVE int tv_form_back_color() {
  return static_cast<int>(form->BackColor());
}

// The control at place i of the stacking order, back to front.
EMSCRIPTEN_KEEPALIVE int tv_stacking(int i) {
  if (!Valid(i)) return -1;
  return Form1::StackingOrder()[static_cast<std::size_t>(i)];
}

// What changed in one control since it was last asked (the description's "changed" bits),
// then forgets it.
EMSCRIPTEN_KEEPALIVE unsigned tv_take_changed(int id) {
  return Valid(id) ? form->TakeChanged(static_cast<Id>(id)) : 0u;
}

// For a control that the page shows whole: every bit, and the selection where the program
// selected the text; its changes forgotten.
EMSCRIPTEN_KEEPALIVE unsigned tv_take_everything(int id) {
  if (!Valid(id)) return 0u;
  form->TakeChanged(static_cast<Id>(id));
  return tarvelo::form::kChangedEverything |
         ((*form)[static_cast<Id>(id)].textSelected ? tarvelo::form::kChangedSelected : 0u);
}

// Every control that changed since the last call, as pairs of its id and its change bits,
// then forgets them: a place that stays valid, ended by an id of -1. One call after an act,
// where most controls did not change.
EMSCRIPTEN_KEEPALIVE const int* tv_take_changes() {
  static int changes[2 * tarvelo::form::kControlCount + 1];
  int n = 0;
  for (int id = 0; id < tarvelo::form::kControlCount; ++id) {
    const unsigned bits = form->TakeChanged(static_cast<Id>(id));
    if (bits != 0) {
      changes[n++] = id;
      changes[n++] = static_cast<int>(bits);
    }
  }
  changes[n] = -1;
  return changes;
}

// The user's acts.
EMSCRIPTEN_KEEPALIVE void tv_types(int id) {
  if (Valid(id)) form->UserTypes(static_cast<Id>(id), input);
}
EMSCRIPTEN_KEEPALIVE void tv_scrolls(int id, int value) {
  if (Valid(id)) form->UserScrolls(static_cast<Id>(id), value);
}
EMSCRIPTEN_KEEPALIVE void tv_checks(int id, int ticked) {
  if (Valid(id)) form->UserChecks(static_cast<Id>(id), ticked != 0);
}
EMSCRIPTEN_KEEPALIVE void tv_clicks(int id) {
  if (Valid(id)) form->UserClicks(static_cast<Id>(id));
}
EMSCRIPTEN_KEEPALIVE int tv_presses_access_key(int letter) {
  return form->UserPressesAccessKey(static_cast<char>(letter)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void tv_message_closed() {
  form->MessageClosed();
}
EMSCRIPTEN_KEEPALIVE int tv_unloaded() {
  return form->Unloaded() ? 1 : 0;
}

// The picture: its pixels (bytes R, G, B, A, row after row, its width in pixels a row; its
// size below, tv_take_frame) and its pixel density.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tv_pixels() {
  return form->Picture().Data();
}
EMSCRIPTEN_KEEPALIVE double tv_device_pixel_ratio() {
  return form->Picture().DevicePixelRatio();
}
// Moves the picture to another pixel density, keeping its lines; all of it is dirty then.
EMSCRIPTEN_KEEPALIVE void tv_set_device_pixel_ratio(double ratio) {
  form->SetDevicePixelRatio(ratio);
}

// The picture's width and height in device pixels, then how many rectangles of pixels changed
// since the last call and each as x, y, width and height (whole tiles, in rows from the top;
// see PixelBuffer::TakeDirtyRects), which it then forgets; valid until the next call.
EMSCRIPTEN_KEEPALIVE const int* tv_take_frame() {
  static std::vector<int> frame;
  static std::vector<tarvelo::PixelRect> dirty;  // kept, so that a step allocates nothing
  tarvelo::PixelBuffer& p = form->Picture();
  p.TakeDirtyRects(dirty);
  frame.resize(3 + 4 * dirty.size());
  frame[0] = p.Width();
  frame[1] = p.Height();
  frame[2] = static_cast<int>(dirty.size());
  int* out = frame.data() + 3;
  for (const tarvelo::PixelRect& d : dirty) {
    *out++ = d.x;
    *out++ = d.y;
    *out++ = d.width;
    *out++ = d.height;
  }
  return frame.data();
}

}  // extern "C"
