// Fuzzing the number text. Any bytes are read as a number and must give exactly what the
// reading rule gives, with or without blanks put in; every double met on the way (the number
// read, and the input's bytes taken as doubles) is written, checked against the writing rules
// and read back, and so is its Round4 result.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "model/number_text.h"
#include "model/round4.h"
#include "tests/number_text_rules.h"

namespace {

using tarvelo::ReadNumber;
using tarvelo::Round4;
using tarvelo::WriteNumber;
namespace rules = tarvelo::rules;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "\n*** %s\n*** text (%zu bytes): \"", what.c_str(), text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", u);
    }
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

std::string Show(double v) {
  char buffer[64];
  const rules::CLocaleScope c;
  std::snprintf(buffer, sizeof buffer, "%.17g (bits %016llx)", v,
                static_cast<unsigned long long>(Bits(v)));
  return buffer;
}

// The reading rule on its own: blanks, tabs and line feeds removed; then the longest prefix
// that is a number (an optional sign, digits with at most one point and at least one digit,
// and an exponent only where digits follow its letter and sign), read by strtod in the C
// locale. A text with no number at its start reads 0.
double ReferenceRead(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (!IsBlank(c)) s += c;
  }
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  const rules::CLocaleScope c;
  return std::strtod(s.substr(0, end).c_str(), nullptr);
}

// The text with a blank, tab or line feed before every character and at its end.
std::string BlanksEverywhere(std::string_view text) {
  static constexpr char kBlanks[] = {' ', '\t', '\n'};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += kBlanks[i % 3];
    out += text[i];
  }
  out += kBlanks[text.size() % 3];
  return out;
}

// The text with a few runs of blanks put in at places that depend on the text.
std::string BlanksHereAndThere(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  std::string out(text);
  for (int runs = 1 + static_cast<int>(hash % 4); runs > 0; --runs) {
    hash = hash * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::size_t at = (hash >> 33) % (out.size() + 1);
    static constexpr std::string_view kRuns[] = {" ", "\t", "\n", "  ", " \t\n", "\n\n"};
    out.insert(at, kRuns[(hash >> 13) % std::size(kRuns)]);
  }
  return out;
}

// Writes the finite double `x`, checks the text and reads it back.
void CheckWriteAndRead(double x, std::string_view input) {
  const std::string text = WriteNumber(x);
  const double back = ReadNumber(text);
  if (const std::string wrong = rules::CheckWritten(x, text, back); !wrong.empty()) {
    Fail(wrong, input);
  }

  const double r = Round4(x);
  if (!(std::fabs(r) < 1e11)) return;
  const std::string rounded = WriteNumber(r);
  const double roundedBack = ReadNumber(rounded);
  if (const std::string wrong = rules::CheckWritten(r, rounded, roundedBack); !wrong.empty()) {
    Fail(wrong, input);
  }
  if (const std::string wrong = rules::CheckRound4Text(rounded); !wrong.empty()) {
    Fail(wrong, input);
  }
  if (Bits(roundedBack) != Bits(r)) {
    Fail("Round4 result " + Show(r) + " written \"" + rounded + "\" reads back as " +
             Show(roundedBack),
         input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double read = ReadNumber(text);
  const double reference = ReferenceRead(text);
  if (Bits(read) != Bits(reference)) {
    Fail("ReadNumber gives " + Show(read) + ", the reading rule " + Show(reference), text);
  }
  for (const std::string& spaced : {BlanksEverywhere(text), BlanksHereAndThere(text)}) {
    if (const double again = ReadNumber(spaced); Bits(again) != Bits(read)) {
      Fail("with blanks put in, ReadNumber gives " + Show(again) + " instead of " + Show(read),
           spaced);
    }
  }

  if (std::isfinite(read)) CheckWriteAndRead(read, text);
  // The first bytes taken as doubles reach values that no short text reads as.
  for (std::size_t at = 0; at + 8 <= size && at < 32; at += 8) {
    double x = 0;
    std::memcpy(&x, data + at, sizeof x);
    if (std::isfinite(x)) CheckWriteAndRead(x, text);
  }
  return 0;
}
