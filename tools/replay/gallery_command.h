#pragma once
// replay gallery FILE... --out PAGE.html: the class's saved sessions as one page of cards.

#include <functional>
#include <string>
#include <vector>

#include "kit/session/gallery_card.h"

namespace replay {

// Writes the sessions files as one page to out; gives the exit status: 0 when at least one session
// was shown, 2 when none could be, out is one of files (or a folder, a pipe or a device) or the
// page could not be written (which then leaves no file).
int RunGallery(std::vector<std::string> files, const std::string& out);

// What the class's commands (gallery, results) share: the files in the order of their names as
// given, and one line on standard error that gives the status of a run that writes nothing.
void SortSessionFiles(std::vector<std::string>& files);
int FailClassRun(const std::string& message);

// What a class's run writes: its start, each file's card in turn (refused ones too) and its end;
// what says "no session could be shown" when none could be played.
struct ClassOutput {
  std::string start;
  std::function<std::string(const kit::session::GalleryCard&)> card;
  std::string end;
  const char* what = "shown";
  bool refuseLink = false;  // out may not be a symbolic link at all
};
// Plays every file to its card and writes them to out, as RunGallery says.
int WriteClassRun(std::vector<std::string> files, const std::string& out, const ClassOutput& output);

}  // namespace replay
