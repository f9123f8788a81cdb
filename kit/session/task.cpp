#include "kit/session/task.h"

#include <algorithm>
#include <cstddef>

#include "kit/session/counted.h"

namespace kit::session {

namespace {

size_t Count(int n) { return static_cast<size_t>(std::max(n, 0)); }

// «задание 5», «задание учителя»; «Задание 5» to begin a sentence.
std::string Named(const Task& task, bool first = false) {
  const std::string word = first ? "Задание" : "задание";
  return task.number > 0 ? word + " " + std::to_string(task.number) : word + " учителя";
}

// «2 клетки не закрашены, 1 лишняя, 1 другого цвета», «не хватает 3 отрезков, 1 лишний».
std::string HowFar(const Task& task, const TaskCheck& check) {
  std::string parts;
  const auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
  if (task.target.kind == Verdict::Kind::kPainting) {
    if (check.missing > 0)
      add(Counted(Count(check.missing), "клетка не закрашена", "клетки не закрашены", "клеток не закрашено"));
    if (check.extra > 0) add(Counted(Count(check.extra), "лишняя", "лишние", "лишних"));
    if (check.wrongColour > 0)
      add(Counted(Count(check.wrongColour), "другого цвета", "другого цвета", "другого цвета"));
  } else {
    // "не хватает" takes the genitive: 1 отрезка, 21 отрезка, 3 отрезков.
    if (check.missing > 0) add("не хватает " + Counted(Count(check.missing), "отрезка", "отрезков", "отрезков"));
    if (check.extra > 0) add(Counted(Count(check.extra), "лишний", "лишних", "лишних"));
  }
  return parts;
}

}  // namespace

std::set<Edge> UnitEdges(const std::vector<Segment>& segments) {
  std::set<Edge> edges;
  for (const Segment& s : segments) {
    const int dx = (s.x2 > s.x1) - (s.x2 < s.x1), dy = (s.y2 > s.y1) - (s.y2 < s.y1);
    // Only lines along the field's lines are edges; the pen draws no other.
    if (dx != 0 && dy != 0) continue;
    for (int x = s.x1, y = s.y1; x != s.x2 || y != s.y2; x += dx, y += dy) {
      const Edge e = {x, y, x + dx, y + dy};
      edges.insert(e[0] < e[2] || e[1] < e[3] ? e : Edge{e[2], e[3], e[0], e[1]});
    }
  }
  return edges;
}

Task TeacherTask(std::string_view program, const Verdict& target) {
  return Task{std::string(program), 0, {}, "задание учителя", {}, target, 0};
}

std::string TaskTitle(const Task& task) {
  return task.number > 0 ? Named(task, true) + ": " + task.name : Named(task, true);
}

TaskCheck CheckTask(const Task& task, const Verdict& run) {
  TaskCheck check;
  check.commands = run.commands;
  if (task.target.kind == Verdict::Kind::kPainting) {
    for (size_t r = 0; r < kGridSize; ++r) {
      for (size_t c = 0; c < kGridSize; ++c) {
        const uint8_t want = task.target.squares[r][c], got = run.squares[r][c];
        if (want == got) continue;
        ++(want == 0 ? check.extra : got == 0 ? check.missing : check.wrongColour);
      }
    }
  } else {
    const std::set<Edge> want = UnitEdges(task.target.segments), got = UnitEdges(run.segments);
    for (const Edge& e : want) check.missing += got.count(e) == 0 ? 1 : 0;
    for (const Edge& e : got) check.extra += want.count(e) == 0 ? 1 : 0;
  }
  check.matched = run.kind == task.target.kind && check.missing == 0 && check.extra == 0 && check.wrongColour == 0;
  return check;
}

std::string TaskNotice(const Task& task, const TaskCheck& check) {
  if (!check.matched) return "Пока не так: " + HowFar(task, check);
  std::string notice = "Совпало! " + Named(task, true) + " выполнено за " +
                       Counted(Count(check.commands), "команду", "команды", "команд");
  if (task.fewest > 0) {
    notice += check.commands <= task.fewest ? ", меньше нельзя" : " (можно за " + std::to_string(task.fewest) + ")";
  }
  return notice;
}

std::string TaskResultLine(const Task& task, const TaskCheck& check) {
  if (!check.matched) return Named(task) + ": не совпало, " + HowFar(task, check);
  std::string line = Named(task) + ": совпало, " + Counted(Count(check.commands), "команда", "команды", "команд");
  if (task.fewest > 0) {
    line += check.commands <= task.fewest ? " (меньше нельзя)" : " (можно за " + std::to_string(task.fewest) + ")";
  }
  return line;
}

}  // namespace kit::session
