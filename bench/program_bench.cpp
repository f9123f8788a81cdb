// Whole programs on the headless runner, in virtual time: what a replay script or a test of a long
// session costs in real time.
#include <string>

#include <benchmark/benchmark.h>

#include "programs/flowtrace/flowtrace.h"
#include "programs/hanoi/game.h"
#include "tools/replay/runner.h"

namespace {

// The moves of the least solution for n discs from peg `from` to peg `to`, as typed digits.
void Solve(int n, char from, char to, char spare, std::string& out) {
  if (n == 0) return;
  Solve(n - 1, from, spare, to, out);
  out += from;
  out += to;
  Solve(n - 1, spare, to, from, out);
}

// Seven discs moved to the right peg in 127 animated moves, up to the result panel.
void BM_HanoiSevenDiscSolution(benchmark::State& state) {
  std::string moves;
  Solve(7, '1', '3', '2', moves);
  const std::string script = "key 7\ntype " + moves + "\n";
  uint64_t virtualMs = 0;
  for (auto _ : state) {
    hanoi::Hanoi game;
    const replay::ReplayResult run = replay::RunReplayText([&] { game.Run(); }, script);
    if (game.MoveCount != 127 || !game.Solved() || run.status != 0)
      state.SkipWithError("the solution did not play out");
    virtualMs = run.endMs;
  }
  state.counters["virtual_s"] = static_cast<double>(virtualMs) / 1000.0;
}
BENCHMARK(BM_HanoiSevenDiscSolution)->Unit(benchmark::kMillisecond);

// 1,000 branching tasks of random layout, each made by pressing the menu's first item.
void BM_FlowtraceThousandTasks(benchmark::State& state) {
  std::string script = "key Down Down Enter\n";  // the mode dialog: random layouts
  for (int i = 0; i < 1000; ++i) script += "key Enter\n";
  uint64_t virtualMs = 0;
  for (auto _ : state) {
    flowtrace::Flowtrace program;
    replay::ReplayOptions options;
    options.headless.seed = 42;
    const replay::ReplayResult run = replay::RunReplayText([&] { program.Run(); }, script, options);
    if (run.status != 0 || program.TaskMode != 3 || program.ExpectedTexts[1][2].empty()) {
      state.SkipWithError("the tasks were not made");
    }
    virtualMs = run.endMs;
  }
  state.counters["virtual_s"] = static_cast<double>(virtualMs) / 1000.0;
}
BENCHMARK(BM_FlowtraceThousandTasks)->Unit(benchmark::kMillisecond);

}  // namespace
