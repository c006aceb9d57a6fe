// Taking the plane along, as the web page sees it (form/share.h): the link's fragment written
// and opened, the values as text, the picture as SVG, the picture's menu. Plain C functions
// over the page's form (core_api.cpp); a text crosses as a pointer into the module's memory
// and its length in bytes (UTF-8, tv_share_length), valid until the next call of this file
// that hands out or takes a text.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "form/share.h"
#include "web/page_form.h"

namespace {

using tarvelo::form::kPictureMenu;

std::string handedOut;  // the text handed out last
std::string linkInput;  // the fragment being handed in
std::uint64_t svgForgotten = 0;

// What tv_share_text hands out.
enum ShareText : int {
  kFragment,          // the form's state as the link's fragment, without "#"
  kValues,            // the values as plain text, two lines
  kSvg,               // the picture as an SVG file (tv_svg_forgotten then tells its gap)
  kPngFileName,       // "tarvelo-plane.png"
  kSvgFileName,       // "tarvelo-plane.svg"
  kSvgForgottenText,  // what to tell the user when the SVG lacks the earliest lines
  kMenuName,          // the picture menu's accessible name
};

const char* HandOut(std::string text) {
  handedOut = std::move(text);
  return handedOut.c_str();
}

bool ValidItem(int i) {
  return i >= 0 && i < static_cast<int>(kPictureMenu.size());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tv_share_text(int what) {
  switch (what) {
    case kFragment:
      return HandOut(tarvelo::form::LinkFragment(PageForm()));
    case kValues:
      return HandOut(tarvelo::form::ValuesText(PageForm()));
    case kSvg: {
      tarvelo::form::PictureSvg svg = tarvelo::form::PictureAsSvg(PageForm().Picture());
      svgForgotten = svg.forgotten;
      return HandOut(std::move(svg.svg));
    }
    case kPngFileName:
      return HandOut(tarvelo::form::kPngFileName);
    case kSvgFileName:
      return HandOut(tarvelo::form::kSvgFileName);
    case kSvgForgottenText:
      return HandOut(tarvelo::form::kSvgForgottenNotice);
    case kMenuName:
      return HandOut(tarvelo::form::kPictureMenuName);
    default:
      return HandOut({});
  }
}

// The length in bytes of the text that this file handed out last.
EMSCRIPTEN_KEEPALIVE int tv_share_length() {
  return static_cast<int>(handedOut.size());
}

// How many of the picture's earliest lines the SVG handed out last leaves out (0: none).
EMSCRIPTEN_KEEPALIVE double tv_svg_forgotten() {
  return static_cast<double>(svgForgotten);
}

// The place for a fragment of `length` bytes that the page hands in with tv_open_link.
EMSCRIPTEN_KEEPALIVE char* tv_link_input(int length) {
  linkInput.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return linkInput.data();
}

// Opens the fragment handed in (without "#") on the form: restores what it holds and draws it
// once. Gives the notice of what was left out (empty when nothing was), a text as above.
EMSCRIPTEN_KEEPALIVE const char* tv_open_link() {
  return HandOut(tarvelo::form::OpenLink(PageForm(), linkInput));
}

// The picture menu: its number of items, and of item i (in the order shown) its text and the
// key shown beside it (what 0 and 1, a text as above) or its action and whether it is the
// page's alone (what 0 and 1, numbers).
EMSCRIPTEN_KEEPALIVE int tv_menu_count() {
  return static_cast<int>(kPictureMenu.size());
}
EMSCRIPTEN_KEEPALIVE const char* tv_menu_text(int i, int what) {
  if (!ValidItem(i)) return HandOut({});
  return HandOut(what == 0 ? kPictureMenu[i].text : kPictureMenu[i].shortcut);
}
EMSCRIPTEN_KEEPALIVE int tv_menu_number(int i, int what) {
  if (!ValidItem(i)) return -1;
  return what == 0 ? static_cast<int>(kPictureMenu[i].action) : (kPictureMenu[i].pageOnly ? 1 : 0);
}

}  // extern "C"
