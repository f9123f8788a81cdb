#pragma once
// replay gallery FILE... --out PAGE.html: the class's saved sessions as one page of cards.

#include <string>
#include <vector>

namespace replay {

// Writes the sessions files as one page to out; gives the exit status: 0 when at least one session
// was shown, 2 when none could be, out is one of files (or a folder, a pipe or a device) or the
// page could not be written (which then leaves no file).
int RunGallery(std::vector<std::string> files, const std::string& out);

// What the class's commands (gallery, results) share: the files in the order of their names as
// given, and one line on standard error that gives the status of a run that writes nothing.
void SortSessionFiles(std::vector<std::string>& files);
int FailClassRun(const std::string& message);

}  // namespace replay
