#pragma once
// A task of the painter or the plotter: a picture to match, the field as a program of that
// executor leaves it. After every run the program's own verdict is compared with it; the notice on
// the screen and the line on a card and in the table say how it went, in the same words.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/verdict.h"

namespace kit::session {

// The plotter's field is nodes 0..kFieldNodes each way; its pen starts at (0, kFieldNodes).
constexpr int kFieldNodes = 7;

struct Task {
  std::string program;  // "gridpaint", "penplot"
  int number = 0;       // its place in the set, from 1; 0 for a teacher's own
  std::string key;      // its name on a command line, "stairs"; empty for a teacher's own
  std::string name;     // «Лесенка»
  // A program that draws it, as the replay script's key names of its commands: the painter's
  // "c7g d12y" (square, then y, g, r or b for F5..F8), the plotter's "UURRA" (one letter a cell).
  std::string solution;
  Verdict target;  // kPainting with its squares, or kDrawing with its segments
  int fewest = 0;  // the fewest commands that draw it; 0 when not known
};

// How far a run is from a task.
struct TaskCheck {
  bool matched = false;
  int commands = 0;     // the run's
  int missing = 0;      // squares left unpainted, or segments not drawn
  int extra = 0;        // squares painted, or segments drawn, that the picture has not
  int wrongColour = 0;  // squares painted in another colour
};

// The unit edges of the field that segments cover, each from its upper left end: a drawing as
// the plotter's picture is, whatever the order, direction and length of its lines. Lines across the
// field's lines are none of them.
using Edge = std::array<int, 4>;
std::set<Edge> UnitEdges(const std::vector<Segment>& segments);

// The same picture: the same squares in the same colours; the same unit edges drawn, whatever
// their order and direction, and however often.
TaskCheck CheckTask(const Task& task, const Verdict& run);

// A teacher's own task of program, its picture the one target shows.
Task TeacherTask(std::string_view program, const Verdict& target);

// «Задание 5: Лесенка», «Задание учителя»: what the task is, over its picture and in a notice.
std::string TaskTitle(const Task& task);

// «Совпало! Задание 5 выполнено за 9 команд, меньше нельзя», «Пока не так: 2 клетки не закрашены,
// 1 лишняя»: the notice after a run.
std::string TaskNotice(const Task& task, const TaskCheck& check);
// «задание 5: совпало, 9 команд (можно за 7)», «задание 5: не совпало, не хватает 3 отрезков»:
// the line on a card and in the table.
std::string TaskResultLine(const Task& task, const TaskCheck& check);

}  // namespace kit::session
