#pragma once

// Taking the plane along: the form's state as a link's fragment and back, the values as plain
// text, the picture as SVG, and the picture's menu. Plain C++; both faces show what this gives,
// so that the window and the web page say the same.
//
// The link's fragment (the part of the page's address after "#"), version 1:
//
//   v=1&a=2&b=3&c=4&d=-12&al=6&be=4&ga=3&s=1
//      &as=100&bs=100&cs=100&ds=100&als=100&bes=100&gas=100&ss=50
//      &ax=0&bx=0&cx=0&dx=0&alx=0&bex=0&gax=0&col=ff8000
//
// (one line, no blanks). Pairs key=value joined by "&", in this order when written:
//   v                  the version, 1; always first
//   a b c d            the texts of the coefficient boxes ABC_TXT(0..2) and D_TXT
//   al be ga           the texts of the cross-point boxes ABG_TXT(0..2) (alpha, beta, gamma)
//   s                  the text of the scale field MaxArea_TXT
//   as bs cs ds        the positions of the coefficient sliders ABC_HSB(0..2) and D_HSB
//   als bes gas        the positions of the cross-point sliders ABG_HSB(0..2)
//   ss                 the position of the scale slider Area_VSB
//   ax bx cx dx        the "Exp 1/t" boxes ABC_CHK(0..2), D_CHK: 0 or 1
//   alx bex gax        the "Exp 1/t" boxes ABG_CHK(0..2)
//   col                the line colour and the positions of the colour bars, six hexadecimal
//                      digits RRGGBB; written only once the colour bars have set the colour
//                      (the start's yellow, with the bars at 255, has no col)
// A text is written as UTF-8 with every byte other than A-Z a-z 0-9 - . _ ~ as %XX (upper-case
// hexadecimal), and cut to its longest start of whole characters that takes at most
// kMaxLinkTextLength characters so written: so the whole fragment stays well under
// kMaxFragmentLength, and a link under 2,000 characters on any ordinary address.
//
// Reading is strict, and what cannot be read is left out, never guessed:
// - an empty fragment is no fragment: the plain start;
// - a fragment over kMaxFragmentLength characters, one whose first pair is not v, or one of a
//   version other than 1: nothing of it is read (the plain start), and a notice says why;
// - otherwise each pair is read on its own; a pair that cannot be read keeps the start's value
//   of its control and is named in the notice: an unknown key, a key given twice (both left
//   out), a pair without "=", a bad escape (% not followed by two hexadecimal digits, or bytes
//   that are not UTF-8), a text with a control character or longer than kMaxLinkTextLength
//   bytes, a position that is not a whole number in its slider's range, a box other than 0 or
//   1, a colour other than six hexadecimal digits.
// A text is data: a face shows it as a box's text, and the notice as plain text, never markup.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "form/form1.h"
#include "view/pixel_buffer.h"

namespace tarvelo::form {

inline constexpr int kLinkVersion = 1;
inline constexpr std::size_t kMaxFragmentLength = 2000;  // characters after "#"
inline constexpr std::size_t kMaxLinkTextLength = 120;   // characters of one written text

// The form's state as the link's fragment (without "#"), as above.
std::string LinkFragment(const Form1& form);

// What a fragment holds, read as above.
struct LinkRead {
  FormState state;     // what could be read; the rest is not given
  bool any = false;    // something could be read: the form is to be restored from it
  std::string notice;  // what was left out, in plain words; empty when nothing was
};
// `fragment`: the address's fragment without "#", as the address holds it (escapes unread);
// `form`: the form whose sliders' ranges a position must lie in.
LinkRead ReadLinkFragment(const Form1& form, std::string_view fragment);

// Opens a link on a form: restores what the fragment holds (Form1::Restore, which draws the
// restored plane once) when anything could be read, and gives the notice of what was left out
// (empty when nothing was). An empty fragment leaves the form as it is and gives no notice.
std::string OpenLink(Form1& form, std::string_view fragment);

// The plane as the boxes show it, in plain text of two lines (joined by "\n", no line end
// after the second):
//   2x + 3y + 4z - 12 = 0
//   alpha 6, beta 4, gamma 3
// A box's text that is a plain number (a sign, digits with at most one point, an exponent) is
// written as it stands, a leading "-" of b, c or d turned into " - " in the sum; any other
// text is written as it stands between double quotes ("abc"y, "" for an empty box). Blanks
// around a box's text are left out.
std::string ValuesText(const Form1& form);

// The picture as an SVG file: the lines kept since the last "Picture Clear" (the picture's
// LineTrail), in their drawing order and colours, over the picture's background, at the
// picture's own size in logical pixels (one twip-to-pixel step: 15 twips a pixel), each line
// one pixel wide from the centre of its first end's pixel to the centre of its last's, square
// ends, shape-rendering crispEdges, so that drawn at that size it lights the pixels the
// picture shows. Lines of one colour that follow each other are one path.
struct PictureSvg {
  std::string svg;
  std::size_t lines = 0;        // the lines it holds
  std::uint64_t forgotten = 0;  // the earliest lines that the trail no longer keeps (past its
                                // bound): the file says so in a comment, and a face tells the
                                // user with kSvgForgottenNotice
};
PictureSvg PictureAsSvg(const PixelBuffer& picture);

// What a face says when the SVG lacks the earliest lines (PictureSvg::forgotten > 0).
inline constexpr char kSvgForgottenNotice[] =
    "The picture has more lines than Tarvelo keeps: the SVG holds the later ones only; the "
    "earliest are left out. The PNG holds them all.";

// The picture's context menu: its items in the order shown, each with the id that the face
// hands back and the text it shows. `pageOnly` items are the web page's alone (the window has
// no address to copy). `shortcut` is the key shown beside the text, or empty.
enum class PictureAction : int {
  kCopyPicture = 0,
  kSavePng = 1,
  kSaveSvg = 2,
  kCopyValues = 3,
  kCopyLink = 4,
};
struct PictureMenuItem {
  PictureAction action;
  const char* text;
  const char* shortcut;
  bool pageOnly;
};
inline constexpr std::array<PictureMenuItem, 5> kPictureMenu = {{
    {PictureAction::kCopyPicture, "Copy Picture", "Ctrl+C", false},
    {PictureAction::kSavePng, "Save Picture as PNG\u2026", "", false},
    {PictureAction::kSaveSvg, "Save Picture as SVG\u2026", "", false},
    {PictureAction::kCopyValues, "Copy Values", "", false},
    {PictureAction::kCopyLink, "Copy Link", "", true},
}};
// The menu's accessible name.
inline constexpr char kPictureMenuName[] = "Picture";

// The files' names as offered (the window in the Pictures folder, the page as its download).
inline constexpr char kPngFileName[] = "tarvelo-plane.png";
inline constexpr char kSvgFileName[] = "tarvelo-plane.svg";

}  // namespace tarvelo::form
