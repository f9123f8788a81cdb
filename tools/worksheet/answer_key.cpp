/*
 * Builds the answer key as JSON by joining strings, one object a line, with cell texts, mode names
 * and results passed through Quoted.
 */
#include "tools/worksheet/answer_key.h"

#include <cstdio>

namespace worksheet {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string AnswerKeyJson(const std::vector<SheetTask>& tasks) {
  std::string json = "[";
  for (const SheetTask& task : tasks) {
    // A size of 1 means only "[" is there, so the first object gets no comma.
    json += json.size() == 1 ? "\n  " : ",\n  ";
    json += "{\"variant\": " + std::to_string(task.variant) + ", \"mode\": " + Quoted(std::string(task.mode->name)) +
            ", \"task\": " + std::to_string(task.number) + ", \"table\": [";
    for (size_t row = 0; row < task.table.size(); ++row) {
      json += (row == 0 ? "[" : ", [") + Quoted(task.table[row][0]) + ", " + Quoted(task.table[row][1]) + "]";
    }
    json += "], \"result\": " + Quoted(task.result);
    json += "}";
  }
  return json + "\n]\n";
}

}  // namespace worksheet
