// flowtrace-worksheet --mode linear|condition|branches --variant N --count K --out FILE.pdf
//                     [--answers FILE.json] [--per-page 1|2]
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "kit/session/printable.h"
#include "tools/shared/output_file.h"
#include "tools/worksheet/answer_key.h"
#include "tools/worksheet/pdf_sheets.h"
#include "tools/worksheet/sheet_tasks.h"

namespace {

using kit::session::Printable;

constexpr int kStatusFailed = 1;
constexpr int kStatusBadInput = 2;

constexpr const char* kUsage =
    "usage: flowtrace-worksheet --mode linear|condition|branches --variant N --count K --out FILE.pdf\n"
    "                           [--answers FILE.json] [--per-page 1|2]\n"
    "Writes the tasks flowtrace shows in variant N (the session's seed, 0..4294967295) in one mode,\n"
    "K of them (1..100), as A4 pages for pupils, one or two tasks a page, followed by the answer key;\n"
    "--answers also writes the key as JSON for a marking system.\n";

struct Options {
  const worksheet::SheetMode* mode = nullptr;
  std::optional<uint32_t> variant;
  std::optional<int> count;
  std::string out;
  std::string answers;
  int perPage = 1;
};

// A whole number of digits alone from low to high, or nothing.
std::optional<uint64_t> Whole(std::string_view text, uint64_t low, uint64_t high) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] < '0' || text[0] > '9' || ec != std::errc() || end != text.data() + text.size() ||
      value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The first thing wrong with the arguments, in words; empty when there is none.
std::string ReadOptions(int argc, char** argv, Options& o) {
  bool seen[6] = {};
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    static constexpr std::string_view kNames[] = {"--mode", "--variant", "--count", "--out", "--answers", "--per-page"};
    int which = -1;
    for (int k = 0; k < 6; ++k) {
      if (kNames[k] == name) which = k;
    }
    if (which < 0) return "unknown option " + Printable(name);
    if (seen[which]) return std::string(name) + " is given twice";
    seen[which] = true;
    if (i + 1 >= argc) return std::string(name) + " needs a value";
    const std::string_view value = argv[++i];
    switch (which) {
      case 0:
        o.mode = worksheet::FindMode(value);
        if (o.mode == nullptr) return "--mode must be linear, condition or branches, not " + Printable(value);
        break;
      case 1:
        if (auto v = Whole(value, 0, UINT32_MAX)) {
          o.variant = static_cast<uint32_t>(*v);
        } else {
          return "--variant must be a whole number from 0 to 4294967295, not " + Printable(value);
        }
        break;
      case 2:
        if (auto v = Whole(value, 1, worksheet::kMaxCount)) {
          o.count = static_cast<int>(*v);
        } else {
          return "--count must be a whole number from 1 to 100, not " + Printable(value);
        }
        break;
      case 3: o.out = value; break;
      case 4: o.answers = value; break;
      default:
        if (value != "1" && value != "2") return "--per-page must be 1 or 2, not " + Printable(value);
        o.perPage = value == "1" ? 1 : 2;
        break;
    }
  }
  if (o.mode == nullptr) return "--mode is missing";
  if (!o.variant) return "--variant is missing";
  if (!o.count) return "--count is missing";
  if (o.out.empty()) return "--out is missing";
  return {};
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

int Fail(const std::string& message, int status) {
  std::cerr << "flowtrace-worksheet: " << message << "\n";
  return status;
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  Options options;
  if (std::string problem = ReadOptions(argc, argv, options); !problem.empty()) {
    return Fail(problem + " (see --help)", kStatusBadInput);
  }
  if (!options.answers.empty() && SameFile(options.out, options.answers)) {
    return Fail("--out and --answers name the same file", kStatusBadInput);
  }
  std::string error;
  // Every file is checked before any is made, and each takes its name only once it is whole.
  replay::OutputFile pdf;
  replay::OutputFile json;
  if (!pdf.Open(options.out, replay::Names::kUsers, error) ||
      (!options.answers.empty() && !json.Open(options.answers, replay::Names::kUsers, error))) {
    return Fail(error, kStatusBadInput);
  }
  if (!worksheet::CheckCyrillicFont(error)) return Fail(error, kStatusFailed);

  const auto tasks = worksheet::MakeSheetTasks(*options.mode, *options.variant, *options.count);
  std::string bytes;
  if (!worksheet::MakeWorksheetPdf(tasks, options.perPage, bytes, error)) return Fail(error, kStatusFailed);
  // A file that cannot take the bytes (a full disk) fails as any unwritable output does.
  if (!pdf.Write(bytes, error)) return Fail(error, kStatusBadInput);
  if (!options.answers.empty() && (!json.Write(worksheet::AnswerKeyJson(tasks), error) || !json.Commit(error))) {
    return Fail(error, kStatusBadInput);
  }
  if (!pdf.Commit(error)) return Fail(error, kStatusBadInput);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status = Run(argc, argv);
    worksheet::ReleaseFonts();
    return status;
  } catch (const std::bad_alloc&) {
    std::cerr << "flowtrace-worksheet: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "flowtrace-worksheet: internal error: " << Printable(e.what()) << "\n";
  }
  return kStatusFailed;
}
