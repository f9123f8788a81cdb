// What a package may have built in, from the programs' own sets and rules, for the build's
// packager: the tasks of each set as JSON; or one choice read as the page will take it, or refused
// in one line with status 2.
//   choices                      {"gridpaint": [[1, "dot", "Точка"], ...], "penplot": [...]}
//   choices task PROGRAM TEXT    the task's number (TEXT: its number or its name)
//   choices variant TEXT         the variant
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/session/json_string.h"
#include "kit/session/printable.h"
#include "kit/session/task_set.h"
#include "kit/session/variant.h"

namespace {

constexpr int kStatusRefused = 2;
constexpr std::string_view kProgramsWithTasks[] = {"gridpaint", "penplot"};

void PrintSets() {
  std::cout << "{";
  const char* between = "";
  for (const std::string_view program : kProgramsWithTasks) {
    std::cout << between << "\n  " << kit::session::JsonString(program) << ": [";
    const char* comma = "";
    for (const kit::session::Task& t : kit::session::TaskSet(program)) {
      std::cout << comma << "\n    [" << t.number << ", " << kit::session::JsonString(t.key) << ", "
                << kit::session::JsonString(t.name) << "]";
      comma = ",";
    }
    std::cout << "\n  ]";
    between = ",";
  }
  std::cout << "\n}\n";
}

int Refuse(const std::string& what) {
  std::cerr << what << "\n";
  return kStatusRefused;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintSets();
    return 0;
  }
  if (args.size() == 3 && args[0] == "task") {
    const std::vector<kit::session::Task>& set = kit::session::TaskSet(args[1]);
    if (set.empty()) return Refuse(kit::session::Printable(args[1]) + " has no tasks to build in");
    const std::optional<kit::session::Task> task = kit::session::FindTask(args[1], args[2]);
    if (!task) {
      std::string names;
      for (const kit::session::Task& t : set) names += (names.empty() ? "" : ", ") + t.key;
      return Refuse("--task needs a task's number from 1 to " + std::to_string(set.size()) + " or its name (" + names +
                    "), not " + kit::session::Printable(args[2]));
    }
    std::cout << task->number << "\n";
    return 0;
  }
  if (args.size() == 2 && args[0] == "variant") {
    const std::optional<uint32_t> variant = kit::session::ReadVariant(args[1]);
    if (!variant) {
      return Refuse("--variant needs " + kit::session::VariantInWords() + ", not " + kit::session::Printable(args[1]));
    }
    std::cout << *variant << "\n";
    return 0;
  }
  return Refuse("usage: choices [task PROGRAM TEXT | variant TEXT]");
}
