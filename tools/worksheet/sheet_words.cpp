/*
 * Builds the headings and metadata of the sheets from a task's variant, number and mode. The
 * document's title and subject speak for the whole list from its first and last tasks.
 */
#include "tools/worksheet/sheet_words.h"

#include "programs/flowtrace/flowtrace.h"

namespace worksheet {

std::string VariantWords(const SheetTask& task) { return "вариант " + std::to_string(task.variant); }

std::string VariantAndTask(const SheetTask& task) {
  return "Вариант " + std::to_string(task.variant) + " · задание " + std::to_string(task.number);
}

// Reads through task.mode, which must not be null; the other fields may be unset.
std::string_view ModeWords(const SheetTask& task) { return flowtrace::ModeLabel(task.mode->taskMode); }

std::string KeyHeading(const SheetTask& first, const SheetTask& last) {
  return "Ответы · " + VariantWords(first) + " · задания " + std::to_string(first.number) + "–" +
         std::to_string(last.number);
}

std::string DocumentTitle(const std::vector<SheetTask>& tasks) {
  if (tasks.empty()) return "Блок-схемы";
  return "Блок-схемы · " + VariantWords(tasks.front()) + " · " + std::string(ModeWords(tasks.front()));
}

std::string DocumentSubject(const std::vector<SheetTask>& tasks) {
  if (tasks.empty()) return {};
  // Starts at 1 by itself, so the list must begin with the first task.
  return "Листы заданий и ответы: " + VariantWords(tasks.front()) + ", задания 1–" +
         std::to_string(tasks.back().number);
}

}  // namespace worksheet
