#pragma once
// The tasks shipped for the painter and the plotter, from easy to hard, and what chooses one on a
// command line: its number, its name, or a teacher's saved session (see task_file.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/verdict.h"
#include "kit/session/script_writer.h"
#include "kit/session/task.h"

namespace kit::session {

// The set of program, in order (empty for a program that has none).
const std::vector<Task>& TaskSet(std::string_view program);
// A task of the set by its number ("5") or its name ("stairs"); nothing when it has none so.
std::optional<Task> FindTask(std::string_view program, std::string_view numberOrName);

// The task a session was made for: the set's by the number its first line gives, else the teacher's
// picture its target line holds (task_line.h); nothing for a session made for none.
std::optional<Task> SessionTask(const SessionInfo& info, const std::optional<Verdict>& target);
// Whether two tasks are one: the same of the set, or teachers' with the same picture.
bool SameTask(const Task& a, const Task& b);

// What --task takes: a task of the set, or a teacher's file.
struct TaskChoice {
  std::optional<Task> task;  // of the set
  std::string file;          // else the session to take the picture from
};
// Nothing when text looks like a number or a name (digits, small Latin letters and -) that the
// set has not: it is refused, as a bad variant is.
std::optional<TaskChoice> ReadTaskChoice(std::string_view program, std::string_view text);
// What --task takes, in words, for its refusal and its help.
std::string TaskChoiceInWords(std::string_view program);

// What a page tells a pupil whose address asks for a task the set has not (asked, cut short when
// long): the program starts without one.
std::string RefusedTaskMessage(std::string_view program, std::string_view asked);

// The picture a solution leaves, as the executor runs it (its verdict, with the count of its
// commands).
Verdict PictureOf(std::string_view program, std::string_view solution);
// The painter's command "c12g": its square (column from 0, row from 1) and colour; nothing when it
// is no command.
struct Paint {
  int column = 0, row = 0, colour = 0;
};
std::optional<Paint> ReadPaint(std::string_view word);
// A solution's commands, split at blanks.
std::vector<std::string_view> Words(std::string_view text);

// The cells of the painter's and the plotter's program.
constexpr size_t kPainterCells = 46;
constexpr size_t kPlotterCells = 54;
// A program of the executor that draws picture (a teacher's, which comes with no program of its
// own), in a solution's words; empty when none fits in the program's cells. Not the shortest.
std::string SolutionOf(std::string_view program, const Verdict& picture);
// The replay script that types a solution into its program, one command a cell, and runs it.
std::string SolutionScript(std::string_view program, std::string_view solution);

}  // namespace kit::session
