/*
 * Wraps a UTF-8 message into short lines and paints them as a bordered ARGB box of pixels.
 * DrawNotice derives a column limit from the picture's width, and NoticeLines converts the text to
 * CP866 before breaking it into lines. The box is then sized to the longest line and the glyphs
 * are drawn in. No state is kept between calls.
 */
#include "kit/platforms/sdl/notice.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "kit/graphics/font8x8.h"
#include "kit/text/text.h"

namespace kit::sdl {

namespace {

constexpr int kGlyph = 8;
constexpr int kLineHeight = 10;
constexpr int kBorder = 1;
constexpr int kPadX = 6, kPadY = 4;
constexpr int kMargin = 8;        // between the box and the picture's sides
constexpr int kMostColumns = 64;  // longer lines are hard to read at a glance

// The message's characters as CP866 bytes, those the font lacks in their plain forms.
std::string ToCp866(std::string_view text) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t cp = NextCodePoint(text, pos);
    // Control characters below 0x20 are refused here even if they have a code; only the newline
    // passes, since NoticeLines splits on it.
    if (const int code = UnicodeToCp866(cp); code >= 0 && (cp >= 0x20 || cp == '\n')) {
      out += static_cast<char>(code);
    } else if (cp == U'…') {
      out += "...";
    } else if (cp == U'«' || cp == U'»' || cp == U'„' || cp == U'“' || cp == U'”') {
      out += '"';
    } else if (cp == U'–' || cp == U'—' || cp == U'−') {
      out += '-';
    } else if (cp == '\t') {
      out += ' ';
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> NoticeLines(std::string_view text, int columns) {
  const auto width = static_cast<size_t>(std::max(1, columns));
  // Converting first makes one byte one column, so an ellipsis already counts as three when widths
  // are compared.
  const std::string bytes = ToCp866(text);
  std::vector<std::string> lines;
  // With no newline left, end is bytes.size() and start moves past it, which ends the loop. Blank
  // lines hold no words and so add nothing.
  for (size_t start = 0; start <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::istringstream words(bytes.substr(start, end - start));
    std::string line;
    for (std::string word; words >> word;) {
      if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, {}));
      // A word wider than a line fills lines of its own.
      for (; word.size() > width; word.erase(0, width)) lines.push_back(word.substr(0, width));
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > static_cast<size_t>(kNoticeLines)) {
    lines.resize(static_cast<size_t>(kNoticeLines));
    std::string& last = lines.back();
    // Cuts the text to leave room for the dots: at 64 columns, 61 characters stay.
    last = last.substr(0, std::min(last.size(), width > 3 ? width - 3 : 0)) + "...";
  }
  return lines;
}

NoticeImage DrawNotice(std::string_view text, int width) {
  const int inside = width - 2 * (kMargin + kBorder + kPadX);
  // A 320-pixel picture leaves 290 inside, so 36 columns; 640 pixels would give 76, held to 64.
  const int columns = std::clamp(inside / kGlyph, 1, kMostColumns);
  const std::vector<std::string> lines = NoticeLines(text, columns);
  NoticeImage image;
  if (lines.empty()) return image;
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  image.w = static_cast<int>(longest) * kGlyph + 2 * (kBorder + kPadX);
  // The last line needs no gap below it: two lines take 20 - 2 + 10 = 28 pixels.
  image.h = static_cast<int>(lines.size()) * kLineHeight - (kLineHeight - kGlyph) + 2 * (kBorder + kPadY);
  // Everything starts as ink; the ground filled inside it leaves the border.
  image.argb.assign(static_cast<size_t>(image.w * image.h), kNoticeInk);
  for (int y = kBorder; y < image.h - kBorder; ++y) {
    std::fill_n(image.argb.begin() + y * image.w + kBorder, image.w - 2 * kBorder, kNoticeGround);
  }
  const auto& font = Font8x8();
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // Each line centred in the box.
    const int left = (image.w - static_cast<int>(line.size()) * kGlyph) / 2;
    const int top = kBorder + kPadY + static_cast<int>(n) * kLineHeight;
    for (size_t c = 0; c < line.size(); ++c) {
      // The cast keeps CP866 codes above 127 from becoming negative indexes where char is signed.
      const Glyph8x8& glyph = font[static_cast<uint8_t>(line[c])];
      for (int row = 0; row < kGlyph; ++row) {
        for (int bit = 0; bit < kGlyph; ++bit) {
          // The highest bit of a row is its leftmost pixel.
          if ((glyph[static_cast<size_t>(row)] >> (7 - bit) & 1) == 0) continue;
          const int x = left + static_cast<int>(c) * kGlyph + bit;
          image.argb[static_cast<size_t>((top + row) * image.w + x)] = kNoticeInk;
        }
      }
    }
  }
  return image;
}

}  // namespace kit::sdl
