/*
 * Checks that the program's texts fit across the places they are drawn in, measuring each in
 * 8-pixel character cells against a table of column ranges; rows are not checked.
 */
#include "programs/plusminus/texts.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kit/text/text.h"

namespace {

using plusminus::Words;

int Cells(std::string_view utf8) {
  int n = 0;
  // Advances by code point, not byte, so a two-byte Cyrillic letter counts as one cell.
  for (size_t pos = 0; pos < utf8.size(); ++n) kit::NextCodePoint(utf8, pos);
  return n;
}

// Each text must stay inside the room it is drawn in: a label inside its button, a message on
// the plate, a help line inside the panel's frame.
struct Room {
  const char* what;
  std::vector<Words> lines;
  // Pixel columns, both inclusive.
  int left, right;
};

TEST(TextsTest, EveryTextFitsItsRoom) {
  // Entries built from begin() and end() need both calls to refer to the same sequence.
  std::vector<Room> rooms = {
      {"title", {plusminus::kTitle}, 0, 639},
      {"row labels", {plusminus::kStepRowLabel, plusminus::kCommandRowLabel}, 171, 269},
      {"plate", {plusminus::kSuccessMessage, plusminus::kNotFullMessage, plusminus::kEmptyMessage}, 230, 413},
      {"help headings", {plusminus::kHelpHeading, plusminus::kHelpHowHeading}, 121, 519},
      {"help about", {plusminus::HelpAbout().begin(), plusminus::HelpAbout().end()}, 121, 519},
      {"help how", {plusminus::HelpHow().begin(), plusminus::HelpHow().end()}, 121, 519},
      {"no mouse", {plusminus::NoMouseLines().begin(), plusminus::NoMouseLines().end()}, 181, 459},
  };
  const int frames[4] = {90, 220, 350, 477};
  for (int i = 0; i < 4; ++i) {
    // Leaves out the frame's own column: the button at 90 gives its label 91 to 159.
    rooms.push_back({"button label", {plusminus::kButtonLabels[i]}, frames[i] + 1, frames[i] + 69});
  }
  for (const Room& room : rooms) {
    for (const Words& w : room.lines) {
      SCOPED_TRACE(std::string(room.what) + ": " + w.utf8);
      EXPECT_GE(w.x, room.left);
      // The last column covered: three cells from x = 100 end at 123.
      EXPECT_LE(w.x + 8 * Cells(w.utf8) - 1, room.right);
    }
  }
}

}  // namespace
