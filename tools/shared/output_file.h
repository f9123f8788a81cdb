#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside it, which takes the
// file's name only once every byte is written and the file is closed.
//
// A name the user gives (--out) is taken as the user means it: a symbolic link is followed to the
// file it names, and a device or a pipe (/dev/stdout) is written in place. A name that comes from a
// script is held to what a script may write: a picture inside the folder the script is run in, a
// new file or a regular one, never through a symbolic link; its folders are opened one by one, so
// that one swapped for a link meanwhile leads nowhere else.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

enum class Names {
  kUsers,   // --out: links followed, devices and pipes written in place
  kScripts  // shot, snap: relative, no link, a regular file or none
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // a file never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with the reason, when path cannot be written.
  bool Open(const std::string& path, Names names, std::string& error);
  FILE* Stream() const { return stream_; }
  // Writes all of bytes; false, with the reason, when they cannot all be written (nothing is then
  // left behind).
  bool Write(std::string_view bytes, std::string& error);
  // Writes out what is left and closes, so that only putting the file in place is left (files
  // written together are all closed before any takes its name); false, with the reason, when any of
  // it failed (nothing is then left behind).
  bool Close(std::string& error);
  // Closes, when that is not done, and puts the file in place; false, with the reason, when any of
  // it failed (the file is then left as it was).
  bool Commit(std::string& error);

 private:
  void Discard();

  FILE* stream_ = nullptr;
  bool closed_ = false;    // all written, and waiting to take its name
  std::string path_;       // as given, for messages
  int folder_ = -1;        // the folder the file is put in
  std::string name_;       // its name there
  std::string temporary_;  // the temporary file's name there; empty when writing in place
  unsigned mode_ = 0;
};

// Whether path can be written now: the check of --out before a run.
bool CheckWritable(const std::string& path, std::string& error);

// Whether path may take what is made from the files inputs: a new file or a regular one, never one
// of inputs by any name (a symbolic or a hard link to it too), a folder, a pipe or a device. False,
// with the reason, when it may not. The check of an --out made from other files, before anything
// is read.
bool CheckOutputApart(const std::string& path, const std::vector<std::string>& inputs, std::string& error);

}  // namespace replay
