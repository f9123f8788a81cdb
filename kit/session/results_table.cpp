#include "kit/session/results_table.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kit/session/csv_table.h"
#include "kit/session/session_result.h"

namespace kit::session {

namespace {

// 0:02:15, which a spreadsheet takes as the length of time it is.
std::string Duration(uint64_t ms) {
  const uint64_t seconds = ms / 1000;
  const auto two = [](uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

}  // namespace

std::string ResultsTableStart() {
  return std::string(kCsvStart) +
         CsvRow({"Ученик", "Программа", "Вариант", "Итог", "Подробно", "Время", "Шагов", "Файл"});
}

std::string ResultsRow(const GalleryCard& card) {
  if (card.refusal) return RefusedRow(card.who, card.name, card.refusal->ScreenMessage());
  return CsvRow({card.who, card.program.title, CardVariant(card), std::string(OutcomeWords(card.result.outcome)),
                 card.result.details, Duration(card.recordedMs), std::to_string(card.inputs), card.name});
}

std::string RefusedRow(std::string_view pupil, std::string_view file, std::string_view why) {
  return CsvRow({std::string(pupil), "", "", "не открылась", std::string(why), "", "", std::string(file)});
}

}  // namespace kit::session
