#pragma once
// Checks every run of the painter or the plotter against a task as the program reports it, and
// hands the notice to the driver (the window's title, the page's line).

#include <functional>
#include <string>
#include <utility>

#include "kit/backends/forwarding_backend.h"
#include "kit/session/task.h"

namespace kit::session {

class TaskChecker final : public ForwardingBackend {
 public:
  TaskChecker(Backend& inner, Task task, std::function<void(const std::string&)> notice)
      : ForwardingBackend(inner), task_(std::move(task)), notice_(std::move(notice)) {}

  void Report(const Verdict& verdict) override {
    ForwardingBackend::Report(verdict);
    if (verdict.kind == task_.target.kind) notice_(TaskNotice(task_, CheckTask(task_, verdict)));
  }

 private:
  Task task_;
  std::function<void(const std::string&)> notice_;
};

}  // namespace kit::session
