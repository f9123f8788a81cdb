#pragma once
// The words of a task's sheet for the painter or the plotter, and its program as a pupil writes
// it into the table; the screens' own words (the cells' rows, the colours) come from the programs.

#include <string>
#include <string_view>
#include <vector>

#include "kit/session/task.h"

namespace worksheet {

constexpr std::string_view kTaskInstruction =
    "Составь программу, которая нарисует такую картинку, и запиши её в таблицу.";
constexpr std::string_view kCommandsLabel = "Сколько команд в программе:";
constexpr std::string_view kColoursLabel = "Цвета:";
constexpr std::string_view kCommandsListLabel = "Команды:";
constexpr std::string_view kPenStart = "Перо начинает здесь, оно опущено.";
constexpr std::string_view kPaintHint = "В ячейку запиши клетку (букву и номер строки) и цвет.";

// «Робот-маляр», «Графопостроитель».
std::string_view ProgramWords(std::string_view program);
// «Задание 5 · Флаг», «Задание учителя».
std::string TaskHeading(const kit::session::Task& task);
// «Меньше всего: 9 команд».
std::string FewestWords(const kit::session::Task& task);
// «Ответы · Робот-маляр».
std::string TaskKeyHeading(std::string_view program);

// The commands of a solution as the table holds them: «F6 ж» (the square as the grid names it,
// the colour's first letter), «U».
std::vector<std::string> SolutionCells(const kit::session::Task& task);

// The painter's colours on paper: the legend's order, its key, name and letter, and the grey.
struct PaperColour {
  uint8_t colour;
  std::string_view key;   // "F5"
  std::string_view name;  // "жёлтый"
  std::string letter;     // "ж"
  double grey;            // 1 white .. 0 black
};
const std::vector<PaperColour>& PaperColours();
// The colour of code on paper, or null for none.
const PaperColour* PaperColourOf(uint8_t code);

// The plotter's commands with what they do, in the screen legend's order.
struct PenCommand {
  std::string_view letter;
  std::string_view words;
};
constexpr PenCommand kPenCommands[] = {{"U", "вверх"},  {"D", "вниз"},         {"L", "влево"},
                                       {"R", "вправо"}, {"A", "поднять перо"}, {"B", "опустить перо"}};

// The key as data: a JSON list, one object a task, {"program": "gridpaint", "task": 5, "key":
// "flag", "name": "Флаг", "fewest": 9, "solution": "f6y g6y ..."}.
std::string TaskKeyJson(const std::vector<kit::session::Task>& tasks);

}  // namespace worksheet
