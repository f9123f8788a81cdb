#include "tools/replay/gallery_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "programs/programs.h"
#include "tools/replay/gallery_page.h"
#include "tools/replay/runner.h"
#include "tools/shared/output_file.h"

namespace replay {

using kit::session::Printable;

void SortSessionFiles(std::vector<std::string>& files) {
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return kit::session::NameBefore(Printable(a, 255), Printable(b, 255));
  });
}

int FailClassRun(const std::string& message) {
  std::cerr << "replay: " << message << "\n";
  return kStatusScriptError;
}

int RunGallery(std::vector<std::string> files, const std::string& out) {
  // A page written over a pupil's work would lose it: checked before anything is read.
  if (std::string error; !CheckOutputApart(out, files, error)) return FailClassRun("--out: " + error);
  // Each card is named by its file as given: pupils' files in their own folders keep who made them.
  SortSessionFiles(files);
  OutputFile page;
  std::string error;
  if (!page.Open(out, Names::kUsers, error)) return FailClassRun("--out: " + error);
  // The first write that fails keeps its reason (a full disk), and the page is then dropped.
  bool written = page.Write(GalleryPageStart(), error);
  int shown = 0;
  for (const std::string& file : files) {
    kit::session::GalleryCard card = kit::session::LoadGalleryCard(Printable(file, 255), file, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    if (card.refusal) {
      std::cerr << "replay: " << Printable(file) << ": " << card.refusal->Message() << "\n";
    } else {
      ++shown;
    }
    written = written && page.Write(GalleryCardHtml(card), error);
  }
  written = written && page.Write(GalleryPageEnd(), error);
  if (shown == 0) return FailClassRun("no session could be shown, so " + Printable(out) + " was not written");
  if (!written || !page.Commit(error)) return FailClassRun("--out: " + error);
  return 0;
}

}  // namespace replay
