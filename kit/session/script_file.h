#pragma once
// Reading a script from a file or standard input, refusing what cannot be one.

#include <cstddef>
#include <string>

#include "kit/session/file_io.h"

namespace kit::session {

// The largest script read: far beyond any session, small enough to hold at once.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// Reads path ("-": standard input) into text. False, with a message that names the file, when it
// is not a readable regular file (or a stream) of at most kMaxScriptBytes.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// The same, saying which problem it was (kNone: read); with Links::kRefuse a symbolic link is
// refused (kLink) and not followed.
FileProblem ReadScriptFile(const std::string& path, Links links, std::string& text, std::string& error);

}  // namespace kit::session
