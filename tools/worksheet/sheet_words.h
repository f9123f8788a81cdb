#pragma once
// The words of the sheets, the same on paper and in the browser; the screens' own words (the
// modes, the trace table's caption and headers) come from flowtrace.

#include <string>
#include <string_view>
#include <vector>

#include "tools/worksheet/sheet_tasks.h"

namespace worksheet {

constexpr std::string_view kNameLabel = "Фамилия, имя";
constexpr std::string_view kClassLabel = "Класс";
constexpr std::string_view kInstruction = "Пройди по блок-схеме, заполни таблицу и запиши ответ.";
constexpr std::string_view kAnswerLabel = "Ответ:";

// "вариант 17", and "Вариант 17 · задание 3".
std::string VariantWords(const SheetTask& task);
std::string VariantAndTask(const SheetTask& task);
// The mode as the mode dialog names it.
std::string_view ModeWords(const SheetTask& task);
// The heading of a page of the key that holds the tasks first..last.
std::string KeyHeading(const SheetTask& first, const SheetTask& last);
// The whole document's title and what it holds, for its metadata.
std::string DocumentTitle(const std::vector<SheetTask>& tasks);
std::string DocumentSubject(const std::vector<SheetTask>& tasks);

// How many tasks a page of the key holds.
constexpr size_t kKeyTasksAPage = 10;

}  // namespace worksheet
