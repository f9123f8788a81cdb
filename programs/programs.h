#pragma once
// The five programs by name.

#include <optional>
#include <string_view>

#include "kit/session/gallery_card.h"

namespace replay {

using ProgramEntry = void (*)();

// nullptr when there is no program of that name.
ProgramEntry FindProgram(std::string_view name);
// "flowtrace, hanoi, ..." for messages.
const char* ProgramNames();
// The program of that name with its Russian name, for a gallery; nothing when there is none.
std::optional<kit::session::GalleryProgram> FindGalleryProgram(std::string_view name);

}  // namespace replay
