#include "tools/replay/gallery_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "programs/programs.h"
#include "tools/replay/files_taken.h"
#include "tools/replay/gallery_page.h"
#include "tools/replay/runner.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

// One line on standard error, and the status of a gallery that is not written.
int Fail(const std::string& tool, const std::string& message) {
  std::cerr << tool << ": " << message << "\n";
  return kStatusScriptError;
}

}  // namespace

int RunGallery(std::vector<std::string> files, const std::string& out, const std::string& tool) {
  // A page written over a pupil's work would lose it: checked before anything is read.
  if (std::string error; !CheckOutputApart(out, files, error)) return Fail(tool, "--out: " + error);
  // Each card is named by its file as given: pupils' files in their own folders keep who made them.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return kit::session::NameBefore(Printable(a, 255), Printable(b, 255));
  });
  OutputFile page;
  std::string error;
  if (!page.Open(out, Names::kUsers, error)) return Fail(tool, "--out: " + error);
  // The first write that fails keeps its reason (a full disk), and the page is then dropped.
  bool written = page.Write(GalleryPageStart(), error);
  unsigned long shown = 0;
  for (const std::string& file : files) {
    kit::session::GalleryCard card = kit::session::LoadGalleryCard(Printable(file, 255), file, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    if (card.refusal) {
      std::cerr << tool << ": " << Printable(file) << ": " << card.refusal->Message() << "\n";
    } else {
      ++shown;
    }
    written = written && page.Write(GalleryCardHtml(card), error);
  }
  written = written && page.Write(GalleryPageEnd(), error);
  if (shown == 0) {
    return Fail(tool, Fill(_("no session could be shown, so %s was not written"), {Printable(out)}));
  }
  if (!written || !page.Commit(error)) return Fail(tool, "--out: " + error);
  std::cout << FilesTakenLine(Made::kCards, shown, files.size() - shown) << "\n";
  return 0;
}

}  // namespace replay
