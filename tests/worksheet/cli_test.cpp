// flowtrace-worksheet as a teacher runs it: the PDF holds the task pages and then the key, each
// page with its variant, black on white and drawn, not pasted in as a picture; the JSON is the key
// as data; bad input gets one line and status 2, and leaves no file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/session/task_set.h"
#include "tests/support/file_fixtures.h"
#include "tools/worksheet/answer_key.h"
#include "tools/worksheet/sheet_tasks.h"
#include "tools/worksheet/task_words.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool and the PDF utilities through the shell, with a folder of the test's own as
// working directory, so the relative file names in the tests resolve there. The process id and
// test name in the folder's name keep tests running side by side apart.
class WorksheetCli : public testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("worksheet_cli_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  // remove_all deletes symbolic links themselves and does not follow them, so links to devices
  // made by a test are harmless here.
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool with args in dir; the exit status, with standard error in errors.
  int Run(const std::string& args) {
    // args reach the shell unquoted, so a case can pass an empty argument as ''.
    const std::string command = "cd '" + dir.string() + "' && " WORKSHEET_TOOL " " + args + " 2>err";
    const int status = std::system(command.c_str());
    errors = Read(dir / "err");
    // Removed before returning, so that a later count of files in dir sees only what the tool
    // left.
    fs::remove(dir / "err");
    // system returns a wait status, not the exit code: an exit with 2 comes back as 512 on Linux.
    return WEXITSTATUS(status);
  }
  // The standard output of a command run in dir.
  std::string Output(const std::string& command) {
    // Errors are dropped and the exit status is not reported, so a command that fails may just
    // yield empty text; callers must check for something they expect in it.
    const std::string line = "cd '" + dir.string() + "' && " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
      char buffer[4096];
      size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      ::pclose(pipe);
    }
    return out;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Gives -1 when pdfinfo printed no page count, which no expected count equals. The 6 is the
  // length of "Pages:", and atoi skips the blanks after it.
  int Pages(const std::string& pdf) {
    const std::string info = Output(PDFINFO " " + pdf);
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // Pages count from 1; the same first and last page limits the text to one page, and the final
  // dash sends it to standard output.
  std::string PageText(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    return Output(PDFTOTEXT " -f " + p + " -l " + p + " " + pdf + " -");
  }
  std::string errors;
};

// The expected split of the PDF: task pages are count over perPage rounded up, key pages hold ten
// tasks each. Twelve tasks at two a page give 6 and 2.
struct Layout {
  int perPage;
  int count;
  int taskPages;
  int keyPages;
};

TEST_F(WorksheetCli, TheTaskPagesComeFirstThenTheKeyEachWithItsVariant) {
  for (const Layout& layout : {Layout{1, 3, 3, 1}, Layout{2, 5, 3, 1}, Layout{2, 12, 6, 2}}) {
    SCOPED_TRACE(std::to_string(layout.perPage) + " a page, " + std::to_string(layout.count));
    const std::string count = std::to_string(layout.count);
    ASSERT_EQ(Run("--mode condition --variant 17 --count " + count + " --per-page " + std::to_string(layout.perPage) +
                  " --out sheets.pdf --answers key.json"),
              0)
        << errors;
    EXPECT_EQ(errors, "");
    // The same mode, variant and count must give the same tasks here as in the tool's own process,
    // since the key file is compared byte for byte.
    const auto tasks = worksheet::MakeSheetTasks(*worksheet::FindMode("condition"), 17, layout.count);
    EXPECT_EQ(Read(dir / "key.json"), worksheet::AnswerKeyJson(tasks));
    ASSERT_EQ(Pages("sheets.pdf"), layout.taskPages + layout.keyPages);
    for (const auto& task : tasks) {
      const std::string heading = "Вариант 17 · задание " + std::to_string(task.number);
      // Task numbers start at 1, hence the shift before and after dividing: task 5 at two a page
      // is on page 4 / 2 + 1 = 3.
      const int taskPage = (task.number - 1) / layout.perPage + 1;
      // Key pages follow the last task page: task 11 of 12 is on 6 + 10 / 10 + 1 = 8.
      const int keyPage = layout.taskPages + (task.number - 1) / 10 + 1;
      EXPECT_NE(PageText("sheets.pdf", taskPage).find(heading), std::string::npos) << heading;
      const std::string key = PageText("sheets.pdf", keyPage);
      EXPECT_NE(key.find("Ответы · вариант 17"), std::string::npos);
      EXPECT_NE(key.find(heading), std::string::npos) << heading;
      EXPECT_NE(key.find("Ответ: " + task.result), std::string::npos) << task.result;
    }
    const std::string info = Output(PDFINFO " sheets.pdf");
    EXPECT_NE(info.find("Title:           Блок-схемы · вариант 17 · Задачи с условием"), std::string::npos) << info;
    EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
  }
}

// The printed key's tables hold the JSON key's cells, each in its own column: a row of the key
// page reads its number, what is computed and what came out, in that order.
TEST_F(WorksheetCli, ThePrintedKeyHasEachCellInItsColumn) {
  for (const char* mode : {"linear", "condition", "branches"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Run(std::string("--mode ") + mode + " --variant 5 --count 4 --out s.pdf --answers key.json"), 0)
        << errors;
    const auto tasks = worksheet::MakeSheetTasks(*worksheet::FindMode(mode), 5, 4);
    ASSERT_EQ(Read(dir / "key.json"), worksheet::AnswerKeyJson(tasks));
    // The key page holds the tasks in two columns: 1 and 3 on the left, 2 and 4 on the right.
    for (size_t half = 0; half < 2; ++half) {
      const std::string text =
          Output(PDFTOTEXT " -layout -f 5 -l 5 -x " + std::to_string(half * 298) + " -y 0 -W 298 -H 842 s.pdf -");
      std::vector<std::vector<std::string>> rows;  // the words of each line that starts with a row's number
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
        if (!row.empty() && row[0].size() == 1 && row[0][0] >= '1' && row[0][0] <= '4') rows.push_back(row);
      }
      ASSERT_EQ(rows.size(), 8u) << text;
      for (size_t i = 0; i < rows.size(); ++i) {
        const auto& cells = tasks[half + 2 * (i / 4)].table[i % 4];
        std::vector<std::string> want{std::to_string(i % 4 + 1)};
        for (const std::string& cell : cells) {
          if (!cell.empty()) want.push_back(cell);
        }
        EXPECT_EQ(rows[i], want) << "task " << half + 2 * (i / 4) + 1 << ", row " << i % 4 + 1;
      }
    }
  }
}

// The pixels of a page at a low resolution: every one a grey, some black, most white.
void ExpectBlackOnWhite(const std::string& ppm) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0;
  int height = 0;
  int depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would swallow
  // pixel bytes that happen to look like whitespace.
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_GT(width * height, 0);
  const std::string pixels = ppm.substr(static_cast<size_t>(in.tellg()));
  // Three bytes a pixel; this also keeps the reads at i + 2 below inside the string.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height * 3));
  int coloured = 0;
  int black = 0;
  int white = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    const auto r = static_cast<unsigned char>(pixels[i]);
    const auto g = static_cast<unsigned char>(pixels[i + 1]);
    const auto b = static_cast<unsigned char>(pixels[i + 2]);
    coloured += r != g || g != b ? 1 : 0;
    // Red alone is enough for black and white, because the coloured count has to be zero.
    black += r < 64 ? 1 : 0;
    white += r == 255 ? 1 : 0;
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(black, 0);
  EXPECT_GT(white, width * height * 3 / 4);
}

TEST_F(WorksheetCli, PagesAreBlackOnWhiteAndDrawnNotPasted) {
  ASSERT_EQ(Run("--mode branches --variant 4294967295 --count 2 --out sheets.pdf"), 0) << errors;
  // Without --per-page each task takes a page, so two tasks put the key on page 3.
  ExpectBlackOnWhite(Output(PDFTOPPM " -r 40 -f 1 -l 1 sheets.pdf"));  // a task
  ExpectBlackOnWhite(Output(PDFTOPPM " -r 40 -f 3 -l 3 sheets.pdf"));  // the key
  // No picture in the file: the charts are paths and the text is text.
  const std::string images = Output(PDFIMAGES " -list sheets.pdf");
  EXPECT_NE(images.find("page"), std::string::npos) << "pdfimages did not run";
  // pdfimages -list prints two heading lines and then one line for each picture, so two line ends
  // mean none.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
}

struct BadInput {
  std::string args;
  std::string message;
};

TEST_F(WorksheetCli, BadInputGetsOneLineAndStatus2AndLeavesNoFile) {
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/full", dir / "full.pdf");
  fs::create_symlink("/dev/full", dir / "full.json");
  const std::string ok = "--mode linear --variant 5 --count 3 ";
  const BadInput cases[] = {
      {"--mode loops --variant 5 --count 3 --out a.pdf", "--mode needs linear, condition or branches, not loops"},
      {"--mode linear --variant 5 --count 0 --out a.pdf", "--count needs a whole number from 1 to 100, not 0"},
      {"--mode linear --variant 5 --count 101 --out a.pdf", "--count needs a whole number from 1 to 100, not 101"},
      {"--mode linear --variant 5 --count 2x --out a.pdf", "not 2x"},
      {"--mode linear --variant -1 --count 3 --out a.pdf", "--variant needs a whole number from 0 to 4294967295"},
      {"--mode linear --variant 4294967296 --count 3 --out a.pdf", "not 4294967296"},
      {"--mode linear --variant +5 --count 3 --out a.pdf", "not +5"},
      {"--mode linear --variant '' --count 3 --out a.pdf", "--variant needs"},
      {"--mode linear --variant 12x --count 3 --out a.pdf",
       "--variant needs a whole number from 0 to 4294967295, not 12x (see --help)\n"},
      {ok + "--out a.pdf stray.pdf", "unexpected argument stray.pdf (see --help)\n"},
      {"--help >/dev/full", "flowtrace-worksheet: cannot write the standard output\n"},
      {ok + "--out a.pdf --per-page 3", "--per-page needs 1 or 2, not 3"},
      {ok + "--out a.pdf --colour red", "unknown option --colour"},
      {ok + "--out a.pdf --count 4", "--count is given twice"},
      {"--variant 5 --count 3 --out a.pdf", "--mode is missing"},
      {ok, "--out is missing"},
      {ok + "--out", "--out needs a file name"},
      {ok + "--out missing/a.pdf", "cannot write missing/a.pdf"},
      {ok + "--out folder", "cannot write folder: it is a folder"},
      {ok + "--out a.pdf --answers missing/a.json", "cannot write missing/a.json"},
      {ok + "--out a.pdf --answers ./a.pdf", "--out and --answers name the same file"},
      {ok + "--out full.pdf", "cannot write full.pdf: No space left on device"},
      {ok + "--out a.pdf --answers full.json", "cannot write full.json: No space left on device"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(errors.rfind("flowtrace-worksheet: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      files += entry.path().stem() != "full" && entry.path().filename() != "folder" ? 1 : 0;
    EXPECT_EQ(files, 0);
  }
}

// Variant 0 is one, as the window's --variant and the replay tool's --seed take it.
TEST_F(WorksheetCli, VariantZeroIsAVariant) {
  ASSERT_EQ(Run("--mode branches --variant 0 --count 2 --out zero.pdf --answers zero.json"), 0) << errors;
  EXPECT_EQ(Read(dir / "zero.json"),
            worksheet::AnswerKeyJson(worksheet::MakeSheetTasks(*worksheet::FindMode("branches"), 0, 2)));
}

// A disk that fills while the sheets are written: the key is never left without its sheets.
TEST_F(WorksheetCli, ADiskThatFillsLeavesBothFilesOrNeither) {
  const std::string args = "--mode condition --variant 17 --count 3 --out c.pdf --answers c.json";
  ASSERT_EQ(Run(args), 0) << errors;
  const size_t pdf = fs::file_size(dir / "c.pdf");
  ASSERT_GT(pdf, fs::file_size(dir / "c.json"));
  fs::remove(dir / "c.pdf");
  fs::remove(dir / "c.json");
  // Room for all of the PDF but its last byte, and for half of it: the key fits either way.
  for (const size_t room : {pdf - 1, pdf / 2}) {
    SCOPED_TRACE(room);
    int status = 0;
    {
      test_support::FullDisk full(room);
      status = Run(args);
    }
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("flowtrace-worksheet: cannot write c.pdf: File too large"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_empty(dir)) << "c.json without c.pdf, or a part of one";
  }
}

// A task of the painter or the plotter: its page carries its number and name, the empty program
// table with every cell's number, and is black, white and greys; the key gives the fewest count
// and a program of that many commands.
TEST_F(WorksheetCli, ATaskSheetHasItsHeadingAnEmptyTableAndTheFewestInTheKey) {
  struct Case {
    const char* program;
    const char* task;
    int number;
    int cells;
  };
  for (const Case& c : {Case{"gridpaint", "9", 9, 46}, Case{"penplot", "stairs", 5, 54}}) {
    SCOPED_TRACE(c.program);
    ASSERT_EQ(Run(std::string(c.program) + " --task " + c.task + " --out t.pdf --answers t.json"), 0) << errors;
    const kit::session::Task task = *kit::session::FindTask(c.program, c.task);
    ASSERT_EQ(Pages("t.pdf"), 2);
    const std::string page = PageText("t.pdf", 1);
    EXPECT_NE(page.find("Задание " + std::to_string(c.number) + " · " + task.name), std::string::npos) << page;
    for (int cell = 1; cell <= c.cells; ++cell) EXPECT_NE(page.find(std::to_string(cell)), std::string::npos) << cell;
    // Nothing of the answer on the pupil's page: its cells are empty.
    const std::vector<std::string> answer = worksheet::SolutionCells(task);
    ASSERT_EQ(answer.size(), static_cast<size_t>(task.fewest));
    if (std::string(c.program) == "gridpaint") {
      EXPECT_EQ(page.find(answer[0]), std::string::npos) << answer[0];
    }
    ExpectBlackOnWhite(Output(PDFTOPPM " -r 40 -f 1 -l 1 t.pdf"));
    const std::string key = PageText("t.pdf", 2);
    EXPECT_NE(key.find("Меньше всего: " + std::to_string(task.fewest) + " команд"), std::string::npos) << key;
    EXPECT_NE(key.find(answer.back()), std::string::npos) << key;
    EXPECT_EQ(Read(dir / "t.json"), worksheet::TaskKeyJson({task}));
    EXPECT_NE(Read(dir / "t.json").find("\"fewest\": " + std::to_string(task.fewest)), std::string::npos);
  }
}

// Without --task, the whole set: a page a task in order, then the key of all of them.
TEST_F(WorksheetCli, TheWholeSetIsAPageATaskThenItsKey) {
  ASSERT_EQ(Run("penplot --out set.pdf"), 0) << errors;
  const auto& set = kit::session::TaskSet("penplot");
  const int pages = Pages("set.pdf");
  ASSERT_GT(pages, static_cast<int>(set.size()));
  std::string key;
  for (int page = static_cast<int>(set.size()) + 1; page <= pages; ++page) key += PageText("set.pdf", page);
  for (const auto& task : set) {
    const std::string heading = worksheet::TaskHeading(task);
    EXPECT_NE(PageText("set.pdf", task.number).find(heading), std::string::npos) << heading;
    EXPECT_NE(key.find(heading), std::string::npos) << heading;
  }
  ExpectBlackOnWhite(
      Output(PDFTOPPM " -r 40 -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " set.pdf"));
}

TEST_F(WorksheetCli, ABadTaskGetsOneLineAndStatus2AndLeavesNoFile) {
  std::ofstream(dir / "not-a-session.txt") << "hello\n";
  const BadInput cases[] = {
      {"gridpaint --task 25 --out a.pdf", "--task needs a task's number from 1 to 24"},
      {"penplot --task spiral2 --out a.pdf", "not spiral2"},
      {"gridpaint --task 1", "--out is missing"},
      {"penplot --task 1 --out a.pdf --mode linear", "unknown option --mode"},
      {"gridpaint --task not-a-session.txt --out a.pdf", "task not-a-session.txt: "},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_FALSE(fs::exists(dir / "a.pdf"));
  }
}

TEST_F(WorksheetCli, HelpNamesEveryOption) {
  const std::string help = Output(WORKSHEET_TOOL " --help");
  for (const char* option :
       {"--mode", "--variant", "--count", "--out", "--answers", "--per-page", "--task", "gridpaint", "penplot"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
