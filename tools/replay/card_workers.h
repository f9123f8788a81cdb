#pragma once
// A class's files made into cards by a few processes at once: the kit plays one program at a time
// in a process (its state is global), so each worker process plays a share of the files and sends
// back what it made, and the caller gets them in the files' order whatever the timing. Where
// processes cannot be started (or there is one processor), the files are made here one by one; a
// file a worker did not send (it died) is made here too.

#include <functional>
#include <string>
#include <vector>

namespace replay {

struct MadeCard {
  std::string text;      // what the output takes for the file
  bool refused = false;  // the file was no session to show
  std::string message;   // for standard error: why it was refused, or what else a teacher should know
};

using MakeCard = std::function<MadeCard(const std::string& file)>;

// make for every file, in their order.
std::vector<MadeCard> MakeCards(const std::vector<std::string>& files, const MakeCard& make);

// How many worker processes MakeCards starts for jobs files: the processors this process may run
// on, at most a few, at most one a file.
unsigned WorkerCount(size_t jobs);

}  // namespace replay
