#include "tools/worksheet/task_words.h"

#include "kit/session/counted.h"
#include "kit/session/json_string.h"
#include "kit/session/task_set.h"
#include "programs/gridpaint/gridpaint.h"
#include "programs/gridpaint/texts.h"
#include "programs/penplot/penplot.h"

namespace worksheet {

using kit::session::Task;

std::string_view ProgramWords(std::string_view program) {
  return program == "gridpaint" ? gridpaint::kRussianName : penplot::kRussianName;
}

std::string TaskHeading(const Task& task) {
  if (task.number == 0) return "Задание учителя";
  return "Задание " + std::to_string(task.number) + " · " + task.name;
}

std::string FewestWords(const Task& task) {
  return "Меньше всего: " + kit::session::Counted(static_cast<size_t>(task.fewest), "команда", "команды", "команд");
}

std::string TaskKeyHeading(std::string_view program) { return "Ответы · " + std::string(ProgramWords(program)); }

const std::vector<PaperColour>& PaperColours() {
  static const std::vector<PaperColour> colours = [] {
    // Lighter for the screen's lighter colours, so the picture reads alike.
    constexpr double kGreys[] = {0.93, 0.8, 0.66, 0.52};
    std::vector<PaperColour> list;
    for (const gridpaint::LegendEntry& e : gridpaint::Legend()) {
      // The name's first letter, one Cyrillic letter in two bytes.
      list.push_back({e.colour, e.key, e.name.utf8, std::string(e.name.utf8.substr(0, 2)), kGreys[list.size() % 4]});
    }
    return list;
  }();
  return colours;
}

const PaperColour* PaperColourOf(uint8_t code) {
  for (const PaperColour& c : PaperColours()) {
    if (c.colour == code) return &c;
  }
  return nullptr;
}

std::vector<std::string> SolutionCells(const Task& task) {
  std::vector<std::string> cells;
  if (task.program != "gridpaint") {
    for (const char c : task.solution) cells.emplace_back(1, c);
    return cells;
  }
  for (const std::string_view word : kit::session::Words(task.solution)) {
    const std::optional<kit::session::Paint> p = kit::session::ReadPaint(word);
    const PaperColour* c = p ? PaperColourOf(static_cast<uint8_t>(p->colour)) : nullptr;
    if (c != nullptr)
      cells.push_back(std::string(1, static_cast<char>('A' + p->column)) + std::to_string(p->row) + " " + c->letter);
  }
  return cells;
}

std::string TaskKeyJson(const std::vector<Task>& tasks) {
  using kit::session::JsonString;
  std::string json = "[";
  for (const Task& task : tasks) {
    json += json.size() == 1 ? "\n  " : ",\n  ";
    json += "{\"program\": " + JsonString(task.program) + ", \"task\": " + std::to_string(task.number) +
            ", \"key\": " + JsonString(task.key) + ", \"name\": " + JsonString(task.name) +
            ", \"fewest\": " + std::to_string(task.fewest) + ", \"solution\": " + JsonString(task.solution) + "}";
  }
  return json + "\n]\n";
}

}  // namespace worksheet
