#pragma once
// The last line of a command over many saved sessions: how many of the files it was given it made
// something of, and how many it refused, in the plural forms of the user's language.

#include <string>

namespace replay {

enum class Made { kCards, kRows };

// "5 files became cards, 1 file was refused." (the refused part only when some were)
std::string FilesTakenLine(Made made, unsigned long taken, unsigned long refused);

}  // namespace replay
