#include "tools/worksheet/answer_key.h"

#include "kit/session/json_string.h"

namespace worksheet {

using kit::session::JsonString;

std::string AnswerKeyJson(const std::vector<SheetTask>& tasks) {
  std::string json = "[";
  for (const SheetTask& task : tasks) {
    json += json.size() == 1 ? "\n  " : ",\n  ";
    json += "{\"variant\": " + std::to_string(task.variant) + ", \"mode\": " + JsonString(task.mode->name) +
            ", \"task\": " + std::to_string(task.number) + ", \"table\": [";
    for (size_t row = 0; row < task.table.size(); ++row) {
      json += (row == 0 ? "[" : ", [") + JsonString(task.table[row][0]) + ", " + JsonString(task.table[row][1]) + "]";
    }
    json += "], \"result\": " + JsonString(task.result);
    json += "}";
  }
  return json + "\n]\n";
}

}  // namespace worksheet
