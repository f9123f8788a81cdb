#include "kit/session/task_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>

#include "kit/session/command_line.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"

namespace kit::session {

namespace {

struct Source {
  const char* key;
  const char* name;
  const char* solution;  // the shortest program, found by search (tests/session/task_set_test.cpp)
  int fewest;
};

// Each command paints one square, so the fewest commands are the squares painted.
constexpr std::array<Source, 24> kPaintings = {{
    {"dot", "Точка", "h8r", 1},
    {"strip", "Полоска", "f8y g8y h8y", 3},
    {"light", "Светофор", "h6r h7y h8g", 3},
    {"square", "Квадрат", "g7b h7b g8b h8b", 4},
    {"column", "Столбик", "e9g e10g e11g e12g e13g", 5},
    {"diagonal", "Диагональ", "e5r f6r g7r h8r i9r", 5},
    {"cross", "Крестик", "g6r f7r g7r h7r g8r", 5},
    {"frame", "Рамка", "f6g g6g h6g f7g h7g f8g g8g h8g", 8},
    {"flag", "Флаг", "f6y g6y h6y f7b g7b h7b f8r g8r h8r", 9},
    {"letter-g", "Буква Г", "f5b g5b h5b i5b f6b f7b f8b f9b", 8},
    {"letter-t", "Буква Т", "e5r f5r g5r h5r i5r g6r g7r g8r g9r", 9},
    {"flower", "Цветок", "f3r e4r f4y g4r f5r f6g e7g f7g f8g f9g", 10},
    {"letter-p", "Буква П", "e5g f5g g5g h5g e6g h6g e7g h7g e8g h8g e9g h9g", 12},
    {"letter-n", "Буква Н", "e5y h5y e6y h6y e7y f7y g7y h7y e8y h8y e9y h9y", 12},
    {"flag-pole", "Флажок на древке", "e4b f4r g4r h4r e5b f5r g5r h5r e6b e7b e8b e9b", 12},
    {"stairs", "Лесенка", "d4b d5b e5b d6b e6b f6b d7b e7b f7b g7b d8b e8b f8b g8b h8b", 15},
    {"chess", "Шахматы", "e5r f5y g5r h5y e6y f6r g6y h6r e7r f7y g7r h7y e8y f8r g8y h8r", 16},
    {"letter-sh", "Буква Ш", "d4r f4r h4r d5r f5r h5r d6r f6r h6r d7r f7r h7r d8r e8r f8r g8r h8r", 17},
    {"tree", "Ёлка", "g3g f4g g4g h4g e5g f5g g5g h5g i5g d6g e6g f6g g6g h6g i6g j6g g7y", 17},
    {"big-frame", "Большая рамка", "d4b e4b f4b g4b h4b i4b d5b i5b d6b i6b d7b i7b d8b i8b d9b e9b f9b g9b h9b i9b",
     20},
    {"house", "Домик", "f3r e4r f4r g4r d5r e5r f5r g5r h5r d6y f6y h6y d7y e7y f7b g7y h7y d8y e8y f8b g8y h8y", 22},
    {"heart", "Сердце",
     "e4r f4r h4r i4r d5r e5r f5r g5r h5r i5r j5r d6r e6r f6r g6r h6r i6r j6r e7r f7r g7r h7r i7r f8r g8r h8r g9r", 27},
    {"spiral", "Спираль",
     "c3b d3b e3b f3b g3b h3b i3b i4b c5b d5b e5b f5b g5b i5b c6b g6b i6b c7b e7b f7b g7b i7b c8b i8b c9b d9b e9b f9b "
     "g9b h9b i9b",
     31},
    {"smile", "Смайлик",
     "d3y e3y f3y g3y h3y c4y d4y e4b f4y g4b h4y i4y c5y d5y e5y f5y g5y h5y i5y c6y d6r e6y f6y g6y h6r i6y c7y d7y "
     "e7r f7r g7r h7y i7y d8y e8y f8y g8y h8y",
     38},
}};

// The fewest commands were searched for over every program of the plotter's commands that draws
// no line the picture has not; the test of the set searches again.
constexpr std::array<Source, 24> kDrawings = {{
    {"line", "Черта", "RRR", 3},
    {"corner", "Уголок", "UURR", 4},
    {"small-square", "Квадратик", "URDL", 4},
    {"letter-g", "Буква Г", "UUURR", 5},
    {"stairs", "Лесенка", "URURUR", 6},
    {"square", "Квадрат", "UURRDDLL", 8},
    {"letter-p", "Буква П", "UUURRDDD", 8},
    {"flag", "Флажок", "UUURRDLL", 8},
    {"letter-n", "Буква Н", "UUDRRDUU", 8},
    {"eight", "Восьмёрка", "UURDDLUR", 8},
    {"snake", "Змейка", "RRRULLLURRR", 11},
    {"dashes", "Пунктир", "RARBRARBR", 9},
    {"letter-t", "Буква Т", "ARBUUURLL", 9},
    {"plus", "Плюс", "ARBURLLRU", 9},
    {"letter-sh", "Буква Ш", "RUUARBDDLLUU", 12},
    {"letter-e", "Буква Е", "RRLLUURLUURR", 12},
    {"two-squares", "Два квадрата", "URDLRARBURDL", 12},
    {"window", "Окно", "UURRDDLLRURLLRU", 15},
    {"castle", "Крепость", "UURURDRURDDDLLLL", 16},
    {"ladder", "Лестница", "UUUURDDDDLURULUR", 16},
    {"house", "Домик", "UURRRULLDRRRDDLLLL", 18},
    {"three-squares", "Три квадрата", "URDLRARBURDLRARBURDL", 20},
    {"spiral", "Спираль", "RRRRUUUULLLLDDDRRRUULLDR", 24},
    {"square-in-square", "Квадрат в квадрате", "UUUURRRRDDDDLLLLUARBUURRDDLL", 28},
}};

// The painter's colours as a solution's letters (F5..F8) and as the program's colour codes.
constexpr std::string_view kPaintLetters = "ygrb";
constexpr std::array<uint8_t, 4> kPaintCodes = {14, 2, 4, 1};

}  // namespace

std::optional<Paint> ReadPaint(std::string_view word) {
  if (word.size() < 3 || word[0] < 'a' || word[0] > 'o') return std::nullopt;
  const std::optional<uint64_t> row = ReadWholeNumber(word.substr(1, word.size() - 2), 1, kGridSize);
  const size_t colour = kPaintLetters.find(word.back());
  if (!row || colour == std::string_view::npos) return std::nullopt;
  return Paint{word[0] - 'a', static_cast<int>(*row), kPaintCodes[colour]};
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    if (blank != 0) words.push_back(text.substr(0, blank));
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return words;
}

namespace {

template <size_t N>
std::vector<Task> Built(std::string_view program, const std::array<Source, N>& sources) {
  std::vector<Task> tasks;
  for (const Source& s : sources) {
    Task t{std::string(program), static_cast<int>(tasks.size()) + 1, s.key, s.name, s.solution, {}, s.fewest};
    t.target = PictureOf(program, s.solution);
    tasks.push_back(std::move(t));
  }
  return tasks;
}

bool NameLike(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

const std::vector<Task>& TaskSet(std::string_view program) {
  static const std::vector<Task> paintings = Built("gridpaint", kPaintings);
  static const std::vector<Task> drawings = Built("penplot", kDrawings);
  static const std::vector<Task> none;
  return program == "gridpaint" ? paintings : program == "penplot" ? drawings : none;
}

std::optional<Task> FindTask(std::string_view program, std::string_view numberOrName) {
  const std::vector<Task>& set = TaskSet(program);
  if (set.empty()) return std::nullopt;
  if (const std::optional<uint64_t> n = ReadWholeNumber(numberOrName, 1, set.size())) return set[*n - 1];
  for (const Task& t : set) {
    if (t.key == numberOrName) return t;
  }
  return std::nullopt;
}

std::optional<Task> SessionTask(const SessionInfo& info, const std::optional<Verdict>& target) {
  if (info.task > 0) {
    if (std::optional<Task> task = FindTask(info.program, std::to_string(info.task))) return task;
  }
  if (target) return TeacherTask(info.program, *target);
  return std::nullopt;
}

bool SameTask(const Task& a, const Task& b) {
  if (a.program != b.program || a.number != b.number) return false;
  return a.number > 0 || CheckTask(a, b.target).matched;
}

std::optional<TaskChoice> ReadTaskChoice(std::string_view program, std::string_view text) {
  if (std::optional<Task> task = FindTask(program, text)) return TaskChoice{std::move(task), {}};
  if (NameLike(text)) return std::nullopt;
  return TaskChoice{std::nullopt, std::string(text)};
}

std::string TaskChoiceInWords(std::string_view program) {
  const std::vector<Task>& set = TaskSet(program);
  std::string names;
  for (const Task& t : set) names += (names.empty() ? "" : ", ") + t.key;
  return Fill(_("a task's number from 1 to %s, its name (%s) or a saved session's file"),
              {std::to_string(set.size()), names});
}

std::string RefusedTaskMessage(std::string_view program, std::string_view asked) {
  return "Задания «" + AskedInAddress(asked) + "» нет: есть задания от 1 до " +
         std::to_string(TaskSet(program).size()) + ". Программа открыта без задания.";
}

Verdict PictureOf(std::string_view program, std::string_view solution) {
  Verdict v;
  if (program == "gridpaint") {
    v.kind = Verdict::Kind::kPainting;
    for (const std::string_view word : Words(solution)) {
      const std::optional<Paint> p = ReadPaint(word);
      if (!p) continue;
      v.squares[static_cast<size_t>(p->row - 1)][static_cast<size_t>(p->column)] = static_cast<uint8_t>(p->colour);
      ++v.commands;
    }
    return v;
  }
  v.kind = Verdict::Kind::kDrawing;
  int x = 0, y = kFieldNodes;
  bool down = true;
  bool running = true;
  for (const char c : solution) {
    ++v.commands;
    if (!running) continue;
    int dx = 0, dy = 0;
    switch (c) {
      case 'A': down = false; continue;
      case 'B': down = true; continue;
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      default: --v.commands; continue;
    }
    // A move off the field ends the run.
    if (x + dx < 0 || x + dx > kFieldNodes || y + dy < 0 || y + dy > kFieldNodes) {
      running = false;
      continue;
    }
    if (down) v.segments.push_back({x, y, x + dx, y + dy});
    x += dx;
    y += dy;
  }
  return v;
}

namespace {

std::string PaintingSolution(const Verdict& picture) {
  std::string words;
  for (size_t r = 0; r < kGridSize; ++r) {
    for (size_t c = 0; c < kGridSize; ++c) {
      const uint8_t colour = picture.squares[r][c];
      if (colour == 0) continue;
      const auto code = std::find(kPaintCodes.begin(), kPaintCodes.end(), colour);
      if (code == kPaintCodes.end()) return {};
      words += (words.empty() ? "" : " ") + std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1) +
               kPaintLetters[static_cast<size_t>(code - kPaintCodes.begin())];
    }
  }
  return words;
}

// Never longer than the program that drew them: between two segments that do not meet, that
// program too lifted the pen, went at least the same way and lowered it.
std::string DrawingSolution(const Verdict& picture) {
  std::string solution;
  int x = 0, y = kFieldNodes;  // the pen starts at the field's lower left corner, down
  bool down = true;
  const auto go = [&solution, &x, &y](int toX, int toY) {
    for (; x != toX; x += toX > x ? 1 : -1) solution += toX > x ? 'R' : 'L';
    for (; y != toY; y += toY > y ? 1 : -1) solution += toY > y ? 'D' : 'U';
  };
  for (const Segment& s : picture.segments) {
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

std::string SolutionOf(std::string_view program, const Verdict& picture) {
  const bool painter = program == "gridpaint";
  if (picture.kind != (painter ? Verdict::Kind::kPainting : Verdict::Kind::kDrawing)) return {};
  std::string solution = painter ? PaintingSolution(picture) : DrawingSolution(picture);
  const Verdict drawn = PictureOf(program, solution);
  const size_t cells = painter ? kPainterCells : kPlotterCells;
  if (solution.empty() || static_cast<size_t>(drawn.commands) > cells ||
      !CheckTask(TeacherTask(program, picture), drawn).matched) {
    return {};
  }
  return solution;
}

std::string SolutionScript(std::string_view program, std::string_view solution) {
  std::string script;
  if (program == "gridpaint") {
    for (const std::string_view word : Words(solution)) {
      // The square's letter and digits, its colour key (F5..F8), and on to the next cell.
      std::string keys = "key " + std::string(1, word[0]);
      for (const char digit : word.substr(1, word.size() - 2)) keys += std::string(" ") + digit;
      script += keys + " F" + std::to_string(5 + kPaintLetters.find(word.back())) + " Right\n";
    }
  } else {
    for (const char c : solution) script += std::string("key ") + c + " Right\n";
  }
  return script + "key Enter\n";
}

}  // namespace kit::session
