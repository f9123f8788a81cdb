#include "tools/replay/results_command.h"

#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "kit/session/session_result.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/runner.h"
#include "tools/shared/csv_table.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::Printable;

// 0:02:15, which a spreadsheet takes as the length of time it is.
std::string Duration(uint64_t ms) {
  const uint64_t seconds = ms / 1000;
  const auto two = [](uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

std::vector<std::string> Row(const kit::session::GalleryCard& card, const std::string& file) {
  if (card.refusal) return {card.who, "", "", "не открылась", card.refusal->ScreenMessage(), "", "", file};
  return {card.who,
          card.program.title,
          std::to_string(card.info.seed),
          std::string(kit::session::OutcomeWords(card.result.outcome)),
          card.result.details,
          Duration(card.recordedMs),
          std::to_string(card.inputs),
          file};
}

}  // namespace

int RunResults(std::vector<std::string> files, const std::string& out) {
  // The table must not take the place of a pupil's work, nor go where a link leads.
  if (std::string error; !CheckOutputApart(out, files, error)) return FailClassRun("--out: " + error);
  if (struct stat link{}; ::lstat(out.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return FailClassRun("--out: " + Printable(out) + " is a symbolic link; name the file itself");
  }
  SortSessionFiles(files);
  OutputFile table;
  std::string error;
  if (!table.Open(out, Names::kUsers, error)) return FailClassRun("--out: " + error);
  bool written = table.Write(
      std::string(kCsvStart) + CsvRow({"Ученик", "Программа", "Вариант", "Итог", "Подробно", "Время", "Шагов", "Файл"}),
      error);
  int read = 0;
  for (const std::string& file : files) {
    kit::session::GalleryCard card = kit::session::LoadGalleryCard(Printable(file, 255), file, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    if (card.refusal) {
      std::cerr << "replay: " << Printable(file) << ": " << card.refusal->Message() << "\n";
    } else {
      ++read;
    }
    written = written && table.Write(CsvRow(Row(card, card.name)), error);
  }
  if (read == 0) return FailClassRun("no session could be read, so " + Printable(out) + " was not written");
  if (!written || !table.Commit(error)) return FailClassRun("--out: " + error);
  return 0;
}

}  // namespace replay
