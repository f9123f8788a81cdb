#include "programs/programs.h"

#include <array>
#include <string>

#include "programs/flowtrace/flowtrace.h"
#include "programs/gridpaint/gridpaint.h"
#include "programs/hanoi/hanoi.h"
#include "programs/penplot/penplot.h"
#include "programs/plusminus/plusminus.h"

namespace replay {

namespace {

struct Program {
  std::string_view name;
  const char* title;
  ProgramEntry entry;
  bool showsVariant = false;  // its tasks are drawn at random
};

constexpr std::array<Program, 5> kPrograms = {{
    {"flowtrace", flowtrace::kRussianName, &flowtrace::Run, true},
    {"hanoi", hanoi::kRussianName, &hanoi::Run},
    {"plusminus", plusminus::kRussianName, &plusminus::Run},
    {"gridpaint", gridpaint::kRussianName, &gridpaint::Run},
    {"penplot", penplot::kRussianName, &penplot::Run},
}};

const Program* Find(std::string_view name) {
  for (const Program& p : kPrograms) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace

ProgramEntry FindProgram(std::string_view name) {
  const Program* p = Find(name);
  return p != nullptr ? p->entry : nullptr;
}

const char* ProgramNames() { return "flowtrace, hanoi, plusminus, gridpaint, penplot"; }

std::optional<kit::session::GalleryProgram> FindGalleryProgram(std::string_view name) {
  const Program* p = Find(name);
  if (p == nullptr) return std::nullopt;
  return kit::session::GalleryProgram{std::string(p->title), p->entry, p->showsVariant};
}

}  // namespace replay
