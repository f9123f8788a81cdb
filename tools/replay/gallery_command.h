#pragma once
// replay gallery FILE... --out PAGE.html: the class's saved sessions as one page of cards.

#include <string>
#include <vector>

namespace replay {

// Writes the sessions files as one page to out; gives the exit status: 0 when at least one session
// was shown, 2 when none could be, out is one of files (or a folder, a pipe or a device) or the
// page could not be written (which then leaves no file). tool, the name it was run by, starts its
// messages; a page written ends with a line on standard output of how many files became cards.
int RunGallery(std::vector<std::string> files, const std::string& out, const std::string& tool);

}  // namespace replay
