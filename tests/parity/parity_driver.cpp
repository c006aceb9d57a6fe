// The model, the view and the form core on inputs read from stdin, one result line for each
// input line, printed so that two builds (native and WebAssembly) can be compared byte for
// byte: every double as its 16 hex digits of bits, every text escaped.
//
// Input lines (fields separated by one blank; a text field is escaped as Escape writes it; a
// double field is 0x and 16 hex digits of bits, or a text read as a number, or N/M for the
// quotient of two such):
//   read TEXT                         ReadNumber, and WriteNumber and Round4 of what it gave
//   write DOUBLE                      WriteNumber, reading it back, Round4
//   recompute A B C D                 Recompute of the source texts A, B, C with the text D
//   project X Y Z WIDTH               Proj3D of the standard view, and the bound test
//   scene ALPHA BETA GAMMA WIDTH RGB  DrawScene: every line, the edges, the description; the
//                                     lines also go into the trail pictures
//   pixels                            a hash of each trail picture and its dirty rectangle
//   clear                             clears the trail pictures
//   coefficient VALUE MIN MAX CHECK   CoefficientSliderValue
//   crosspoint WIDTH VALUE MIN MAX CHECK
//   scale VALUE MIN MAX               ScaleSliderWidth
//   typedscale TEXT                   ReadTypedScale
//   form RATIO                        a new Form1 at that device pixel ratio; then its state
//   type NAME TEXT | scroll NAME VALUE | check NAME 0/1 | click NAME | key LETTER | ok
//                                     an act of the user on the form (ok closes the message),
//                                     then its state
//   picture                           the form's state and a hash of its picture
// Empty lines and lines from # on give no output.
//
// `parity_driver --generate SEED COUNT` prints COUNT seeded random input lines instead (the
// native build makes them; both builds then read the same file).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/form1.h"
#include "model/number_text.h"
#include "model/recompute.h"
#include "model/round4.h"
#include "model/slider_mapping.h"
#include "view/pixel_buffer.h"
#include "view/projection.h"
#include "view/scene.h"
#include "view/scene_description.h"

namespace {

using namespace tarvelo;

// std::bit_cast, which emscripten's C++ library lacks.
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// --- Output -----------------------------------------------------------------------------

// A text with every byte outside the printable ASCII letters, and the backslash, as \xHH; the
// empty text as \e.
std::string Escape(std::string_view text) {
  if (text.empty()) return "\\e";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string Hex(std::uint64_t bits, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, bits >>= 4)
    out[static_cast<std::size_t>(i)] = kHex[bits & 15];
  return out;
}

std::string Bits(double v) {
  return Hex(BitCast<std::uint64_t>(v), 16);
}
std::string Bits(float v) {
  return Hex(BitCast<std::uint32_t>(v), 8);
}

// Stops the program on an input it cannot take (no exceptions: the WebAssembly build has none).
int inputLine = 0;  // the number of the line being run
[[noreturn]] void Fail(const std::string& what) {
  std::cout.flush();
  std::cerr << "parity_driver: input line " << inputLine << ": " << what << '\n';
  std::exit(1);
}

// --- Input ------------------------------------------------------------------------------

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view field) {
  if (field == "\\e") return {};
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x' &&
        HexValue(field[i + 2]) >= 0 && HexValue(field[i + 3]) >= 0) {
      out += static_cast<char>(HexValue(field[i + 2]) * 16 + HexValue(field[i + 3]));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

double DoubleField(std::string_view field) {
  if (field.size() == 18 && field.substr(0, 2) == "0x") {
    std::uint64_t bits = 0;
    for (char c : field.substr(2)) bits = bits * 16 + static_cast<std::uint64_t>(HexValue(c));
    return BitCast<double>(bits);
  }
  if (const std::size_t slash = field.find('/'); slash != std::string_view::npos) {
    return DoubleField(field.substr(0, slash)) / DoubleField(field.substr(slash + 1));
  }
  return ReadNumber(Unescape(field));
}

int IntField(std::string_view field) {
  return static_cast<int>(ReadNumber(field));
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t blank = line.find(' ');
    fields.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return fields;
}

// --- The commands -----------------------------------------------------------------------

std::string Number(double v) {
  return Bits(v) + " " + Escape(WriteNumber(v));
}

// Records every line it is given, and hands it on to the trail pictures.
class Recorder : public LineSurface {
 public:
  explicit Recorder(std::vector<PixelBuffer>& trail) : trail_(trail) {}
  void Line(float x1, float y1, float x2, float y2, Colour colour) override {
    lines += " line " + Bits(x1) + " " + Bits(y1) + " " + Bits(x2) + " " + Bits(y2) + " " +
             std::to_string(colour);
    for (PixelBuffer& picture : trail_) picture.Line(x1, y1, x2, y2, colour);
  }
  void Clear() override {
    for (PixelBuffer& picture : trail_) picture.Clear();
  }
  std::string lines;

 private:
  std::vector<PixelBuffer>& trail_;
};

// FNV-1a over a picture's pixels.
std::uint64_t PixelHash(const PixelBuffer& picture) {
  std::uint64_t hash = 14695981039346656037ull;
  const std::uint32_t* p = picture.Data();
  const std::size_t count =
      static_cast<std::size_t>(picture.Stride()) * static_cast<std::size_t>(picture.Height());
  for (std::size_t i = 0; i < count; ++i) {
    hash = (hash ^ p[i]) * 1099511628211ull;
  }
  return hash;
}

std::string Rect(const PixelRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

// What changed in the form's controls since the last time (each with the bits of what
// changed), and its state.
std::string FormState(form::Form1& f) {
  std::string out;
  for (int id = 0; id < form::kControlCount; ++id) {
    const unsigned changed = f.TakeChanged(form::Id(id));
    if (changed == 0) continue;
    const form::Control& c = f[form::Id(id)];
    out += " " + c.name + "/" + std::to_string(changed) + "@" + std::to_string(c.place.left) + "," +
           std::to_string(c.place.top) + "," + std::to_string(c.place.width) + "," +
           std::to_string(c.place.height) + "," + std::to_string(c.fontSize) + "=";
    switch (c.kind) {
      case form::Kind::kTextBox:
        out += Escape(c.text);
        break;
      case form::Kind::kCheckBox:
      case form::Kind::kHScrollBar:
      case form::Kind::kVScrollBar:
        out += std::to_string(c.min) + ":" + std::to_string(c.value) + ":" + std::to_string(c.max);
        break;
      default:
        out += Escape(c.caption) + ":" + Escape(c.accessibleName) + ":" +
               Escape(c.accessibleDescription) + ":" + std::to_string(c.backColor);
        break;
    }
  }
  out += " scale=" + Bits(f.Scale()) + " colour=" + std::to_string(f.LineColour());
  const CrossPoints p = f.LastCrossPoints();
  out += " cross=" + Bits(p.alpha) + "," + Bits(p.beta) + "," + Bits(p.gamma);
  out += " direction=" + std::to_string(f.Direction()) + " lines=" + std::to_string(f.LinesDrawn());
  out += " message=" + Escape(f.Message()) + " unloaded=" + std::to_string(f.Unloaded());
  out += " dirty=" + Rect(f.Picture().TakeDirty());
  return out;
}

class Driver {
 public:
  Driver() {
    for (double ratio : {1.0, 1.5, 2.0}) trail_.emplace_back(kDrawingAreaSide, kDarkGrey, ratio);
  }

  // The result line for one input line; empty for none.
  std::string Run(std::string_view line) {
    if (line.empty() || line[0] == '#') return {};
    const std::vector<std::string_view> f = Fields(line);
    const std::string_view command = f[0];
    std::string out(line);
    out += " =";
    const auto need = [&](std::size_t n) {
      if (f.size() != n + 1) {
        Fail("\"" + std::string(command) + "\" takes " + std::to_string(n) + " fields");
      }
    };
    if (command == "read") {
      need(1);
      const double v = ReadNumber(Unescape(f[1]));
      out += " " + Number(v) + " round4 " + Number(Round4(v));
    } else if (command == "write") {
      need(1);
      const double v = DoubleField(f[1]);
      const std::string text = WriteNumber(v);
      out +=
          " " + Escape(text) + " back " + Bits(ReadNumber(text)) + " round4 " + Number(Round4(v));
    } else if (command == "recompute") {
      need(4);
      const std::string a = Unescape(f[1]), b = Unescape(f[2]), c = Unescape(f[3]);
      const RecomputeResult r = Recompute({a, b, c}, Unescape(f[4]));
      switch (r.outcome) {
        case RecomputeOutcome::kWritten:
          out += " written";
          for (const std::string& t : r.targets) out += " " + Escape(t);
          break;
        case RecomputeOutcome::kZeroProduct:
          out += " zero-product";
          break;
        case RecomputeOutcome::kOutOfRange:
          out += " out-of-range";
          break;
      }
    } else if (command == "project") {
      need(4);
      const Projection view = Projection::Standard();
      const Point2 g = Proj3D(view, {DoubleField(f[1]), DoubleField(f[2]), DoubleField(f[3])},
                              DoubleField(f[4]));
      out += " " + Bits(g.x) + " " + Bits(g.y) + " " + Escape(WriteNumber(g.x)) + "," +
             Escape(WriteNumber(g.y)) + " inside " +
             std::to_string(InsideDrawingArea({g, g}, view.GB));
    } else if (command == "scene") {
      need(5);
      Recorder recorder(trail_);
      const CrossPoints p{DoubleField(f[1]), DoubleField(f[2]), DoubleField(f[3])};
      const SceneDrawn drawn = DrawScene(recorder, Projection::Standard(), p, DoubleField(f[4]),
                                         static_cast<Colour>(IntField(f[5])));
      ++triangles_;
      out += recorder.lines + " edges " + std::to_string(drawn.edges[0]) +
             std::to_string(drawn.edges[1]) + std::to_string(drawn.edges[2]) + " " +
             Escape(DescribeScene(drawn, triangles_));
    } else if (command == "pixels") {
      need(0);
      for (PixelBuffer& picture : trail_) {
        out += " " + Hex(PixelHash(picture), 16) + " " + Rect(picture.TakeDirty());
      }
    } else if (command == "clear") {
      need(0);
      for (PixelBuffer& picture : trail_) picture.Clear();
      triangles_ = 0;
    } else if (command == "coefficient") {
      need(4);
      out += " " + Number(CoefficientSliderValue(static_cast<std::int16_t>(IntField(f[1])),
                                                 static_cast<std::int16_t>(IntField(f[2])),
                                                 static_cast<std::int16_t>(IntField(f[3])),
                                                 IntField(f[4])));
    } else if (command == "crosspoint") {
      need(5);
      out += " " + Number(CrossPointSliderValue(
                       DoubleField(f[1]), static_cast<std::int16_t>(IntField(f[2])),
                       static_cast<std::int16_t>(IntField(f[3])),
                       static_cast<std::int16_t>(IntField(f[4])), IntField(f[5])));
    } else if (command == "scale") {
      need(3);
      out += " " + Number(ScaleSliderWidth(static_cast<std::int16_t>(IntField(f[1])),
                                           static_cast<std::int16_t>(IntField(f[2])),
                                           static_cast<std::int16_t>(IntField(f[3]))));
    } else if (command == "typedscale") {
      need(1);
      const TypedScale s = ReadTypedScale(Unescape(f[1]));
      out += " " + Number(s.areaWidth) + " " + std::to_string(s.putBackOne);
    } else if (command == "form") {
      need(1);
      form_ = std::make_unique<form::Form1>(DoubleField(f[1]));
      out += FormState(*form_);
    } else {
      static constexpr std::string_view kActs[] = {"type", "scroll", "check",  "click",
                                                   "key",  "ok",     "picture"};
      if (std::find(std::begin(kActs), std::end(kActs), command) == std::end(kActs)) {
        Fail("unknown command \"" + std::string(command) + "\"");
      }
      if (!form_) Fail("no form yet: \"form RATIO\" first");
      form::Form1& fm = *form_;
      if (command == "type") {
        need(2);
        fm.UserTypes(Find(f[1], {form::Kind::kTextBox}), Unescape(f[2]));
      } else if (command == "scroll") {
        need(2);
        fm.UserScrolls(Find(f[1], {form::Kind::kHScrollBar, form::Kind::kVScrollBar}),
                       IntField(f[2]));
      } else if (command == "check") {
        need(2);
        fm.UserChecks(Find(f[1], {form::Kind::kCheckBox}), IntField(f[2]) != 0);
      } else if (command == "click") {
        need(1);
        fm.UserClicks(Find(f[1], {form::Kind::kButton}));
      } else if (command == "key") {
        need(1);
        out += " took " + std::to_string(fm.UserPressesAccessKey(f[1].empty() ? 0 : f[1][0]));
      } else if (command == "ok") {
        need(0);
        if (!fm.Message().empty()) fm.MessageClosed();
      } else {  // picture
        need(0);
        out += " pixels=" + Hex(PixelHash(fm.Picture()), 16);
      }
      out += FormState(fm);
    }
    return out;
  }

 private:
  form::Id Find(std::string_view name, std::initializer_list<form::Kind> kinds) const {
    for (int id = 0; id < form::kControlCount; ++id) {
      const form::Control& c = (*form_)[form::Id(id)];
      if (c.name != name) continue;
      for (form::Kind k : kinds) {
        if (c.kind == k) return form::Id(id);
      }
      break;
    }
    Fail("no such control of that kind: " + std::string(name));
  }

  std::vector<PixelBuffer> trail_;
  std::uint64_t triangles_ = 0;
  std::unique_ptr<form::Form1> form_;
};

// --- Seeded random inputs ---------------------------------------------------------------

// SplitMix64: the same numbers on every machine and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  int Uniform(int low, int high) {  // low to high, both included
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return Uniform(1, n) == 1; }

 private:
  std::uint64_t state_;
};

std::string Digits(Random& r, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + r.Uniform(0, 9));
  return s;
}

// A text as a user might type it, or one made to meet the reading rule's corners.
std::string RandomText(Random& r) {
  switch (r.Uniform(0, 5)) {
    case 0: {  // any of the characters that matter, and a few that end a number
      static constexpr char kChars[] = "0123456789012345678901234567890..eE+- \t\n,xa";
      std::string s;
      for (int n = r.Uniform(0, 24); n > 0; --n) s += kChars[r.Uniform(0, sizeof kChars - 2)];
      return s;
    }
    case 1:  // four decimals, as the entries hold them
      return (r.OneIn(2) ? "-" : "") + Digits(r, r.Uniform(1, 6)) + "." + Digits(r, 4);
    case 2:  // a small whole number
      return std::to_string(r.Uniform(-300, 300));
    default: {  // a decimal of any length and exponent, with blanks put in now and then
      std::string s = r.OneIn(3) ? (r.OneIn(2) ? "-" : "+") : "";
      s += Digits(r, r.Uniform(0, 22));
      if (r.OneIn(2)) s += "." + Digits(r, r.Uniform(0, 22));
      if (r.OneIn(2)) {
        s += r.OneIn(2) ? "e" : "E";
        if (r.OneIn(2)) s += r.OneIn(2) ? "-" : "+";
        s += std::to_string(r.Uniform(0, r.OneIn(4) ? 400 : 30));
      }
      if (r.OneIn(5))
        s.insert(static_cast<std::size_t>(r.Uniform(0, static_cast<int>(s.size()))), " ");
      return s;
    }
  }
}

// A double of any kind: any finite bit pattern, a short decimal, one next to a tie of the
// fifteenth digit, an exact tie, or a power of ten or its neighbour. The last two are where
// the writer asks the C library, whose code differs from build to build.
double RandomDouble(Random& r) {
  switch (r.Uniform(0, 5)) {
    case 0: {
      double x = 0;
      do {
        x = BitCast<double>(r.Next());
      } while (x != x || x - x != 0);  // finite
      return x;
    }
    case 1:
      return ReadNumber(Digits(r, r.Uniform(1, 17)) + "e" + std::to_string(r.Uniform(-330, 310)));
    case 2:
      return ReadNumber(Digits(r, 15) + "5e" + std::to_string(r.Uniform(-330, 300)));
    case 3: {
      // m / 2^k with m odd is m * 5^k / 10^k exactly: when m * 5^k has 16 digits, the last is
      // a 5 and the value lies exactly halfway between two 15-digit decimals.
      const int k = r.Uniform(0, 22);
      std::uint64_t five = 1;
      for (int i = 0; i < k; ++i) five *= 5;
      const std::uint64_t low = 1'000'000'000'000'000ull / five + 1;
      const std::uint64_t high = 10'000'000'000'000'000ull / five;
      std::uint64_t m = low + r.Next() % (high - low);
      if (k > 0) m |= 1;
      if (k == 0) m = m / 10 * 10 + 5;
      double x = static_cast<double>(m);
      for (int i = 0; i < k; ++i) x /= 2;
      return r.OneIn(2) ? -x : x;
    }
    case 4: {
      const double p = ReadNumber("1e" + std::to_string(r.Uniform(-325, 309)));
      return BitCast<double>(BitCast<std::uint64_t>(p) +
                             static_cast<std::uint64_t>(r.Uniform(-2, 2)));
    }
    default:
      return ReadNumber((r.OneIn(2) ? "-" : "") + Digits(r, r.Uniform(1, 7)) + "." + Digits(r, 4));
  }
}

// A scale as the slider or the field sets it.
double RandomWidth(Random& r) {
  if (r.OneIn(2)) return ScaleSliderWidth(static_cast<std::int16_t>(r.Uniform(1, 100)), 1, 100);
  return Round4(ReadNumber((r.OneIn(8) ? "-" : "") + Digits(r, 2) + "." + Digits(r, 3)));
}

// A coordinate at the scale `width` as the entries hold it: mostly inside the drawing area,
// now and then beyond it, rarely any double at all.
double RandomCoordinate(Random& r, double width) {
  if (r.OneIn(30)) return RandomDouble(r);
  const double v = ReadNumber((r.OneIn(2) ? "-" : "") + Digits(r, 1) + "." + Digits(r, 4)) / 8;
  return Round4(v * width);
}

std::string Field(double v) {
  return "0x" + Bits(v);
}

const char* const kTextBoxes[] = {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)", "D_TXT",
                                  "ABG_TXT(0)", "ABG_TXT(1)", "ABG_TXT(2)", "MaxArea_TXT"};
const char* const kValueBars[] = {"ABC_HSB(0)",   "ABC_HSB(1)",   "ABC_HSB(2)",  "D_HSB",
                                  "ABG_HSB(0)",   "ABG_HSB(1)",   "ABG_HSB(2)",  "Area_VSB",
                                  "color_HSB(0)", "color_HSB(1)", "color_HSB(2)"};
const char* const kChecks[] = {"ABC_CHK(0)", "ABC_CHK(1)", "ABC_CHK(2)", "D_CHK",
                               "ABG_CHK(0)", "ABG_CHK(1)", "ABG_CHK(2)"};
const char* const kButtons[] = {"ABCDtoABG_BTN", "ABGtoABCD_BTN", "CLS_BTN"};

template <std::size_t N>
const char* Pick(Random& r, const char* const (&names)[N]) {
  return names[r.Uniform(0, static_cast<int>(N) - 1)];
}

void Generate(std::uint64_t seed, int count) {
  Random r(seed);
  bool formOpen = false;
  for (int i = 0; i < count; ++i) {
    std::string line;
    switch (r.Uniform(0, 11)) {
      case 0:
      case 1:
        line = "read " + Escape(RandomText(r));
        break;
      case 2:
      case 3:
        line = "write 0x" + Bits(RandomDouble(r));
        break;
      case 4:
      case 5: {
        line = "recompute";
        for (int k = 0; k < 4; ++k) {
          line += " " + Escape(r.OneIn(10) ? "0" : RandomText(r));
        }
        break;
      }
      case 6:
      case 7: {
        const double w = RandomWidth(r);
        line = "scene " + Field(RandomCoordinate(r, w)) + " " + Field(RandomCoordinate(r, w)) +
               " " + Field(RandomCoordinate(r, w)) + " " + Field(w) + " " +
               std::to_string(r.Next() & 0xFFFFFF);
      }
        if (r.OneIn(40)) line += "\npixels";
        if (r.OneIn(200)) line += "\nclear";
        break;
      case 8: {
        const double w = RandomWidth(r);
        line = "project " + Field(RandomCoordinate(r, w)) + " " + Field(RandomCoordinate(r, w)) +
               " " + Field(RandomCoordinate(r, w)) + " " + Field(w);
      } break;
      case 9:
        switch (r.Uniform(0, 3)) {
          case 0: {
            const int low = r.Uniform(-100, 100);
            line = "coefficient " + std::to_string(r.Uniform(low, low + 300)) + " " +
                   std::to_string(low) + " " + std::to_string(low + r.Uniform(1, 300)) + " " +
                   std::to_string(r.Uniform(0, 1));
            break;
          }
          case 1: {
            const int low = r.Uniform(-100, 100);
            line = "crosspoint " + Field(RandomWidth(r)) + " " +
                   std::to_string(r.Uniform(low, low + 300)) + " " + std::to_string(low) + " " +
                   std::to_string(low + r.Uniform(1, 300)) + " " + std::to_string(r.Uniform(0, 1));
            break;
          }
          case 2:
            line = "scale " + std::to_string(r.Uniform(-50, 150)) + " 1 100";
            break;
          default:
            line = "typedscale " + Escape(RandomText(r));
            break;
        }
        break;
      default: {  // the form, a run of acts at a time
        if (!formOpen || r.OneIn(30)) {
          static constexpr const char* kRatios[] = {"1", "1.5", "2", "1.25"};
          line = std::string("form ") + kRatios[r.Uniform(0, 3)] + "\n";
          formOpen = true;
        }
        for (int acts = r.Uniform(1, 8); acts > 0; --acts) {
          switch (r.Uniform(0, 9)) {
            case 0:
            case 1:
              line += std::string("type ") + Pick(r, kTextBoxes) + " " + Escape(RandomText(r));
              break;
            case 2:
            case 3:
            case 4:
              line += std::string("scroll ") + Pick(r, kValueBars) + " " +
                      std::to_string(r.Uniform(-5, 260));
              break;
            case 5:
              line +=
                  std::string("check ") + Pick(r, kChecks) + " " + std::to_string(r.Uniform(0, 1));
              break;
            case 6:
            case 7:
              line += std::string("click ") + Pick(r, kButtons);
              break;
            case 8:
              line += std::string("key ") + "EPCepcQ"[r.Uniform(0, 6)];
              break;
            default:
              line += r.OneIn(10) ? "picture" : "ok";
              break;
          }
          line += r.Uniform(0, 2) != 0 ? "\nok\n" : "\n";
        }
        line.pop_back();
        break;
      }
    }
    std::cout << line << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 4 && std::string_view(argv[1]) == "--generate") {
    Generate(std::stoull(argv[2]), std::stoi(argv[3]));
    return 0;
  }
  if (argc != 1) {
    std::cerr << "usage: parity_driver < inputs, or parity_driver --generate SEED COUNT\n";
    return 2;
  }
  Driver driver;
  std::string line;
  while (std::getline(std::cin, line)) {
    ++inputLine;
    const std::string out = driver.Run(line);
    if (!out.empty()) std::cout << out << '\n';
  }
  std::cout.flush();
  return 0;
}
