#include "tools/replay/card_workers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#if defined(__linux__)
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <sys/wait.h>
#define KIT_CARD_WORKERS 1
#endif

namespace replay {

namespace {

// More processes than this gain little on a class's files and take a school server's processors.
constexpr unsigned kMostWorkers = 8;

std::vector<MadeCard> MakeHere(const std::vector<std::string>& files, const MakeCard& make) {
  std::vector<MadeCard> cards;
  cards.reserve(files.size());
  for (const std::string& file : files) cards.push_back(make(file));
  return cards;
}

#if KIT_CARD_WORKERS

// A record: the file's number, whether it was refused, the text and the refusal, each with its
// length first.
void AppendNumber(std::string& out, uint64_t n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }

bool ReadNumber(const std::string& in, size_t& at, uint64_t& n) {
  if (in.size() - at < sizeof n) return false;
  std::memcpy(&n, in.data() + at, sizeof n);
  at += sizeof n;
  return true;
}

bool ReadText(const std::string& in, size_t& at, std::string& text) {
  uint64_t length = 0;
  if (!ReadNumber(in, at, length) || in.size() - at < length) return false;
  text.assign(in, at, length);
  at += length;
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The worker's part: every file whose number is worker modulo workers, so that each gets a like
// share of every program when files come in turn.
[[noreturn]] void Work(int fd, const std::vector<std::string>& files, const MakeCard& make, unsigned worker,
                       unsigned workers) {
  int status = 0;
  try {
    for (size_t i = worker; i < files.size(); i += workers) {
      const MadeCard card = make(files[i]);
      std::string record;
      AppendNumber(record, i);
      AppendNumber(record, card.refused ? 1 : 0);
      AppendNumber(record, card.text.size());
      record += card.text;
      AppendNumber(record, card.message.size());
      record += card.message;
      if (!WriteAll(fd, record)) break;
    }
  } catch (...) {
    status = 1;  // the files not sent are made by the caller, which then meets the fault itself
  }
  ::close(fd);
  // Neither the caller's buffered output nor its destructors belong to this process.
  ::_exit(status);
}

void TakeRecords(const std::string& in, std::vector<std::optional<MadeCard>>& cards) {
  size_t at = 0;
  for (;;) {
    uint64_t index = 0, refused = 0;
    MadeCard card;
    if (!ReadNumber(in, at, index) || !ReadNumber(in, at, refused) || !ReadText(in, at, card.text) ||
        !ReadText(in, at, card.message) || index >= cards.size()) {
      return;
    }
    card.refused = refused != 0;
    cards[index] = std::move(card);
  }
}

#endif

}  // namespace

unsigned WorkerCount(size_t jobs) {
  unsigned cpus = 1;
#if KIT_CARD_WORKERS
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cpus = static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
#endif
  return static_cast<unsigned>(std::min<size_t>({cpus, kMostWorkers, std::max<size_t>(jobs, 1)}));
}

std::vector<MadeCard> MakeCards(const std::vector<std::string>& files, const MakeCard& make) {
  const unsigned workers = WorkerCount(files.size());
#if KIT_CARD_WORKERS
  if (workers <= 1) return MakeHere(files, make);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string received;
  };
  std::vector<Worker> started;
  for (unsigned w = 0; w < workers; ++w) {
    int ends[2];
    if (::pipe(ends) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      break;
    }
    if (pid == 0) {
      ::close(ends[0]);
      for (const Worker& other : started) ::close(other.fd);
      Work(ends[1], files, make, w, workers);
    }
    ::close(ends[1]);
    started.push_back({pid, ends[0], {}});
  }
  // Read every worker as it writes, so that none waits on a full pipe.
  std::vector<pollfd> waiting;
  waiting.reserve(started.size());
  for (const Worker& w : started) waiting.push_back({w.fd, POLLIN, 0});
  for (size_t open = waiting.size(); open > 0;) {
    if (::poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < waiting.size(); ++i) {
      if (waiting[i].fd < 0 || waiting[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(waiting[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        started[i].received.append(buffer, static_cast<size_t>(n));
        continue;
      }
      ::close(waiting[i].fd);
      waiting[i].fd = started[i].fd = -1;
      --open;
    }
  }
  std::vector<std::optional<MadeCard>> cards(files.size());
  for (Worker& w : started) {
    if (w.fd >= 0) ::close(w.fd);
    while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    TakeRecords(w.received, cards);
  }
  std::vector<MadeCard> made;
  made.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) made.push_back(cards[i] ? std::move(*cards[i]) : make(files[i]));
  return made;
#else
  (void)workers;
  return MakeHere(files, make);
#endif
}

}  // namespace replay
