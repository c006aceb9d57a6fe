#include "form/share.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvelo::form {
namespace {

enum class KeyKind { kText, kPosition, kBox, kColour };

struct Key {
  const char* name;
  KeyKind kind;
  Id id;  // the control; for the colour, the red bar
};

// Every key of version 1, in the order written.
constexpr std::array<Key, 24> kKeys = {{
    {"a", KeyKind::kText, ABC_TXT(0)},       {"b", KeyKind::kText, ABC_TXT(1)},
    {"c", KeyKind::kText, ABC_TXT(2)},       {"d", KeyKind::kText, kD_TXT},
    {"al", KeyKind::kText, ABG_TXT(0)},      {"be", KeyKind::kText, ABG_TXT(1)},
    {"ga", KeyKind::kText, ABG_TXT(2)},      {"s", KeyKind::kText, kMaxArea_TXT},
    {"as", KeyKind::kPosition, ABC_HSB(0)},  {"bs", KeyKind::kPosition, ABC_HSB(1)},
    {"cs", KeyKind::kPosition, ABC_HSB(2)},  {"ds", KeyKind::kPosition, kD_HSB},
    {"als", KeyKind::kPosition, ABG_HSB(0)}, {"bes", KeyKind::kPosition, ABG_HSB(1)},
    {"gas", KeyKind::kPosition, ABG_HSB(2)}, {"ss", KeyKind::kPosition, kArea_VSB},
    {"ax", KeyKind::kBox, ABC_CHK(0)},       {"bx", KeyKind::kBox, ABC_CHK(1)},
    {"cx", KeyKind::kBox, ABC_CHK(2)},       {"dx", KeyKind::kBox, kD_CHK},
    {"alx", KeyKind::kBox, ABG_CHK(0)},      {"bex", KeyKind::kBox, ABG_CHK(1)},
    {"gax", KeyKind::kBox, ABG_CHK(2)},      {"col", KeyKind::kColour, color_HSB(0)},
}};

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

constexpr char kHex[] = "0123456789ABCDEF";

// The bytes of one UTF-8 character starting with `lead` (1 for a byte that starts none).
std::size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Appends the text escaped, cut to whole characters within kMaxLinkTextLength.
void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n =
        std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::size_t length = 0;
    for (std::size_t k = 0; k < n; ++k) {
      length += Unreserved(static_cast<unsigned char>(text[i + k])) ? 1 : 3;
    }
    if (written + length > kMaxLinkTextLength) break;
    written += length;
    for (std::size_t k = 0; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (Unreserved(c)) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    i += n;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    std::uint32_t cp = lead;
    if (lead < 0x80) {
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      cp = lead & 0x07;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n;
  }
  return true;
}

// Why a pair was left out, as the notice says it; nullptr when it was read.
using Why = const char*;

Why Unescape(std::string_view value, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    if (i + 2 >= value.size()) return "a bad escape";
    const int hi = HexDigit(value[i + 1]);
    const int lo = HexDigit(value[i + 2]);
    if (hi < 0 || lo < 0) return "a bad escape";
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (!ValidUtf8(out)) return "a bad escape";
  if (out.size() > kMaxLinkTextLength) return "too long";
  for (const char c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "a control character";
  }
  return nullptr;
}

// A whole number of at most five digits, no sign.
bool WholeNumber(std::string_view value, int& out) {
  if (value.empty() || value.size() > 5) return false;
  out = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

Why ReadPair(const Form1& form, const Key& key, std::string_view value, FormState& state) {
  switch (key.kind) {
    case KeyKind::kText: {
      std::string text;
      if (const Why why = Unescape(value, text)) return why;
      state.text[key.id] = std::move(text);
      return nullptr;
    }
    case KeyKind::kPosition: {
      int n = 0;
      if (!WholeNumber(value, n)) return "not a whole number";
      const Control& c = form[key.id];
      if (n < c.min || n > c.max) return "out of range";
      state.value[key.id] = static_cast<std::int16_t>(n);
      return nullptr;
    }
    case KeyKind::kBox:
      if (value != "0" && value != "1") return "neither 0 nor 1";
      state.value[key.id] = static_cast<std::int16_t>(value == "1" ? 1 : 0);
      return nullptr;
    case KeyKind::kColour: {
      if (value.size() != 6) return "not six hexadecimal digits";
      std::array<std::int16_t, 3> rgb{};
      for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(value[2 * i]);
        const int lo = HexDigit(value[2 * i + 1]);
        if (hi < 0 || lo < 0) return "not six hexadecimal digits";
        rgb[i] = static_cast<std::int16_t>(hi * 16 + lo);
      }
      for (int i = 0; i < 3; ++i) state.value[color_HSB(i)] = rgb[i];
      return nullptr;
    }
  }
  return "unknown";
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A sign, digits with at most one point (at least one digit), an optional exponent.
bool PlainNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

// Appends a box's text as the values say it: a number as it stands, anything else quoted.
void AppendShown(std::string& out, std::string_view text) {
  const std::string_view t = Trimmed(text);
  const bool number = PlainNumber(t);
  if (!number) out += '"';
  out += t;
  if (!number) out += '"';
}

// Appends a term of the sum after the first: " + 3y", " - 3y", " + "abc"y".
void AppendTerm(std::string& out, std::string_view text, char letter) {
  std::string_view t = Trimmed(text);
  const bool signed_ = PlainNumber(t) && (t.front() == '-' || t.front() == '+');
  out += signed_ && t.front() == '-' ? " - " : " + ";
  if (signed_) t.remove_prefix(1);
  AppendShown(out, t);
  if (letter != 0) out += letter;
}

// Appends "rrggbb".
void AppendColour(std::string& out, Colour c) {
  constexpr char kLower[] = "0123456789abcdef";
  for (const int v : {Red(c), Green(c), Blue(c)}) {
    out += kLower[v >> 4];
    out += kLower[v & 15];
  }
}

void AppendNumber(std::string& out, std::uint64_t n) {
  char digits[24];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out += digits[--k];
}

static_assert(kLinkVersion == 1 && kMaxFragmentLength == 2000, "the texts below say so");

}  // namespace

std::string LinkFragment(const Form1& form) {
  std::string out = "v=1";
  const Colour bars =
      Rgb(form[color_HSB(0)].value, form[color_HSB(1)].value, form[color_HSB(2)].value);
  for (const Key& key : kKeys) {
    // The start's colour stands with the bars not yet used: no colour.
    if (key.kind == KeyKind::kColour && form.LineColour() != bars) continue;
    out += '&';
    out += key.name;
    out += '=';
    const Control& c = form[key.id];
    if (key.kind == KeyKind::kText) {
      AppendEscaped(out, c.text);
    } else if (key.kind == KeyKind::kColour) {
      AppendColour(out, bars);
    } else {
      AppendNumber(out, static_cast<std::uint64_t>(c.value));
    }
  }
  return out;
}

LinkRead ReadLinkFragment(const Form1& form, std::string_view fragment) {
  LinkRead read;
  if (fragment.empty()) return read;
  constexpr char kStart[] = " Tarvelo starts as usual.";
  std::string& notice = read.notice;
  if (fragment.size() > kMaxFragmentLength) {
    notice = "The link is too long to be read (over 2000 characters after the #).";
    notice += kStart;
    return read;
  }
  std::vector<std::string_view> pairs;
  for (std::size_t start = 0; start <= fragment.size();) {
    const std::size_t end = std::min(fragment.find('&', start), fragment.size());
    if (end > start) pairs.push_back(fragment.substr(start, end - start));
    start = end + 1;
  }
  if (pairs.empty() || pairs.front().substr(0, 2) != "v=") {
    notice = "The link does not say which version of Tarvelo wrote it, so it cannot be read.";
    notice += kStart;
    return read;
  }
  if (pairs.front() != "v=1") {
    notice = "The link was written by another version of Tarvelo and cannot be read.";
    notice += kStart;
    return read;
  }

  // The key of each pair; nullptr for one not known or without "=".
  std::vector<const Key*> keys(pairs.size(), nullptr);
  std::array<int, kKeys.size()> count{};
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const std::size_t eq = pairs[i].find('=');
    if (eq == std::string_view::npos) continue;
    for (const Key& key : kKeys) {
      if (pairs[i].substr(0, eq) == key.name) keys[i] = &key;
    }
    if (keys[i]) ++count[static_cast<std::size_t>(keys[i] - kKeys.data())];
  }

  std::string list;
  const auto leave = [&](const char* name, const char* why) {
    if (!list.empty()) list += "; ";
    list += name;
    if (why == nullptr) return;
    list += " (";
    list += why;
    list += ')';
  };
  int unknown = 0;
  std::array<bool, kKeys.size()> told{};
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const Key* key = keys[i];
    if (!key) {
      ++unknown;
      continue;
    }
    const auto k = static_cast<std::size_t>(key - kKeys.data());
    const char* name =
        key->kind == KeyKind::kColour ? "Line colour" : form[key->id].accessibleName.c_str();
    if (count[k] > 1) {
      if (!told[k]) leave(name, "given twice");
      told[k] = true;
    } else if (const Why why =
                   ReadPair(form, *key, pairs[i].substr(pairs[i].find('=') + 1), read.state)) {
      leave(name, why);
    } else {
      read.any = true;
    }
  }
  if (unknown == 1) leave("a part that Tarvelo does not know", nullptr);
  if (unknown > 1) {
    leave("", nullptr);
    AppendNumber(list, static_cast<std::uint64_t>(unknown));
    list += " parts that Tarvelo does not know";
  }
  if (list.empty()) return read;
  notice = read.any ? "Some of the link could not be read and was left out: "
                    : "The link could not be read: ";
  notice += list;
  notice += '.';
  notice += read.any ? " The rest is as the link says." : kStart;
  return read;
}

std::string OpenLink(Form1& form, std::string_view fragment) {
  LinkRead read = ReadLinkFragment(form, fragment);
  if (read.any) form.Restore(read.state);
  return read.notice;
}

std::string ValuesText(const Form1& form) {
  std::string out;
  AppendShown(out, form[ABC_TXT(0)].text);
  out += 'x';
  AppendTerm(out, form[ABC_TXT(1)].text, 'y');
  AppendTerm(out, form[ABC_TXT(2)].text, 'z');
  AppendTerm(out, form[kD_TXT].text, 0);
  out += " = 0\n";
  for (int i = 0; i < 3; ++i) {
    out += i == 0 ? "alpha " : i == 1 ? ", beta " : ", gamma ";
    AppendShown(out, form[ABG_TXT(i)].text);
  }
  return out;
}

PictureSvg PictureAsSvg(const PixelBuffer& picture) {
  PictureSvg out;
  const LineTrail& trail = picture.Trail();
  out.lines = trail.Size();
  out.forgotten = trail.Forgotten();
  std::string& s = out.svg;
  s.reserve(400 + out.lines * 24);
  // The square picture's side, as it stands in the file (width, height, the viewBox's).
  const auto side = [&s, &picture](const char* before) {
    s += before;
    AppendNumber(s, static_cast<std::uint64_t>(picture.LogicalWidth()));
  };
  side(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  side("\" height=\"");
  side("\" viewBox=\"0 0 ");
  side(" ");
  s += "\">\n<title>Tarvelo: the axes and the plane's cross-point triangles</title>\n<!-- ";
  AppendNumber(s, out.lines);
  s += " lines, one pixel wide, in the order they were drawn since the picture was last "
       "cleared. -->\n";
  if (out.forgotten > 0) {
    s += "<!-- The picture had more lines than Tarvelo keeps: its earliest ";
    AppendNumber(s, out.forgotten);
    s += " lines are not in this file. -->\n";
  }
  side("<rect width=\"");
  side("\" height=\"");
  s += "\" fill=\"#";
  AppendColour(s, picture.Background());
  s += "\"/>\n<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
       "shape-rendering=\"crispEdges\">\n";
  // The centre of a twip's pixel at 15 twips a pixel, written as n.5.
  const auto centre = [&s](char before, float twips) {
    s += before;
    const double pixel = std::floor(static_cast<double>(twips) / 15.0);
    const auto n = static_cast<std::int64_t>(std::clamp(pixel, -1e9, 1e9));
    if (n < 0) s += '-';
    AppendNumber(s, static_cast<std::uint64_t>(n < 0 ? -n - 1 : n));
    s += ".5";
  };
  bool open = false;
  std::uint32_t colour = 0;
  trail.ForEach([&](const LineTrail::Line& line) {
    if (!open || line.colour != colour) {
      s += open ? "\"/>\n<path stroke=\"#" : "<path stroke=\"#";
      AppendColour(s, line.colour);
      s += "\" d=\"";
      colour = line.colour;
      open = true;
    } else {
      s += ' ';
    }
    centre('M', line.x1);
    centre(' ', line.y1);
    centre('L', line.x2);
    centre(' ', line.y2);
  });
  if (open) s += "\"/>\n";
  s += "</g>\n</svg>\n";
  return out;
}

}  // namespace tarvelo::form
