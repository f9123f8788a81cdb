#include "tools/replay/gallery_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "programs/programs.h"
#include "tools/replay/card_workers.h"
#include "tools/replay/files_taken.h"
#include "tools/replay/gallery_page.h"
#include "tools/replay/runner.h"
#include "tools/shared/output_file.h"

namespace replay {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

void SortSessionFiles(std::vector<std::string>& files) {
  // Each name's key made once, not at every comparison; names the same as cards go as given.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(files.size());
  for (std::string& file : files) {
    keyed.emplace_back(kit::session::NameOrderKey(Printable(file, kit::session::kCardNameLongest)), std::move(file));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < files.size(); ++i) files[i] = std::move(keyed[i].second);
}

int FailClassRun(const std::string& tool, const std::string& message) {
  std::cerr << tool << ": " << message << "\n";
  return kStatusScriptError;
}

int WriteClassRun(std::vector<std::string> files, const std::string& out, const std::string& tool,
                  const ClassOutput& output) {
  // Written over a pupil's work, the output would lose it: checked before anything is read.
  if (std::string error; !CheckOutputApart(out, files, error)) return FailClassRun(tool, "--out: " + error);
  if (struct stat link{}; output.refuseLink && ::lstat(out.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return FailClassRun(tool, Fill(_("--out: %s is a symbolic link; name the file itself"), {Printable(out)}));
  }
  // Each card is named by its file as given: pupils' files in their own folders keep who made them.
  SortSessionFiles(files);
  OutputFile file;
  std::string error;
  if (!file.Open(out, Names::kUsers, error)) return FailClassRun(tool, "--out: " + error);
  // The first write that fails keeps its reason (a full disk), and the output is then dropped.
  bool written = file.Write(output.start, error);
  unsigned long played = 0;
  const std::vector<MadeCard> cards = MakeCards(files, [&output](const std::string& session) {
    kit::session::GalleryCard card =
        kit::session::LoadGalleryCard(Printable(session, kit::session::kCardNameLongest), session, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    std::string message;
    if (card.refusal) {
      message = card.refusal->Message();
    } else if (card.cutAtLine != 0) {
      message =
          Fill(_("shown as it is at line %d: the rest would take too long to play"), {std::to_string(card.cutAtLine)});
    }
    return MadeCard{output.card(card), card.refusal.has_value(), message};
  });
  for (size_t i = 0; i < files.size(); ++i) {
    if (!cards[i].message.empty()) std::cerr << tool << ": " << Printable(files[i]) << ": " << cards[i].message << "\n";
    if (!cards[i].refused) ++played;
    written = written && file.Write(cards[i].text, error);
  }
  written = written && file.Write(output.end, error);
  if (played == 0) {
    return FailClassRun(tool, Fill(output.made == Made::kCards ? _("no session could be shown, so %s was not written")
                                                               : _("no session could be read, so %s was not written"),
                                   {Printable(out)}));
  }
  if (!written || !file.Commit(error)) return FailClassRun(tool, "--out: " + error);
  std::cout << FilesTakenLine(output.made, played, files.size() - played) << "\n";
  return 0;
}

int RunGallery(std::vector<std::string> files, const std::string& out, const std::string& tool) {
  return WriteClassRun(std::move(files), out, tool, {GalleryPageStart(), &GalleryCardHtml, GalleryPageEnd()});
}

}  // namespace replay
