/*
 * Carries the form's state into a link fragment and back, and renders its values as text and its
 * picture as SVG. One key table drives both directions of the link: the writer walks it in order,
 * and the reader looks each pair's name up in it and checks the value by the key's kind. Reading
 * fills a separate FormState and leaves the form alone; OpenLink then restores the form in one
 * step, and only if some pair was read. The text and SVG writers only read what they are given and
 * share small number and colour helpers with the link code.
 */
#include "form/share.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tarvelo::form {
namespace {

enum class KeyKind { kText, kPosition, kBox, kColour };

// The kind picks both how LinkFragment writes the control and how ReadPair checks it, so a new
// kind needs a case in both switches.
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

// The ranges are spelled out, so the answer does not depend on the locale as isalnum would.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Indexed by a half byte, 0 to 15. Escaped writes these upper-case digits, while HexDigit reads
// either case.
constexpr char kHex[] = "0123456789ABCDEF";

// The bytes of one UTF-8 character starting with `lead` (1 for a byte that starts none).
std::size_t CharLength(unsigned char lead) {
  // The tests run from the highest range down: 0xE2 fails the first and passes the second, giving
  // 3. A continuation byte, 0x80 to 0xBF, falls through to 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The text escaped, cut to whole characters within kMaxLinkTextLength.
std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The minimum keeps a character cut off at the end of the text from being read past it: a last
    // byte 0xE2 asks for 3 but gets 1.
    const std::size_t n =
        std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string one;
    for (std::size_t k = 0; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (Unreserved(c)) {
        one += static_cast<char>(c);
      } else {
        one += '%';
        // The high half comes first: 0xE2 gives 14 and 2, so "%E2".
        one += kHex[c >> 4];
        one += kHex[c & 15];
      }
    }
    // The limit counts escaped characters, and a character goes in whole or not at all. With 112
    // used, a three-byte character needs 9 more, makes 121 and ends the text. Stopping here,
    // rather than trying shorter characters further on, keeps the result a true start of the text.
    if (out.size() + one.size() > kMaxLinkTextLength) break;
    out += one;
    i += n;
  }
  return out;
}

// Gives -1 for anything else, so callers must test both digits before combining them.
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
    // An ASCII byte needs nothing more: n stays 1 and cp is the byte itself.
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
      // Continuation bytes without a lead end here, as do 0xC0 and 0xC1, which could only encode
      // characters that fit in one byte.
      return false;
    }
    // Must come before the loop below, which reads the n - 1 bytes after the lead unchecked.
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC starts with 2, then gives 130, then 8364,
      // which is U+20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses characters written longer than needed (E0 80 80 gives 0), values past the end of
    // Unicode (F4 90 80 80 gives 0x110000) and surrogates. Two-byte forms need no such test, since
    // their leads start at 0xC2.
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

// Decodes first and checks the result afterwards. On failure `out` may hold part of the text, so
// it is to be used only when nullptr comes back.
Why Unescape(std::string_view value, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // Both digits must lie inside the value: "%4" has size 2 and is refused at i = 0, while "%41"
    // passes.
    if (i + 2 >= value.size()) return "a bad escape";
    const int hi = HexDigit(value[i + 1]);
    const int lo = HexDigit(value[i + 2]);
    if (hi < 0 || lo < 0) return "a bad escape";
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Checked on the decoded bytes, because one character may be spread over several escapes.
  if (!ValidUtf8(out)) return "a bad escape";
  // Counts decoded bytes, whereas Escaped counts escaped characters. Decoding does not lengthen a
  // text, so one cut by Escaped is within this limit.
  if (out.size() > kMaxLinkTextLength) return "too long";
  for (const char c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "a control character";
  }
  return nullptr;
}

// A whole number of at most five digits, no sign.
bool WholeNumber(std::string_view value, int& out) {
  // Five digits reach 99999 at most, so the sum below cannot overflow an int. Leading zeros count
  // as digits: "00050" is 50.
  if (value.empty() || value.size() > 5) return false;
  out = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// Each case stores into `state` only after the whole value has passed, so a refused pair leaves
// nothing behind.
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
      // The range test comes before the narrowing to 16 bits, since five digits can exceed the
      // 32767 that int16_t holds.
      if (n < c.min || n > c.max) return "out of range";
      state.value[key.id] = static_cast<std::int16_t>(n);
      return nullptr;
    }
    case KeyKind::kBox:
      // Compared as text, so "01" and an empty value are refused.
      if (value != "0" && value != "1") return "neither 0 nor 1";
      state.value[key.id] = static_cast<std::int16_t>(value == "1" ? 1 : 0);
      return nullptr;
    case KeyKind::kColour: {
      if (value.size() != 6) return "not six hexadecimal digits";
      // All three parts are gathered here first, so a bad digit in the blue part does not leave
      // red and green already stored.
      std::array<std::int16_t, 3> rgb{};
      for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(value[2 * i]);
        const int lo = HexDigit(value[2 * i + 1]);
        if (hi < 0 || lo < 0) return "not six hexadecimal digits";
        // For "ff8000" this gives 255, 128 and 0.
        rgb[i] = static_cast<std::int16_t>(hi * 16 + lo);
      }
      for (int i = 0; i < 3; ++i) state.value[color_HSB(i)] = rgb[i];
      return nullptr;
    }
  }
  return "unknown";
}

// What the notice calls the control of a key.
std::string NameOf(const Form1& form, const Key& key) {
  // The key holds only the red bar's id, but the pair stands for all three bars, so the name is
  // given here.
  if (key.kind == KeyKind::kColour) return "Line colour";
  return form[key.id].accessibleName;
}

// The result is a view into the caller's text, which must outlive it. Text of blanks alone becomes
// empty.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A sign, digits with at most one point (at least one digit), an optional exponent.
bool PlainNumber(std::string_view s) {
  // Accepts "2", "-.5", "5." and "1e-3"; refuses an empty text, ".", "1e" and "1.2.3".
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
  // Anything left over makes the text no number: "3y" stops at the y, "1.2.3" at the second point.
  return i == s.size();
}

// A box's text as the values say it: a number as it stands, anything else quoted.
std::string Shown(std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (PlainNumber(t)) return std::string(t);
  return "\"" + std::string(t) + "\"";
}

// A term of the sum after the first: " + 3y", " - 3y", " + "abc"y".
std::string Term(std::string_view text, const char* letter) {
  const std::string_view t = Trimmed(text);
  // PlainNumber is tested first because it refuses an empty text, on which front() must not be
  // called. "-12" with an empty letter becomes " - 12".
  if (PlainNumber(t) && t.front() == '-') return " - " + std::string(t.substr(1)) + letter;
  if (PlainNumber(t) && t.front() == '+') return " + " + std::string(t.substr(1)) + letter;
  return " + " + Shown(t) + letter;
}

std::string HexColour(Colour c) {
  // Room for "#", six digits and the terminating null.
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", Red(c), Green(c), Blue(c));
  return out;
}

}  // namespace

std::string LinkFragment(const Form1& form) {
  std::string out = "v=" + std::to_string(kLinkVersion);
  for (const Key& key : kKeys) {
    const Control& c = form[key.id];
    std::string value;
    switch (key.kind) {
      case KeyKind::kText:
        value = Escaped(c.text);
        break;
      case KeyKind::kPosition:
      case KeyKind::kBox:
        value = std::to_string(c.value);
        break;
      case KeyKind::kColour: {
        const Colour bars =
            Rgb(form[color_HSB(0)].value, form[color_HSB(1)].value, form[color_HSB(2)].value);
        // This `continue` belongs to the loop over the keys, not to the switch, so the whole pair
        // is skipped, its name included.
        if (form.LineColour() != bars) continue;  // the start's colour: the bars not yet used
        // Drops the "#", leaving the six digits that ReadPair expects.
        value = HexColour(bars).substr(1);
        break;
      }
    }
    out += '&';
    out += key.name;
    out += '=';
    out += value;
  }
  return out;
}

// The form supplies only slider ranges and control names. The early returns leave `any` false and
// the state unfilled.
LinkRead ReadLinkFragment(const Form1& form, std::string_view fragment) {
  LinkRead read;
  if (fragment.empty()) return read;
  constexpr char kStart[] = " Tarvelo starts as usual.";
  if (fragment.size() > kMaxFragmentLength) {
    read.notice = std::string("The link is too long to be read (over ") +
                  std::to_string(kMaxFragmentLength) + " characters after the #)." + kStart;
    return read;
  }
  std::vector<std::string_view> pairs;
  for (std::size_t start = 0; start <= fragment.size();) {
    // For the last pair find gives npos, which the minimum turns into the size; start then passes
    // the size and the loop ends. Empty pieces are dropped, so "v=1&&a=2&" gives two pairs.
    const std::size_t end = std::min(fragment.find('&', start), fragment.size());
    if (end > start) pairs.push_back(fragment.substr(start, end - start));
    start = end + 1;
  }
  if (pairs.empty() || pairs.front().substr(0, 2) != "v=") {
    read.notice = std::string(
                      "The link does not say which version of Tarvelo wrote it, so it "
                      "cannot be read.") +
                  kStart;
    return read;
  }
  // Compared as text, so "v=01" is refused too.
  if (pairs.front() != "v=" + std::to_string(kLinkVersion)) {
    read.notice =
        std::string("The link was written by another version of Tarvelo and cannot be read.") +
        kStart;
    return read;
  }

  // Gives a pointer into kKeys, from which the loops below work out an index, or nullptr. The
  // version is not in the table, so a second "v=1" counts as unknown.
  const auto keyOf = [](std::string_view pair) {
    const std::string_view name = pair.substr(0, pair.find('='));
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) { return name == k.name; });
    return found == kKeys.end() ? nullptr : &*found;
  };
  // Counting comes before reading because the first of two equal keys must be refused as well. A
  // pair without "=" is not counted: "a&a=2" still reads a as 2 and reports one unknown part.
  std::array<int, kKeys.size()> count{};
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    if (const Key* key = keyOf(pairs[i]); key && pairs[i].find('=') != std::string_view::npos) {
      ++count[static_cast<std::size_t>(key - kKeys.data())];
    }
  }

  std::vector<std::string> left;
  int unknown = 0;
  std::array<bool, kKeys.size()> told{};
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const std::string_view pair = pairs[i];
    const std::size_t eq = pair.find('=');
    const Key* key = keyOf(pair);
    if (!key || eq == std::string_view::npos) {
      ++unknown;
      continue;
    }
    const auto k = static_cast<std::size_t>(key - kKeys.data());
    if (count[k] > 1) {
      // Names a repeated key once, however many copies follow.
      if (!told[k]) left.push_back(NameOf(form, *key) + " (given twice)");
      told[k] = true;
      continue;
    }
    // The split is at the first "=", so a text may itself contain one. Nothing after it is an
    // empty text for a text box, but a refusal for the other kinds.
    if (const Why why = ReadPair(form, *key, pair.substr(eq + 1), read.state)) {
      left.push_back(NameOf(form, *key) + " (" + why + ")");
      continue;
    }
    read.any = true;
  }
  // Unknown parts are counted, not quoted, so the notice holds only control names and fixed
  // wording, none of the link's own text.
  if (unknown == 1) left.emplace_back("a part that Tarvelo does not know");
  if (unknown > 1) left.push_back(std::to_string(unknown) + " parts that Tarvelo does not know");
  if (left.empty()) return read;
  std::string list;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (i > 0) list += "; ";
    list += left[i];
  }
  read.notice = read.any ? "Some of the link could not be read and was left out: " + list +
                               ". The rest is as the link says."
                         : "The link could not be read: " + list + "." + kStart;
  return read;
}

std::string OpenLink(Form1& form, std::string_view fragment) {
  LinkRead read = ReadLinkFragment(form, fragment);
  // The state is complete before the form changes, and the notice goes back whether or not
  // anything was restored.
  if (read.any) form.Restore(read.state);
  return read.notice;
}

std::string ValuesText(const Form1& form) {
  const auto text = [&form](Id id) { return std::string_view(form[id].text); };
  // The first term goes through Shown, not Term, so its sign stays attached: "-2" gives "-2x".
  std::string out =
      Shown(text(ABC_TXT(0))) + "x" + Term(text(ABC_TXT(1)), "y") + Term(text(ABC_TXT(2)), "z");
  std::string d = Term(text(kD_TXT), "");
  out += d + " = 0\n";
  out += "alpha " + Shown(text(ABG_TXT(0))) + ", beta " + Shown(text(ABG_TXT(1))) + ", gamma " +
         Shown(text(ABG_TXT(2)));
  return out;
}

PictureSvg PictureAsSvg(const PixelBuffer& picture) {
  PictureSvg out;
  const LineTrail& trail = picture.Trail();
  out.lines = trail.Size();
  out.forgotten = trail.Forgotten();
  const int w = picture.LogicalWidth();
  const int h = picture.LogicalHeight();
  std::string& s = out.svg;
  // An estimate that saves regrowth, not a limit.
  s.reserve(400 + out.lines * 24);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
       std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
       "\">\n";
  s += "<title>Tarvelo: the axes and the plane's cross-point triangles</title>\n";
  s += "<!-- " + std::to_string(out.lines) +
       " lines, one pixel wide, in the order they were drawn since the picture was last "
       "cleared. -->\n";
  if (out.forgotten > 0) {
    s += "<!-- The picture had more lines than Tarvelo keeps: its earliest " +
         std::to_string(out.forgotten) + " lines are not in this file. -->\n";
  }
  // SVG paints in document order, so the background must come before the lines.
  s += "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
       HexColour(picture.Background()) + "\"/>\n";
  s += "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" "
       "shape-rendering=\"crispEdges\">\n";
  // A twip's pixel at one logical pixel a pixel, its centre written as n.5.
  const auto centre = [](float twips) {
    // Floor, not truncation, keeps pixels left of or above the origin apart from pixel 0: 37 twips
    // is pixel 2, -20 twips is pixel -2.
    const double pixel = std::floor(static_cast<double>(twips) / 15.0);
    // Clamped first, because converting a double beyond the integer's range is undefined.
    const auto n = static_cast<long long>(std::clamp(pixel, -1e9, 1e9));
    // A negative pixel's centre lies nearer to zero than its number: pixel -2 gives "-1.5" and
    // pixel -1 gives "-0.5", where adding ".5" to the number would give "-2.5".
    return n < 0 ? "-" + std::to_string(-n - 1) + ".5" : std::to_string(n) + ".5";
  };
  bool open = false;
  std::uint32_t colour = 0;
  trail.ForEach([&](const LineTrail::Line& line) {
    // A path stays open across calls until the colour changes. `open` is tested as well because
    // the first line's colour may equal the initial 0.
    if (!open || line.colour != colour) {
      if (open) s += "\"/>\n";
      s += "<path stroke=\"" + HexColour(line.colour) + "\" d=\"";
      colour = line.colour;
      open = true;
    } else {
      s += ' ';
    }
    // Each line starts with its own M, so lines sharing a path are not joined to each other.
    s += 'M' + centre(line.x1) + ' ' + centre(line.y1) + 'L' + centre(line.x2) + ' ' +
         centre(line.y2);
  });
  // Closes the last path; a trail without lines opened none.
  if (open) s += "\"/>\n";
  s += "</g>\n</svg>\n";
  return out;
}

}  // namespace tarvelo::form
