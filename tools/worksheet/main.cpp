// flowtrace-worksheet --mode linear|condition|branches --variant N --count K --out FILE.pdf
//                     [--answers FILE.json] [--per-page 1|2]
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "kit/session/command_line.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "kit/session/variant.h"
#include "tools/shared/output_file.h"
#include "tools/worksheet/answer_key.h"
#include "tools/worksheet/pdf_sheets.h"
#include "tools/worksheet/sheet_tasks.h"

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

kit::session::CommandSyntax Rules(const std::string& tool, Options& o) {
  const auto name = [](std::string& to) {
    return [&to](std::string_view v) {
      to = std::string(v);
      return true;
    };
  };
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

// Whether two names are one file, existing or not, whatever way they name it.
bool SameFile(const std::string& a, const std::string& b) {
  auto resolved = [](const std::string& name, std::error_code& error) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
  };
  std::error_code errorA;
  std::error_code errorB;
  const auto pathA = resolved(a, errorA);
  const auto pathB = resolved(b, errorB);
  if (!errorA && !errorB && pathA == pathB) return true;
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int Run(const std::string& tool, int argc, char** argv) {
  const auto fail = [&tool](const std::string& message, int status) {
    std::cerr << tool << ": " << message << "\n";
    return status;
  };
  Options options;
  std::vector<std::string> arguments;
  if (auto status = kit::session::ReadCommandLine(argc, argv, tool, Rules(tool, options), arguments)) return *status;
  if (!arguments.empty()) {
    return kit::session::RefuseCommandLine(tool, Fill(_("unexpected argument %s"), {Printable(arguments[0])}));
  }
  if (!options.answers.empty() && SameFile(options.out, options.answers)) {
    return fail(_("--out and --answers name the same file"), kStatusBadInput);
  }
  std::string error;
  // Every file is checked before any is made, and each takes its name only once it is whole.
  replay::OutputFile pdf;
  replay::OutputFile json;
  if (!pdf.Open(options.out, replay::Names::kUsers, error) ||
      (!options.answers.empty() && !json.Open(options.answers, replay::Names::kUsers, error))) {
    return fail(error, kStatusBadInput);
  }
  if (!worksheet::CheckCyrillicFont(error)) return fail(error, kStatusFailed);

  const auto tasks = worksheet::MakeSheetTasks(*options.mode, options.variant, options.count);
  std::string bytes;
  if (!worksheet::MakeWorksheetPdf(tasks, options.perPage, bytes, error)) return fail(error, kStatusFailed);
  // A file that cannot take the bytes (a full disk) fails as any unwritable output does. Both files
  // are whole and closed before either takes its name: the key never stands without its sheets.
  const bool answers = !options.answers.empty();
  if (!pdf.Write(bytes, error) || (answers && !json.Write(worksheet::AnswerKeyJson(tasks), error)) ||
      !pdf.Close(error) || (answers && !json.Close(error)) || !pdf.Commit(error) || (answers && !json.Commit(error))) {
    return fail(error, kStatusBadInput);
  }
  return 0;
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
