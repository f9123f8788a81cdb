#include "tools/replay/results_command.h"

#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "kit/session/results_table.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/runner.h"
#include "tools/shared/output_file.h"

namespace replay {

using kit::session::Printable;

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
  bool written = table.Write(kit::session::ResultsTableStart(), error);
  int read = 0;
  for (const std::string& file : files) {
    kit::session::GalleryCard card = kit::session::LoadGalleryCard(Printable(file, 255), file, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    if (card.refusal) {
      std::cerr << "replay: " << Printable(file) << ": " << card.refusal->Message() << "\n";
    } else {
      ++read;
    }
    written = written && table.Write(kit::session::ResultsRow(card), error);
  }
  if (read == 0) return FailClassRun("no session could be read, so " + Printable(out) + " was not written");
  if (!written || !table.Commit(error)) return FailClassRun("--out: " + error);
  return 0;
}

}  // namespace replay
