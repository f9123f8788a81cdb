#include "kit/session/task_picture.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_writer.h"
#include "kit/session/task_set.h"

namespace kit::session {

namespace {

// The painter's colours as a solution names them (F5..F8).
constexpr std::array<std::pair<uint8_t, char>, 4> kColourLetters = {{{14, 'y'}, {2, 'g'}, {4, 'r'}, {1, 'b'}}};

std::string Painting(const Verdict& v) {
  std::string solution;
  for (size_t r = 0; r < kGridSize; ++r) {
    for (size_t c = 0; c < kGridSize; ++c) {
      for (const auto& [code, letter] : kColourLetters) {
        if (v.squares[r][c] != code) continue;
        solution +=
            (solution.empty() ? "" : " ") + std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1) + letter;
      }
    }
  }
  return solution;
}

// Never longer than the program that drew them: between two segments that do not meet, that
// program too lifted the pen, went at least the same way and lowered it.
std::string Drawing(const Verdict& v) {
  std::string solution;
  int x = 0, y = 7;  // the pen starts at the field's lower left corner, down
  bool down = true;
  const auto go = [&solution, &x, &y](int toX, int toY) {
    for (; x != toX; x += toX > x ? 1 : -1) solution += toX > x ? 'R' : 'L';
    for (; y != toY; y += toY > y ? 1 : -1) solution += toY > y ? 'D' : 'U';
  };
  for (const Segment& s : v.segments) {
    if (s.x1 != s.x2 && s.y1 != s.y2) continue;  // the pen draws along the field's lines only
    // Either end will do: a drawing is its edges, whatever their direction.
    const bool fromEnd = (x != s.x1 || y != s.y1) && x == s.x2 && y == s.y2;
    const int fromX = fromEnd ? s.x2 : s.x1, fromY = fromEnd ? s.y2 : s.y1;
    if (x != fromX || y != fromY) {
      if (down) solution += 'A';
      down = false;
      go(fromX, fromY);
    }
    if (!down) solution += 'B';
    down = true;
    go(fromEnd ? s.x1 : s.x2, fromEnd ? s.y1 : s.y2);
  }
  return solution;
}

}  // namespace

PictureRect TaskField(std::string_view program) {
  // The grid with its letters and numbers; the plotter's field with the pen's start and its
  // thick lines.
  if (program == "gridpaint") return {8, 50, 326, 326};
  if (program == "penplot") return {16, 46, 289, 289};
  return {};
}

std::string SolutionOf(const Verdict& verdict) {
  if (verdict.kind == Verdict::Kind::kPainting) return Painting(verdict);
  if (verdict.kind == Verdict::Kind::kDrawing) return Drawing(verdict);
  return {};
}

Framebuffer TaskScreen(const Task& task, const std::function<void()>& entry) {
  SavedSession session;
  Refusal refusal;
  if (!ReadSavedSession(SessionHeader(task.program, 1) + SolutionScript(task.program, task.solution), task.program,
                        session, refusal)) {
    return {};
  }
  return PlayToEnd(entry, std::move(session)).screen;
}

}  // namespace kit::session
