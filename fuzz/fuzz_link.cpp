// Fuzzing the link's fragment reader. The input is a fragment as an address bar might hold it
// (anyone can write one). It is opened on a fresh form; for any input: the notice is plain text
// (UTF-8, no control character, no markup) of bounded length; a fragment that gives no notice
// and nothing to read leaves the start as it is; and the fragment the form writes afterwards is
// under 2000 characters and opens on another fresh form without a notice, to a form that
// writes the same fragment again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form/form1.h"
#include "form/share.h"

namespace {

using tarvelo::form::Form1;

[[noreturn]] void Fail(const std::string& what, std::string_view fragment) {
  std::fprintf(stderr, "\n*** %s\n    fragment: %.*s\n", what.c_str(),
               static_cast<int>(fragment.size()), fragment.data());
  std::abort();
}

// The longest notice: every key named with the longest reason, and the unknown parts counted.
constexpr std::size_t kMaxNotice = 4096;

bool PlainText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
    } else if (lead >= 0xE0) {
      n = 3;
    } else if (lead >= 0xC2) {
      n = 2;
    } else if (lead >= 0x80) {
      return false;
    }
    if (n == 1 && (lead < 0x20 || lead == 0x7F || lead == '<' || lead == '>')) return false;
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view fragment(reinterpret_cast<const char*>(data), size);
  static const std::string start = tarvelo::form::LinkFragment(Form1());

  Form1 opened;
  const tarvelo::form::LinkRead read = tarvelo::form::ReadLinkFragment(opened, fragment);
  const std::string notice = tarvelo::form::OpenLink(opened, fragment);
  if (notice != read.notice) Fail("OpenLink's notice is not ReadLinkFragment's", fragment);
  if (notice.size() > kMaxNotice)
    Fail("a notice of " + std::to_string(notice.size()) + " bytes", fragment);
  if (!PlainText(notice)) Fail("a notice that is not plain text: " + notice, fragment);
  if (fragment.empty() && !notice.empty()) Fail("a notice for no fragment", fragment);

  const std::string written = tarvelo::form::LinkFragment(opened);
  if (!read.any && written != start) {
    Fail("nothing read, yet the form changed: " + written, fragment);
  }
  if (written.size() >= tarvelo::form::kMaxFragmentLength) {
    Fail("a written fragment of " + std::to_string(written.size()) + " characters", fragment);
  }

  Form1 again;
  const std::string notice2 = tarvelo::form::OpenLink(again, written);
  if (!notice2.empty())
    Fail("the written fragment " + written + " gives the notice " + notice2, fragment);
  const std::string rewritten = tarvelo::form::LinkFragment(again);
  if (rewritten != written) {
    Fail("written " + written + ", read back and written again " + rewritten, fragment);
  }
  return 0;
}
