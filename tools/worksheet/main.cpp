// flowtrace-worksheet --mode linear|condition|branches --variant N --count K --out FILE.pdf
//                     [--answers FILE.json] [--per-page 1|2]
// flowtrace-worksheet gridpaint|penplot [--task N|NAME|FILE] --out FILE.pdf [--answers FILE.json]
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "kit/session/command_line.h"
#include "kit/session/printable.h"
#include "kit/session/task_file.h"
#include "kit/session/task_set.h"
#include "kit/session/translation.h"
#include "kit/session/variant.h"
#include "programs/programs.h"
#include "tools/shared/output_file.h"
#include "tools/worksheet/answer_key.h"
#include "tools/worksheet/pdf_page.h"
#include "tools/worksheet/pdf_sheets.h"
#include "tools/worksheet/sheet_tasks.h"
#include "tools/worksheet/task_sheets.h"
#include "tools/worksheet/task_words.h"

namespace {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

constexpr int kStatusFailed = 1;
constexpr int kStatusBadInput = kit::session::kStatusError;

// The name the tool goes by when argv names none.
constexpr std::string_view kTool = "flowtrace-worksheet";

struct Options {
  const worksheet::SheetMode* mode = nullptr;
  uint32_t variant = 0;
  int count = 0;
  std::string out;
  std::string answers;
  int perPage = 1;
};

// An option's value kept as it is given.
std::function<bool(std::string_view)> Keep(std::string& to) {
  return [&to](std::string_view v) {
    to = std::string(v);
    return true;
  };
}

kit::session::CommandSyntax Rules(const std::string& tool, Options& o) {
  const auto name = Keep;
  return {
      .name = tool,
      .options =
          {
              {"mode", "linear|condition|branches", _("linear, condition or branches"),
               _("the kind of task: straight flowcharts, or with one condition in a fixed layout or in one of four "
                 "layouts"),
               [&o](std::string_view v) { return (o.mode = worksheet::FindMode(v)) != nullptr; }, true},
              {"variant", "N", kit::session::VariantInWords(),
               _("the variant: the session's seed, as flowtrace --variant N takes it"),
               [&o](std::string_view v) {
                 const std::optional<uint32_t> variant = kit::session::ReadVariant(v);
                 o.variant = variant.value_or(0);
                 return variant.has_value();
               },
               true},
              {"count", "K", kit::session::WholeNumberInWords(1, worksheet::kMaxCount), _("how many tasks"),
               [&o](std::string_view v) {
                 const std::optional<uint64_t> count = kit::session::ReadWholeNumber(v, 1, worksheet::kMaxCount);
                 o.count = static_cast<int>(count.value_or(0));
                 return count.has_value();
               },
               true},
              {"out", "FILE.pdf", _("a file name"), _("the PDF to write: the task pages, then the answer key"),
               name(o.out), true},
              {"answers", "FILE.json", _("a file name"), _("also write the answer key as JSON for a marking system"),
               name(o.answers)},
              {"per-page", "1|2", _("1 or 2"), _("one task a page (without it) or two"),
               [&o](std::string_view v) {
                 o.perPage = v == "2" ? 2 : 1;
                 return v == "1" || v == "2";
               }},
          },
      .notes = _("Writes the tasks flowtrace shows in variant N in one mode, task i as a pupil sees it after asking\n"
                 "for a new task i-1 times, as A4 pages for pupils, followed by the answer key.\n"),
  };
}

// The painter's and the plotter's tasks.
constexpr std::string_view kTaskPrograms[] = {"gridpaint", "penplot"};

struct TaskOptions {
  std::optional<kit::session::TaskChoice> task;
  std::string out;
  std::string answers;
};

kit::session::CommandSyntax TaskRules(const std::string& tool, std::string_view program, TaskOptions& o) {
  return {
      .name = tool + " " + std::string(program),
      .options =
          {
              {"task", "N|NAME|FILE", kit::session::TaskChoiceInWords(program),
               _("the task: its number or name in the program's set, or a teacher's saved session whose picture is "
                 "the target (without it, every task of the set)"),
               [&o, program](std::string_view v) {
                 o.task = kit::session::ReadTaskChoice(program, v);
                 return o.task.has_value();
               }},
              {"out", "FILE.pdf", _("a file name"), _("the PDF to write: a page a task, then the answer key"),
               Keep(o.out), true},
              {"answers", "FILE.json", _("a file name"),
               _("also write the fewest commands of each task and a program that takes them, as JSON"),
               Keep(o.answers)},
          },
      .notes = _("Writes the painter's or the plotter's tasks as A4 pages for pupils: the picture to draw on the "
                 "grid or\nthe field and an empty program table, followed by the answer key.\n"),
  };
}

// Whether two names are one file, existing or not, whatever way they name it.
bool SameFile(const std::string& a, const std::string& b) {
  auto resolved = [](const std::string& name, std::error_code& error) {
    // weakly_canonical resolves links and dots in the part of the path that exists and keeps the
    // rest, so "a.pdf" and "./a.pdf" compare equal before either file is made.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
  };
  std::error_code errorA;
  std::error_code errorB;
  const auto pathA = resolved(a, errorA);
  const auto pathB = resolved(b, errorB);
  if (!errorA && !errorB && pathA == pathB) return true;
  struct stat sa {};
  struct stat sb {};
  // Two hard links to one file have different paths, so the device and inode are compared as well.
  // This can only tell when both names already exist; otherwise the answer is no.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int Fail(const std::string& tool, const std::string& message, int status) {
  std::cerr << tool << ": " << message << "\n";
  return status;
}

// Writes the PDF to out and, when answers names a file, the key there: every file is checked
// before any is made, and each takes its name only once it is whole.
int WriteSheets(const std::string& tool, const std::string& out, const std::string& answers,
                const std::function<bool(std::string& bytes, std::string& error)>& makePdf,
                const std::function<std::string()>& makeKey) {
  if (!answers.empty() && SameFile(out, answers)) {
    return Fail(tool, _("--out and --answers name the same file"), kStatusBadInput);
  }
  std::string error;
  replay::OutputFile pdf;
  replay::OutputFile json;
  if (!pdf.Open(out, replay::Names::kUsers, error) ||
      (!answers.empty() && !json.Open(answers, replay::Names::kUsers, error))) {
    return Fail(tool, error, kStatusBadInput);
  }
  if (!worksheet::CheckCyrillicFont(error)) return Fail(tool, error, kStatusFailed);
  std::string bytes;
  if (!makePdf(bytes, error)) return Fail(tool, error, kStatusFailed);
  // A file that cannot take the bytes (a full disk) fails as any unwritable output does. Both files
  // are whole and closed before either takes its name: the key never stands without its sheets.
  const bool key = !answers.empty();
  if (!pdf.Write(bytes, error) || (key && !json.Write(makeKey(), error)) || !pdf.Close(error) ||
      (key && !json.Close(error)) || !pdf.Commit(error) || (key && !json.Commit(error))) {
    return Fail(tool, error, kStatusBadInput);
  }
  return 0;
}

int RunTasks(const std::string& tool, std::string_view program, int argc, char** argv,
             const std::vector<const kit::session::CommandSyntax*>& help, TaskOptions& options) {
  std::vector<std::string> arguments;
  const kit::session::CommandSyntax rules = TaskRules(tool, program, options);
  if (auto status = kit::session::ReadCommandLine(argc, argv, tool, rules, arguments, help)) return *status;
  if (!arguments.empty()) {
    return kit::session::RefuseCommandLine(tool, Fill(_("unexpected argument %s"), {Printable(arguments[0])}));
  }
  std::vector<kit::session::Task> tasks = kit::session::TaskSet(program);
  if (options.task) {
    const kit::session::TaskChoice& choice = *options.task;
    tasks.clear();
    if (choice.task) {
      tasks.push_back(*choice.task);
    } else {
      kit::session::Task own;
      std::string screenMessage;
      std::string message;
      if (!kit::session::LoadTaskFile(choice.file, std::string(program), replay::FindProgram(program), own,
                                      screenMessage, message)) {
        std::cerr << Fill(_("%s: task %s: %s"), {tool, Printable(choice.file), message}) << "\n";
        return kStatusBadInput;
      }
      tasks.push_back(std::move(own));
    }
  }
  return WriteSheets(
      tool, options.out, options.answers,
      [&tasks](std::string& bytes, std::string& error) { return worksheet::MakeTaskSheetsPdf(tasks, bytes, error); },
      [&tasks] { return worksheet::TaskKeyJson(tasks); });
}

int Run(const std::string& tool, int argc, char** argv) {
  Options options;
  TaskOptions taskOptions;
  const kit::session::CommandSyntax rules = Rules(tool, options);
  std::vector<kit::session::CommandSyntax> taskRules;
  for (const std::string_view program : kTaskPrograms) taskRules.push_back(TaskRules(tool, program, taskOptions));
  const std::vector<const kit::session::CommandSyntax*> help = {&rules, &taskRules[0], &taskRules[1]};
  for (const std::string_view program : kTaskPrograms) {
    if (argc >= 2 && std::string_view(argv[1]) == program) {
      return RunTasks(tool, program, argc - 1, argv + 1, help, taskOptions);
    }
  }
  std::vector<std::string> arguments;
  if (auto status = kit::session::ReadCommandLine(argc, argv, tool, rules, arguments, help)) return *status;
  if (!arguments.empty()) {
    return kit::session::RefuseCommandLine(tool, Fill(_("unexpected argument %s"), {Printable(arguments[0])}));
  }
  const auto tasks = worksheet::MakeSheetTasks(*options.mode, options.variant, options.count);
  return WriteSheets(
      tool, options.out, options.answers,
      [&](std::string& bytes, std::string& error) {
        return worksheet::MakeWorksheetPdf(tasks, options.perPage, bytes, error);
      },
      [&tasks] { return worksheet::AnswerKeyJson(tasks); });
}

}  // namespace

int main(int argc, char** argv) {
  kit::session::StartTranslation();
  const std::string tool = kit::session::ToolName(argc > 0 ? argv[0] : nullptr, kTool);
  try {
    const int status = Run(tool, argc, argv);
    worksheet::ReleaseFonts();
    return kit::session::EndOutput(tool, status);
  } catch (const std::bad_alloc&) {
    std::cerr << Fill(_("%s: out of memory"), {tool}) << "\n";
  } catch (const std::exception& e) {
    std::cerr << Fill(_("%s: internal error: %s"), {tool, Printable(e.what())}) << "\n";
  }
  return kStatusFailed;
}
