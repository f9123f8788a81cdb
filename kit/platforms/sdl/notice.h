#pragma once
// The notice the window shows over the picture for a message of its own (a save, an open, a file
// refused): the text in the built-in 8x8 font, light on a dark box with a light border, so that it
// reads on any picture. Only pixels, at the font's own size; the presentation scales them by a
// whole factor and draws them over the shown picture, never into the program's frame.
//
// Limitations: the font has CP866's letters only; quotes, dashes and the ellipsis are written with
// their plain forms, any other character outside CP866 as "?". A text longer than kNoticeLines
// lines ends in "...".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::sdl {

constexpr int kNoticeLines = 6;
constexpr uint32_t kNoticeInk = 0xFFFFFFFFu;     // the letters and the border
constexpr uint32_t kNoticeGround = 0xFF000000u;  // the box

struct NoticeImage {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // w x h, row by row
};

// The lines of a message (UTF-8) as CP866 bytes, broken between words to at most `columns`
// characters each (a longer word is broken where it must).
std::vector<std::string> NoticeLines(std::string_view text, int columns);

// The notice of a message for a picture `width` pixels wide, at the font's size; empty for an
// empty message.
NoticeImage DrawNotice(std::string_view text, int width);

}  // namespace kit::sdl
