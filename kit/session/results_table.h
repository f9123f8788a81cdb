#pragma once
// The gradebook's table of a class's sessions, one row a file: what `replay results` writes and
// the class's page gives as results.csv, so that both are the same table for the same files.
// Columns: pupil, program, variant, result, details, time spent, inputs, file.

#include <string>
#include <string_view>

#include "kit/session/gallery_card.h"

namespace kit::session {

// The file's start and its header row.
std::string ResultsTableStart();
// The row of a card once played; its name is the file's.
std::string ResultsRow(const GalleryCard& card);
// The row of a file refused before it was read as a session (why: the reason in Russian).
std::string RefusedRow(std::string_view pupil, std::string_view file, std::string_view why);

}  // namespace kit::session
