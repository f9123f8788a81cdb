#pragma once
// replay results FILE... --out results.csv: the class's saved sessions as a table for the
// gradebook, one row a file.

#include <string>
#include <vector>

namespace replay {

// Writes the table of the sessions files to out; gives the exit status: 0 when at least one
// session could be read, 2 when none could be, out is one of files, a folder, a symbolic link, a
// pipe or a device, or the table could not be written (which then leaves no file); tool starts its
// messages, and a table written ends with a line of how many files became rows.
int RunResults(std::vector<std::string> files, const std::string& out, const std::string& tool);

}  // namespace replay
