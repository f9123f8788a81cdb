#pragma once
// replay targets PROGRAM LIST.html --out DIR: the painter's or the plotter's task set for the index page,
// each task's target as the program itself leaves it after its stored shortest program (its field
// alone, at half size), and the list of links that open them.

#include <string>

namespace replay {

// Writes DIR/PROGRAM-N.png for every task N of the set and list, the list's items;
// gives the exit status: 0 when all are written, 2 when PROGRAM has no set, a solution does not
// draw its task or a file cannot be written. tool starts its messages.
int RunTargets(const std::string& program, const std::string& list, const std::string& dir, const std::string& tool);

}  // namespace replay
