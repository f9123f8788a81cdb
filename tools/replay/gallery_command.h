#pragma once
// replay gallery FILE... --out PAGE.html: the class's saved sessions as one page of cards; and what
// it shares with replay results, the same sessions as one table.

#include <functional>
#include <string>
#include <vector>

#include "kit/session/gallery_card.h"
#include "tools/replay/files_taken.h"

namespace replay {

// Writes the sessions files as one page to out; gives the exit status: 0 when at least one session
// was shown, 2 when none could be, out is one of files (or a folder, a pipe or a device) or the
// page could not be written (which then leaves no file). tool, the name it was run by, starts its
// messages; a page written ends with a line on standard output of how many files became cards.
int RunGallery(std::vector<std::string> files, const std::string& out, const std::string& tool);

// What the class's commands (gallery, results) share: the files in the order of their names as
// given, and one line on standard error that gives the status of a run that writes nothing.
void SortSessionFiles(std::vector<std::string>& files);
int FailClassRun(const std::string& tool, const std::string& message);

// What a class's run writes: its start, each file's card in turn (refused ones too) and its end;
// what it made of the files, for its last line.
struct ClassOutput {
  std::string start;
  std::function<std::string(const kit::session::GalleryCard&)> card;
  std::string end;
  Made made = Made::kCards;
  bool refuseLink = false;  // out may not be a symbolic link at all
};
// Plays every file to its card and writes them to out, as RunGallery says.
int WriteClassRun(std::vector<std::string> files, const std::string& out, const std::string& tool,
                  const ClassOutput& output);

}  // namespace replay
