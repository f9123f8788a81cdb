// The shipped tasks: each one's stored program, typed into its program through the replay tool,
// draws its picture with the stated fewest commands, and a search proves no program draws it with
// fewer; a program one command short is told how far it is.
#include "kit/session/task_set.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "kit/session/gallery_card.h"
#include "kit/session/script_writer.h"
#include "kit/session/task.h"
#include "programs/programs.h"

namespace {

using kit::Verdict;
using kit::session::Task;

// The verdict of the last run of script in program.
Verdict LastRun(const std::string& program, const std::string& script) {
  kit::session::GalleryCard card = kit::session::ReadGalleryCard(
      "task.replay", kit::session::SessionHeader(program, 1) + script, &replay::FindGalleryProgram);
  kit::session::PlayGalleryCard(card);
  EXPECT_FALSE(card.refusal);
  if (card.verdicts.empty()) {
    ADD_FAILURE() << "no run";
    return {};
  }
  return card.verdicts.back();
}

// The fewest plotter commands that draw exactly the target's edges, from the start with the pen
// down: an A* search over (node, pen, edges drawn) where a move with the pen down may take only an
// edge of the picture, and every command costs one. The estimate, the edges left (and a lowering
// of the pen when it is up), never overestimates, so the first program found is a shortest one.
std::string ShortestDrawing(const std::vector<kit::Segment>& target) {
  std::map<std::tuple<int, int, int, int>, int> edgeIndex;
  for (const kit::Segment& s : target) {
    const auto e =
        std::make_tuple(std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2));
    edgeIndex.emplace(e, static_cast<int>(edgeIndex.size()));
  }
  const int edges = static_cast<int>(edgeIndex.size());
  const uint64_t all = (uint64_t{1} << edges) - 1;
  // state: mask << 7 | pen << 6 | y << 3 | x
  const auto h = [&](uint64_t s) {
    const int left = edges - __builtin_popcountll(s >> 7);
    return left + ((left > 0 && ((s >> 6) & 1) == 0) ? 1 : 0);
  };
  std::unordered_map<uint64_t, std::pair<uint64_t, char>> from;  // state -> previous, command
  std::unordered_map<uint64_t, int> cost;
  using Item = std::tuple<int, int, uint64_t>;  // f, g, state
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const uint64_t start = uint64_t{1} << 6 | 7 << 3 | 0;
  cost[start] = 0;
  open.emplace(h(start), 0, start);
  while (!open.empty()) {
    const int g = std::get<1>(open.top());
    const uint64_t s = std::get<2>(open.top());
    open.pop();
    if (cost[s] < g) continue;
    if ((s >> 7) == all) {
      std::string program;
      for (uint64_t at = s; at != start; at = from[at].first) program += from[at].second;
      std::reverse(program.begin(), program.end());
      return program;
    }
    const int x = static_cast<int>(s & 7), y = static_cast<int>((s >> 3) & 7);
    const bool down = ((s >> 6) & 1) != 0;
    const uint64_t mask = s >> 7;
    const auto go = [&](uint64_t next, char c) {
      const auto known = cost.find(next);
      if (known != cost.end() && known->second <= g + 1) return;
      cost[next] = g + 1;
      from[next] = {s, c};
      open.emplace(g + 1 + h(next), g + 1, next);
    };
    go((mask << 7) | (down ? 0 : 1) << 6 | (s & 63), down ? 'A' : 'B');
    for (const auto& [c, dx, dy] : {std::tuple{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || nx > 7 || ny < 0 || ny > 7) continue;
      uint64_t nextMask = mask;
      if (down) {
        const auto e = edgeIndex.find({std::min(x, nx), std::min(y, ny), std::max(x, nx), std::max(y, ny)});
        if (e == edgeIndex.end()) continue;  // a line the picture has not
        nextMask |= uint64_t{1} << e->second;
      }
      go((nextMask << 7) | (s & 64) | static_cast<uint64_t>(ny << 3 | nx), c);
    }
  }
  return "?";
}

int CommandsOf(const Task& t) { return kit::session::PictureOf(t.program, t.solution).commands; }

TEST(TaskSet, EachProgramHasTwentyTasksWithNamesOfTheirOwn) {
  for (const char* program : {"gridpaint", "penplot"}) {
    const std::vector<Task>& set = kit::session::TaskSet(program);
    EXPECT_GE(set.size(), 20u) << program;
    std::set<std::string> keys;
    for (const Task& t : set) {
      EXPECT_TRUE(keys.insert(t.key).second) << t.key;
      EXPECT_FALSE(t.name.empty());
      EXPECT_EQ(kit::session::FindTask(program, t.key)->number, t.number);
      EXPECT_EQ(kit::session::FindTask(program, std::to_string(t.number))->key, t.key);
    }
  }
  EXPECT_TRUE(kit::session::TaskSet("hanoi").empty());
}

TEST(TaskSet, NoShorterProgramDrawsATask) {
  for (const Task& t : kit::session::TaskSet("gridpaint")) {
    // A command paints one square: the squares painted are the fewest commands.
    int painted = 0;
    for (const auto& row : t.target.squares)
      painted += static_cast<int>(std::count_if(row.begin(), row.end(), [](uint8_t c) { return c != 0; }));
    EXPECT_EQ(t.fewest, painted) << t.key;
    EXPECT_EQ(CommandsOf(t), t.fewest) << t.key;
    EXPECT_LE(t.fewest, 46) << t.key;
  }
  for (const Task& t : kit::session::TaskSet("penplot")) {
    const std::string shortest = ShortestDrawing(t.target.segments);
    EXPECT_EQ(static_cast<int>(shortest.size()), t.fewest) << t.key << ": " << shortest;
    EXPECT_EQ(CommandsOf(t), t.fewest) << t.key << " (shortest: " << shortest << ")";
    EXPECT_LE(t.fewest, 54) << t.key;
  }
}

// Through the program itself: the target is what the program leaves.
TEST(TaskSet, EachStoredProgramMatchesWithTheFewestAndOneShortDoesNot) {
  for (const char* program : {"gridpaint", "penplot"}) {
    for (const Task& t : kit::session::TaskSet(program)) {
      const Verdict run = LastRun(program, kit::session::SolutionScript(program, t.solution));
      const kit::session::TaskCheck check = kit::session::CheckTask(t, run);
      EXPECT_TRUE(check.matched) << program << " " << t.key;
      EXPECT_EQ(check.commands, t.fewest) << program << " " << t.key;
      // The last command of a shortest program draws something of its own.
      std::string shorter = t.solution;
      shorter.erase(std::string(program) == "gridpaint" ? shorter.find_last_of(' ') + 1 : shorter.size() - 1);
      const kit::session::TaskCheck short_ =
          kit::session::CheckTask(t, LastRun(program, kit::session::SolutionScript(program, shorter)));
      EXPECT_FALSE(short_.matched) << program << " " << t.key;
      EXPECT_EQ(short_.missing, 1) << program << " " << t.key;
      EXPECT_EQ(short_.extra + short_.wrongColour, 0) << program << " " << t.key;
      EXPECT_EQ(short_.commands, t.fewest - 1) << program << " " << t.key;
    }
  }
}

}  // namespace
