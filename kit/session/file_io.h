#pragma once
// Files of sessions and settings. Those that come from outside are opened only when they are what
// they claim to be: a named pipe would block the reader for ever and a device may act when opened,
// so neither is opened at all.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::session {

enum class FileProblem {
  kNone,
  kCannotOpen,  // missing, not permitted, ... (error: errno)
  kFolder,
  kNotRegular,  // a named pipe, a device, a socket
  kLink,        // a symbolic link, where links are refused
  kTooLarge,    // more than the limit
  kReadFailed,  // (error: errno)
};

// Whether a symbolic link given as the file is read as the file it points to. A file a user opens
// is theirs to link; files read for someone else (a teacher's view of the pupils' folders) are
// not followed, or a link in one pupil's folder would show another's work under that pupil's name.
enum class Links { kFollow, kRefuse };

// Reads path whole when it is a regular file of at most maxBytes; else says why (error: errno for
// the problems that have one).
FileProblem ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, int& error,
                            Links links = Links::kFollow);

// Reads the open file fd to its end, or to one byte past maxBytes (kTooLarge).
FileProblem ReadToEnd(int fd, size_t maxBytes, std::string& text, int& error);

// Writes all of text to fd; false, with errno, when a write fails.
bool WriteAll(int fd, std::string_view text);

}  // namespace kit::session
