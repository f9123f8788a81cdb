#pragma once
// What a program itself decided about the learner's work, at the moment it shows it: a task
// checked, a tower built, a vessel filled, or, for a program with no goal of its own, the picture
// a run left (painted squares, drawn segments), which a task can later be compared with.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The painter's grid: 15 columns "A".."O" by 15 rows 1..15.
constexpr int kGridSize = 15;

// A line the pen drew, between two nodes of the plotter's field: node (0, 0) is the top left
// corner, x grows to the right and y downwards, one step per 40 pixels.
struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Segment&) const = default;
};

struct Verdict {
  enum class Kind {
    kTask,      // a traced flowchart checked
    kTower,     // the whole tower moved
    kVessel,    // a program of +3 and -2 run
    kPainting,  // the painter's program run
    kDrawing,   // the plotter's program run
  };
  Kind kind = Kind::kTask;
  // The program's goal reached: the task right, the tower built, exactly 10. A run with no goal
  // of its own is never solved.
  bool solved = false;

  // kTask: the mode and its name as the mode dialog shows it, the task's number among the mode's
  // in this run, and which parts were right.
  int mode = 0;
  std::string modeName;
  int task = 0;
  bool tableRight = false;
  bool answerRight = false;

  // kTower.
  int discs = 0;
  int moves = 0;
  int least = 0;

  // kVessel: the sum, and the program that gave it ("+3 +3 -2").
  int total = 0;
  std::string program;

  // kPainting: the colour each square was left in, [row 1..15 - 1][column A..O]; 0 unpainted.
  std::array<std::array<uint8_t, kGridSize>, kGridSize> squares{};

  // kDrawing: the segments the pen drew, in order.
  std::vector<Segment> segments;

  // kPainting and kDrawing: the commands of the program run (the cells that hold one).
  int commands = 0;
};

}  // namespace kit
