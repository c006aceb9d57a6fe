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

// What tv_share_text hands out: its selector is its place in this table (the page takes them
// by name from the core's description, ShareDescription).
struct ShareTextOf {
  const char* name;
  std::string (*of)();
};
const ShareTextOf kShareTexts[] = {
    // the form's state as the link's fragment, without "#"
    {"fragment", [] { return tarvelo::form::LinkFragment(PageForm()); }},
    // the values as plain text, two lines
    {"values", [] { return tarvelo::form::ValuesText(PageForm()); }},
    // the picture as an SVG file (tv_svg_forgotten then tells its gap)
    {"svg",
     [] {
       tarvelo::form::PictureSvg svg = tarvelo::form::PictureAsSvg(PageForm().Picture());
       svgForgotten = svg.forgotten;
       return std::move(svg.svg);
     }},
    {"pngName", [] { return std::string(tarvelo::form::kPngFileName); }},
    {"svgName", [] { return std::string(tarvelo::form::kSvgFileName); }},
    // what to tell the user when the SVG lacks the earliest lines
    {"svgForgotten", [] { return std::string(tarvelo::form::kSvgForgottenNotice); }},
    // the picture menu's accessible name
    {"menuName", [] { return std::string(tarvelo::form::kPictureMenuName); }},
};

// The name the page knows a menu item's action by.
const char* ActionName(tarvelo::form::PictureAction action) {
  using tarvelo::form::PictureAction;
  switch (action) {
    case PictureAction::kCopyPicture:
      return "copyPicture";
    case PictureAction::kSavePng:
      return "savePng";
    case PictureAction::kSaveSvg:
      return "saveSvg";
    case PictureAction::kCopyValues:
      return "copyValues";
    case PictureAction::kCopyLink:
      return "copyLink";
  }
  return "";
}

// What tv_menu_text hands out of an item: its selector is its place in this table.
struct MenuTextOf {
  const char* name;
  const char* (*of)(const tarvelo::form::PictureMenuItem& item);
};
constexpr MenuTextOf kMenuTexts[] = {
    {"text", [](const tarvelo::form::PictureMenuItem& item) { return item.text; }},
    // the key shown beside the text, or the empty text
    {"shortcut", [](const tarvelo::form::PictureMenuItem& item) { return item.shortcut; }},
    // what the item does, by name: "copyPicture", "savePng", ...
    {"action", [](const tarvelo::form::PictureMenuItem& item) { return ActionName(item.action); }},
};

template <typename Table>
std::string Selectors(const Table& table) {
  std::string out = "{";
  int selector = 0;
  for (const auto& entry : table) {
    if (out.size() > 1) out += ",";
    out += "\"" + std::string(entry.name) + "\":" + std::to_string(selector++);
  }
  return out + "}";
}

const char* HandOut(std::string text) {
  handedOut = std::move(text);
  return handedOut.c_str();
}

bool ValidItem(int i) {
  return i >= 0 && i < static_cast<int>(kPictureMenu.size());
}

}  // namespace

std::string ShareDescription() {
  return "\"share\":" + Selectors(kShareTexts) + ",\"menu\":" + Selectors(kMenuTexts);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tv_share_text(int what) {
  if (what < 0 || what >= static_cast<int>(std::size(kShareTexts))) return HandOut({});
  return HandOut(kShareTexts[what].of());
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

// The picture menu: its number of items, and of item i (in the order shown) a text (what: a
// selector of kMenuTexts), as above.
EMSCRIPTEN_KEEPALIVE int tv_menu_count() {
  return static_cast<int>(kPictureMenu.size());
}
EMSCRIPTEN_KEEPALIVE const char* tv_menu_text(int i, int what) {
  if (!ValidItem(i) || what < 0 || what >= static_cast<int>(std::size(kMenuTexts))) {
    return HandOut({});
  }
  return HandOut(kMenuTexts[what].of(kPictureMenu[static_cast<std::size_t>(i)]));
}

}  // extern "C"
