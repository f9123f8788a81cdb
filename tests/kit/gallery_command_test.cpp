// `replay gallery` as a teacher on a school server runs it over the pupils' saved files: one page
// of cards whose pictures are the replay tool's last pictures, a card with its reason for each
// file that is no session, one line on standard error for each of those, and no page at all (not
// even half of one) when nothing could be shown or the page cannot be written. `replay results`
// over the same files: a table for the gradebook that a spreadsheet opens, one row a file.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kit/session/csv_table.h"
#include "tests/support/file_fixtures.h"
#include "tools/replay/png.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string FromBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = (bits << 6) | static_cast<uint32_t>(digits.find(c));
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 255);
    }
  }
  return out;
}

class Gallery : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("gallery_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Runs `replay ARGS` in dir (after before, a command that runs it); gives the exit status, with
  // standard error in errors.
  int Run(const std::string& args, const std::string& before = "") {
    const std::string command = "cd " + dir.string() + " && " + before + REPLAY_TOOL + " " + args + " 2>err";
    const int status = std::system(command.c_str());
    errors = ReadFile(dir / "err");
    return WEXITSTATUS(status);
  }
  kit::Framebuffer Picture(const std::string& png) {
    kit::Framebuffer frame;
    std::string error;
    EXPECT_TRUE(replay::ReadPng((dir / png).string(), frame, error)) << error;
    return frame;
  }
  std::string errors;
};

// The cards of a page, in order: their data-session and the rest of their opening tag.
std::vector<std::pair<std::string, std::string>> Cards(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> cards;
  const std::regex card("<figure class=\"card\" data-session=\"([^\"]*)\"([^>]*)>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), card); it != std::sregex_iterator(); ++it) {
    cards.emplace_back((*it)[1], (*it)[2]);
  }
  return cards;
}

TEST_F(Gallery, FiveProgramsAndTwoBadFiles) {
  const char* programs[] = {"flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"};
  for (const char* program : programs) {
    const std::string script = ReadFile(std::string(REPO_DIR) + "/docs/screens/" + program + ".replay");
    Write(std::string(program) + ".replay", "# replay " + std::string(program) + " --seed 8\n" + script);
  }
  Write("broken.replay", "# replay hanoi --seed 8\nkey 3\nkey Banana\n");
  Write("notes.txt", "Dear teacher,\n");
  ASSERT_EQ(Run("gallery penplot.replay notes.txt hanoi.replay broken.replay flowtrace.replay gridpaint.replay "
                "plusminus.replay --out class.html"),
            0)
      << errors;
  // One line for each file refused, in the cards' order.
  EXPECT_TRUE(std::regex_match(errors, std::regex("replay: broken\\.replay: the session is damaged: [^\n]*Banana\n"
                                                  "replay: notes\\.txt: this is not a saved session[^\n]*\n")))
      << errors;

  const std::string page = ReadFile(dir / "class.html");
  const auto cards = Cards(page);
  ASSERT_EQ(cards.size(), 7u) << page.substr(0, 3000);
  const std::vector<std::string> names = {"broken.replay", "flowtrace.replay", "gridpaint.replay", "hanoi.replay",
                                          "notes.txt",     "penplot.replay",   "plusminus.replay"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cards[i].first, names[i]);
  EXPECT_EQ(cards[0].second, " data-refused=\"Работа испорчена, её нельзя открыть.\"");
  EXPECT_EQ(cards[4].second, " data-refused=\"Это не сохранённая работа.\"");
  EXPECT_EQ(cards[3].second,
            // A variant only where the program draws its tasks by one.
            " data-program=\"hanoi\" data-title=\"Ханойская башня\" data-result=\"unfinished\" data-time=\"0\"");
  EXPECT_NE(page.find("<span class=\"verdict\"><b class=\"mark\">✓ решено</b> <span class=\"details\">10 получено: "
                      "+3 +3 -2 +3 +3</span></span>"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"facts\">Ханойская башня, 00:00, 10 шагов</span>"), std::string::npos);

  // Each picture is the replay tool's last picture of its session.
  const std::regex image(
      "<img class=\"final\" width=\"640\" height=\"480\" alt=\"([^\"]*)\" src=\"data:image/png;base64,([^\"]*)\">");
  int checked = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), image); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    SCOPED_TRACE(name);
    Write("card.png", FromBase64((*it)[2]));
    std::string args = name.substr(0, name.find('.'));  // the program
    args += " " + name + " --seed 8 --out replayed.png";
    ASSERT_EQ(Run(args), 0) << errors;
    const kit::Framebuffer card = Picture("card.png"), replayed = Picture("replayed.png");
    EXPECT_TRUE(card.pixels == replayed.pixels);
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

// A session whose program ends in it, by Halt or by returning, is a card with its last picture.
TEST_F(Gallery, SessionsWhoseProgramsEndAreCardsWithTheirLastPicture) {
  const std::string solved = "key 3\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\nwait 100\nkey н\n";
  const std::pair<std::string, std::string> sessions[] = {
      {"hanoi-esc.replay", "# replay hanoi --seed 1\nkey 3\nkey Esc\n"},
      {"hanoi-no.replay", "# replay hanoi --seed 1\n" + solved},
      {"penplot-esc.replay", "# replay penplot --seed 1\nkey Esc\n"},
  };
  for (const auto& [name, text] : sessions) Write(name, text);
  ASSERT_EQ(Run("gallery hanoi-esc.replay hanoi-no.replay penplot-esc.replay --out class.html"), 0) << errors;
  EXPECT_EQ(errors, "");
  const std::string page = ReadFile(dir / "class.html");
  const auto cards = Cards(page);
  ASSERT_EQ(cards.size(), 3u) << page.substr(0, 3000);
  for (const auto& [name, text] : sessions) {
    SCOPED_TRACE(name);
    const std::regex image("data-session=\"" + name +
                           "\"[^>]*>[^]*?<img class=\"final\"[^>]* src=\"data:image/png;base64,([^\"]*)\">");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, image));
    Write("card.png", FromBase64(found[1]));
    ASSERT_EQ(Run(name.substr(0, name.find('-')) + " " + name + " --seed 1 --out replayed.png"), 0) << errors;
    EXPECT_TRUE(Picture("card.png").pixels == Picture("replayed.png").pixels);
  }
}

TEST_F(Gallery, NoPageWhenNothingCanBeShownOrThePageCannotBeWritten) {
  Write("notes.txt", "Dear teacher,\n");
  Write("good.replay", "# replay penplot --seed 1\nkey U\n");
  Write("class.html", "the page of yesterday");
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"gallery notes.txt missing.replay --out class.html", "no session could be shown, so class.html was not written"},
      {"gallery good.replay --out /dev/full", "--out: cannot write /dev/full"},
      {"gallery good.replay --out no/such/folder.html", "--out: cannot write no/such/folder.html"},
      {"gallery good.replay", "--out is missing"},
      {"gallery --out class.html", "gallery needs the saved sessions"},
      {"gallery good.replay --out", "--out needs a file name"},
      {"gallery good.replay --seed 1 --out class.html", "unknown option --seed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.args << ": " << errors;
    EXPECT_EQ(ReadFile(dir / "class.html"), "the page of yesterday") << c.args;
  }
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// A page written over a pupil's file would lose the work: --out that is one of the sessions, by
// any name, or no regular file, is refused before anything is read or written.
TEST_F(Gallery, ThePageIsNeverWrittenOverASession) {
  const std::string session = "# replay penplot --seed 1\nkey U\n";
  Write("a.replay", session);
  fs::create_directory(dir / "b");
  Write("b/b.replay", session);
  fs::create_symlink("a.replay", dir / "link.html");
  fs::create_hard_link(dir / "b/b.replay", dir / "hard.html");
  ASSERT_EQ(::mkfifo((dir / "pipe.html").c_str(), 0600), 0);
  struct Case {
    std::string out;
    std::string line;
  };
  const Case cases[] = {
      {"a.replay", "replay: --out: cannot write a.replay: it is a.replay, one of the files it is made from\n"},
      {"b/../a.replay", "cannot write b/../a.replay: it is a.replay, one of the files it is made from\n"},
      {"link.html", "cannot write link.html: it is a.replay, one of the files it is made from\n"},
      {"hard.html", "cannot write hard.html: it is b/b.replay, one of the files it is made from\n"},
      {"b", "replay: --out: cannot write b: it is a folder\n"},
      {"pipe.html", "replay: --out: cannot write pipe.html: it is no regular file (a named pipe or a device)\n"},
      {"/dev/null", "replay: --out: cannot write /dev/null: it is no regular file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run("gallery a.replay b/b.replay --out " + c.out), 2) << c.out;
    EXPECT_NE(errors.find(c.line), std::string::npos) << c.out << ": " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(ReadFile(dir / "a.replay"), session);
    EXPECT_EQ(ReadFile(dir / "b/b.replay"), session);
  }
}

// A file that is no session is refused as a file, never as a script or standard input.
TEST_F(Gallery, AFileThatIsNoSessionSaysWhyAsAFile) {
  Write("good.replay", "# replay penplot --seed 1\nkey U\n");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe.replay").c_str(), 0600), 0);
  ASSERT_EQ(Run("gallery good.replay folder pipe.replay missing.replay - --out class.html"), 0) << errors;
  EXPECT_EQ(errors,
            "replay: -: the file cannot be read: No such file or directory\n"
            "replay: folder: this is a folder, not a session file\n"
            "replay: missing.replay: the file cannot be read: No such file or directory\n"
            "replay: pipe.replay: this is no session file but a named pipe or a device\n");
}

// A disk that fills while the page is written: no page, and the reason.
TEST_F(Gallery, APageThatCannotBeWrittenSaysWhy) {
  Write("good.replay", "# replay penplot --seed 1\nkey U\n");
  int status = 0;
  {
    test_support::FullDisk full(4096);
    status = Run("gallery good.replay --out class.html");
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors, "replay: --out: cannot write class.html: File too large\n");
  EXPECT_FALSE(fs::exists(dir / "class.html"));
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// A refusal that cannot be written to standard error fails the run, page or not.
TEST_F(Gallery, ARefusalThatCannotBeSaidFailsTheRun) {
  Write("good.replay", "# replay penplot --seed 1\nkey U\n");
  Write("notes.txt", "Dear teacher,\n");
  const std::string command =
      "cd " + dir.string() + " && " + REPLAY_TOOL + " gallery good.replay notes.txt --out class.html 2>/dev/full";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

// A link in a pupil's folder to another's session is a card with its reason, not the other's work.
TEST_F(Gallery, ALinkIsACardWithItsReason) {
  fs::create_directories(dir / "olga");
  std::ofstream(dir / "olga" / "penplot.replay") << "# replay penplot --seed 1\nkey U\n";
  fs::create_symlink(dir / "olga" / "penplot.replay", dir / "ivan.replay");
  ASSERT_EQ(Run("gallery ivan.replay olga/penplot.replay --out class.html"), 0) << errors;
  EXPECT_EQ(errors, "replay: ivan.replay: this is a symbolic link, not a session file\n");
  const auto cards = Cards(ReadFile(dir / "class.html"));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].first, "ivan.replay");
  EXPECT_EQ(cards[0].second, " data-refused=\"Это ссылка, а не файл.\"");
  EXPECT_EQ(cards[1].second.rfind(" data-program=\"penplot\"", 0), 0u) << cards[1].second;
}

// A file's name comes from a pupil: on the page it is text, never markup.
TEST_F(Gallery, NamesAreTextOnThePage) {
  const std::string name = "<img src=x onerror=alert(1)>&\"'.replay";
  Write(name, "# replay penplot --seed 1\nkey U\n");
  ASSERT_EQ(Run("gallery '" + std::string("<img src=x onerror=alert(1)>&\"'\\''.replay") + "' --out class.html"), 0)
      << errors;
  const std::string page = ReadFile(dir / "class.html");
  EXPECT_NE(page.find("data-session=\"&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&#39;.replay\""), std::string::npos);
  EXPECT_EQ(page.find("<img src=x"), std::string::npos);
}

// On a server each pupil's files lie in a folder of their own: a card names the pupil its session
// names, as text, and the folder the file came from.
TEST_F(Gallery, ACardNamesThePupilAndTheFolder) {
  fs::create_directories(dir / "petya");
  fs::create_directories(dir / "vasya");
  Write("petya/hanoi-Petya-20250131-142530.replay", "# replay hanoi --seed 1\n# pupil <b>Петя</b>, 7Б\nkey 1 2\n");
  Write("vasya/hanoi-20250131-142530.replay", "# replay hanoi --seed 1\nkey 1 3\n");
  Write("alone.replay", "# replay hanoi --seed 1\n# pupil  not, the form written\nkey 1 3\n");
  ASSERT_EQ(Run("gallery petya/*.replay vasya/*.replay alone.replay --out class.html"), 0) << errors;
  const std::string page = ReadFile(dir / "class.html");
  std::vector<std::string> pupils;
  const std::regex pupil("<span class=\"pupil\">([^<]*)</span>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), pupil); it != std::sregex_iterator(); ++it) {
    pupils.push_back((*it)[1]);
  }
  EXPECT_EQ(pupils, (std::vector<std::string>{"&lt;b&gt;Петя&lt;/b&gt;, 7Б · папка petya", "папка vasya"}));
  EXPECT_EQ(Cards(page).size(), 3u);
}

}  // namespace

namespace {

// A table as RFC 4180 reads it, with ";" between fields: rows of fields, each row ended by CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ';') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.emplace_back(1);
      ++i;
    } else {
      EXPECT_TRUE(c != '"' && c != '\n' && c != '\r') << "a bare " << int(c) << " in " << field;
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quote left open";
  EXPECT_EQ(rows.back(), std::vector<std::string>(1)) << "the last row has no line end";
  rows.pop_back();
  return rows;
}

}  // namespace

TEST(CsvTable, FieldsReadBackAsTheyWereWritten) {
  const std::vector<std::string> fields = {"Иванов Петя, 7Б", "a;b", "say \"hi\"", "two\nlines",
                                           " padded ",        "",    "plain",      "=HYPERLINK(\"x\")",
                                           "+3 +3",           "-2",  "@sum"};
  const std::string row = kit::session::CsvRow(fields);
  EXPECT_EQ(row.rfind("Иванов Петя, 7Б;\"a;b\";\"say \"\"hi\"\"\";", 0), 0u) << row;
  const auto rows = ReadCsv(row + kit::session::CsvRow({"x"}));
  ASSERT_EQ(rows.size(), 2u);
  std::vector<std::string> shown = fields;
  // What a spreadsheet would take as a formula is shown as text.
  for (std::string& f : shown) {
    if (!f.empty() && std::string("=+-@").find(f[0]) != std::string::npos) f.insert(0, 1, '\'');
  }
  EXPECT_EQ(rows[0], shown);
  EXPECT_EQ(rows[1], std::vector<std::string>{"x"});
}

TEST_F(Gallery, TheResultsTableSaysWhatEachProgramDecided) {
  const std::string plusminus = ReadFile(std::string(REPO_DIR) + "/docs/screens/plusminus.replay");
  fs::create_directories(dir / "7b" / "petrov");
  Write("7b/petrov/plusminus-20250131-142530.replay", "# replay plusminus --seed 8\n" + plusminus);
  // Solved, then the program left at its question.
  Write("ivanov.replay",
        "# replay hanoi --seed 12\n# pupil Иванов Петя; \"7Б\"\nkey 3\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\n"
        "key 2 3\nkey 1 3\nwait 65000\nkey y\n");
  Write("sidorova.replay", "# replay penplot --seed 3\nkey U\n");
  Write("notes.txt", "Dear teacher,\n");
  ASSERT_EQ(Run("results sidorova.replay notes.txt ivanov.replay 7b/petrov/plusminus-20250131-142530.replay --out "
                "results.csv"),
            0)
      << errors;
  EXPECT_EQ(errors,
            "replay: notes.txt: this is not a saved session (its first line is not \"# replay PROGRAM --seed N\")\n");
  const std::string text = ReadFile(dir / "results.csv");
  ASSERT_EQ(text.substr(0, 3), kit::session::kCsvStart);
  const auto rows = ReadCsv(text.substr(3));
  using Row = std::vector<std::string>;
  const std::vector<Row> expected = {
      {"Ученик", "Программа", "Вариант", "Итог", "Подробно", "Время", "Шагов", "Файл"},
      {"petrov", "Плюс три, минус два", "", "решено", "10 получено: +3 +3 -2 +3 +3", "0:00:00", "17",
       "7b/petrov/plusminus-20250131-142530.replay"},
      {"Иванов Петя; \"7Б\"", "Ханойская башня", "", "решено", "3 диска, 7 ходов, лишних 0", "0:01:05", "9",
       "ivanov.replay"},
      {"notes", "", "", "не открылась", "Это не сохранённая работа.", "", "", "notes.txt"},
      {"sidorova", "Графопостроитель", "", "не закончено", "", "0:00:00", "1", "sidorova.replay"},
  };
  ASSERT_EQ(rows.size(), expected.size()) << text;
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << i;
}

// The cards are made by a worker process per processor: the page and the table, and what is said
// on standard error, are the same in the files' order as those made by one process.
TEST_F(Gallery, ManyProcessesMakeWhatOneMakes) {
  const std::vector<std::string> programs = {"flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"};
  std::string files;
  for (int i = 0; i < 12; ++i) {
    const std::string& program = programs[static_cast<size_t>(i) % programs.size()];
    const std::string name = "pupil" + std::to_string(i) + ".replay";
    Write(name, "# replay " + program + " --seed " + std::to_string(i + 1) + "\n" +
                    ReadFile(std::string(REPO_DIR) + "/docs/screens/" + program + ".replay"));
    files += name + " ";
  }
  Write("notes.txt", "Dear teacher,\n");
  files += "notes.txt";
  for (const std::string command : {"gallery", "results"}) {
    std::string args = command;
    args += " " + files;
    ASSERT_EQ(Run(args + " --out many.out"), 0) << errors;
    const std::string manyErrors = errors;
    ASSERT_EQ(Run(args + " --out one.out", "taskset -c 0 "), 0) << errors;
    EXPECT_EQ(ReadFile(dir / "many.out"), ReadFile(dir / "one.out")) << command;
    EXPECT_EQ(manyErrors, errors) << command;
  }
}

// The table never takes the place of a session, nor goes where a link leads.
TEST_F(Gallery, TheResultsTableIsNeverWrittenOverASessionOrThroughALink) {
  const std::string session = "# replay penplot --seed 1\nkey U\n";
  Write("a.replay", session);
  fs::create_directory(dir / "b");
  fs::create_symlink("a.replay", dir / "link.csv");
  fs::create_symlink("new.csv", dir / "dangling.csv");
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"a.replay", "replay: --out: cannot write a.replay: it is a.replay, one of the files it is made from\n"},
      {"link.csv", "replay: --out: cannot write link.csv: it is a.replay, one of the files it is made from\n"},
      {"dangling.csv", "replay: --out: dangling.csv is a symbolic link; name the file itself\n"},
      {"b", "replay: --out: cannot write b: it is a folder\n"},
      {"pipe.csv", "replay: --out: cannot write pipe.csv: it is no regular file (a named pipe or a device)\n"},
  };
  for (const auto& [out, line] : cases) {
    EXPECT_EQ(Run("results a.replay --out " + out), 2) << out;
    EXPECT_EQ(errors, line) << out;
    EXPECT_EQ(ReadFile(dir / "a.replay"), session);
  }
  EXPECT_FALSE(fs::exists(dir / "new.csv"));
  EXPECT_EQ(Run("results --out x.csv"), 2);
  EXPECT_NE(errors.find("results needs the saved sessions"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(dir / "x.csv"));
}
