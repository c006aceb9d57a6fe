// The form core as the web page sees it: plain C functions over the one Form1 of the page.
// Numbers cross as they are; a text crosses as a pointer into the module's memory and its
// length in bytes (UTF-8), valid until the next call that hands out or takes a text.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/form1.h"

namespace {

using tarvelo::form::Control;
using tarvelo::form::Form1;
using tarvelo::form::Id;
using tarvelo::form::Kind;

std::unique_ptr<Form1> form;
std::string_view lastText;  // the text handed out last
std::string input;          // the text being handed in

// The page is told a change of a control only where what it shows differs from what it was
// told last: a text box's text that the program wrote again as it stood (or as the user typed
// it) is not told, and the accessible texts and a scroll bar's range and value are told one by
// one. The form's own change bits stand for a text box's text, a scroll bar's value or range
// and the accessible texts as a whole; the page's own bits (below) split them.
enum Told : unsigned {
  kToldName = 1u << 8,               // the accessible name
  kToldDescription = 1u << 9,        // the accessible description; the picture's at every redraw
  kToldValueText = 1u << 10,         // what a scroll bar's position stands for
  kToldRange = 1u << 11,             // a scroll bar's Min and Max
  kToldSelected = 1u << 12,          // with a text box's text: the program selected all of it
  kToldEverything = (1u << 12) - 1,  // all but the selection (tv_take_everything adds it)
};
static_assert(unsigned{tarvelo::form::kChangedPicture} < unsigned{kToldName},
              "the page's bits follow the form's");

// What the page was told last of each control.
struct Shown {
  std::string text;
  std::string accessibleName;
  std::string accessibleDescription;
  std::string valueText;
  std::int16_t min = 0, max = 0, value = 0;
};
std::array<Shown, tarvelo::form::kControlCount> shown;

bool IsScrollBar(Kind kind) {
  return kind == Kind::kHScrollBar || kind == Kind::kVScrollBar;
}

// `bits`: the form's change bits of the control; gives the bits to tell the page, and takes
// what they tell as shown.
unsigned Tell(int id, unsigned bits) {
  using namespace tarvelo::form;
  const Control& c = (*form)[static_cast<Id>(id)];
  Shown& s = shown[static_cast<std::size_t>(id)];
  if (bits & kChangedText) {
    // A text the program selected is told again: the page selects it.
    if (c.text == s.text && !c.textSelected)
      bits &= ~kChangedText;
    else
      s.text = c.text;
    if ((bits & kChangedText) && c.textSelected) bits |= kToldSelected;
  }
  if (bits & kChangedAccessible) {
    bits &= ~kChangedAccessible;
    if (c.accessibleName != s.accessibleName) {
      bits |= kToldName;
      s.accessibleName = c.accessibleName;
    }
    // A redraw is told to a screen reader also when it reads as the one before.
    if (id == kPicture1 || c.accessibleDescription != s.accessibleDescription) {
      bits |= kToldDescription;
      s.accessibleDescription = c.accessibleDescription;
    }
    if (c.valueText != s.valueText) {
      bits |= kToldValueText;
      s.valueText = c.valueText;
    }
  }
  if ((bits & kChangedValue) && IsScrollBar(c.kind)) {
    bits &= ~kChangedValue;
    if (c.min != s.min || c.max != s.max) {
      bits |= kToldRange;
      s.min = c.min;
      s.max = c.max;
    }
    if (c.value != s.value) {
      bits |= kChangedValue;
      s.value = c.value;
    }
  }
  return bits;
}

bool Valid(int id) {
  return id >= 0 && id < tarvelo::form::kControlCount;
}

const Control& At(int id) {
  return (*form)[static_cast<Id>(id)];
}

const char* HandOut(std::string_view text) {
  lastText = text;
  return text.data();
}

// What tv_text hands out.
enum TextOf : int {
  kName,
  kCaption,
  kText,
  kAccessibleName,
  kAccessibleDescription,
  kMessage,      // the message to show now, or the empty text
  kFormCaption,  // the window's caption
  kValueText,    // what a scroll bar's position stands for ("-0.2513", "red 255")
};

// What tv_number hands out.
enum NumberOf : int {
  kKind,
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kFontSize,
  kMin,
  kMax,
  kValue,
  kBackColor,  // -1 when the control shows the form's own
  kCentred,
  kAccessKey,
  kTabIndex,
  kShownLeft,  // the part that the controls in front leave showing
  kShownTop,
  kShownWidth,
  kShownHeight,
};

}  // namespace

extern "C" {

// Makes the form at the given device pixel ratio and runs its Load handler. Returns the number
// of controls; ids run from 0 to that number - 1.
EMSCRIPTEN_KEEPALIVE int tv_start(double devicePixelRatio) {
  form = std::make_unique<Form1>(devicePixelRatio);
  return tarvelo::form::kControlCount;
}

EMSCRIPTEN_KEEPALIVE int tv_number(int what, int id) {
  if (!Valid(id)) return 0;
  const Control& c = At(id);
  switch (what) {
    case kKind:
      return static_cast<int>(c.kind);
    case kLeft:
      return c.place.left;
    case kTop:
      return c.place.top;
    case kWidth:
      return c.place.width;
    case kHeight:
      return c.place.height;
    case kFontSize:
      return c.fontSize;
    case kMin:
      return c.min;
    case kMax:
      return c.max;
    case kValue:
      return c.value;
    case kBackColor:
      return c.hasBackColor ? static_cast<int>(c.backColor) : -1;
    case kCentred:
      return c.centred ? 1 : 0;
    case kAccessKey:
      return c.accessKey;
    case kTabIndex:
      return c.tabIndex;
    case kShownLeft:
      return form->ShownPart(Id(id)).left;
    case kShownTop:
      return form->ShownPart(Id(id)).top;
    case kShownWidth:
      return form->ShownPart(Id(id)).width;
    case kShownHeight:
      return form->ShownPart(Id(id)).height;
    default:
      return 0;
  }
}

EMSCRIPTEN_KEEPALIVE const char* tv_text(int what, int id) {
  switch (what) {
    case kMessage:
      return HandOut(form->Message());
    case kFormCaption:
      return HandOut(form->Caption());
    default:
      break;
  }
  if (!Valid(id)) return HandOut({});
  const Control& c = At(id);
  switch (what) {
    case kName:
      return HandOut(c.name);
    case kCaption:
      return HandOut(c.caption);
    case kText:
      return HandOut(c.text);
    case kAccessibleName:
      return HandOut(c.accessibleName);
    case kAccessibleDescription:
      return HandOut(c.accessibleDescription);
    case kValueText:
      return HandOut(c.valueText);
    default:
      return HandOut({});
  }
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

// The bits to tell of one control's changes (Told), then forgets them.
EMSCRIPTEN_KEEPALIVE unsigned tv_take_changed(int id) {
  return Valid(id) ? Tell(id, form->TakeChanged(static_cast<Id>(id))) : 0u;
}

// For a control that the page shows whole: every bit, its changes forgotten and all it holds
// taken as shown.
EMSCRIPTEN_KEEPALIVE unsigned tv_take_everything(int id) {
  if (!Valid(id)) return 0u;
  form->TakeChanged(static_cast<Id>(id));
  shown[static_cast<std::size_t>(id)] = {};
  const unsigned told = Tell(id, tarvelo::form::kChangedText | tarvelo::form::kChangedAccessible |
                                     tarvelo::form::kChangedValue);
  return kToldEverything | (told & kToldSelected);
}

// Every control with a change to tell since the last call, as pairs of its id and the bits to
// tell (Told), then forgets them: a place that stays valid, ended by an id of -1. One call
// after an act, where most controls did not change.
EMSCRIPTEN_KEEPALIVE const int* tv_take_changes() {
  static int changes[2 * tarvelo::form::kControlCount + 1];
  int n = 0;
  for (int id = 0; id < tarvelo::form::kControlCount; ++id) {
    const unsigned bits = Tell(id, form->TakeChanged(static_cast<Id>(id)));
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
  if (!Valid(id)) return;
  shown[static_cast<std::size_t>(id)].text = input;  // the box shows what the user typed
  form->UserTypes(static_cast<Id>(id), input);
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
EMSCRIPTEN_KEEPALIVE void tv_closes() {
  form->UserCloses();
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
