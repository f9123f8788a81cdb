// The pupil who made a session: taken from an account's entry or a typed name, written as the
// session's second line and read back only in that form, and turned into a part of a file's name
// that cannot make a path. The replay runner passes the line over.
#include "kit/session/pupil.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/session/recorder.h"
#include "kit/session/saved_session.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

using kit::session::Account;
using kit::session::Pupil;

std::optional<Pupil> FromAccount(std::optional<Account> account) {
  return kit::session::AccountPupil([&account] { return account; });
}

TEST(Pupil, AnAccountGivesItsFullNameAndClassElseItsLogin) {
  struct Case {
    std::string login, gecos;
    std::optional<Pupil> want;
  };
  const std::vector<Case> cases = {
      {"petya", "Иванов Петя,7Б,,", Pupil{"Иванов Петя", "7Б"}},
      {"petya", "Иванов Петя", Pupil{"Иванов Петя", ""}},
      {"petya", "  Иванов\tПетя ,  7 Б ", Pupil{"Иванов Петя", "7 Б"}},
      {"petya", "", Pupil{"petya", ""}},
      {"petya", ",7Б", Pupil{"petya", "7Б"}},
      {"petya", " \x01,,", Pupil{"petya", ""}},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FromAccount(Account{c.login, c.gecos}), c.want) << c.gecos;
  EXPECT_EQ(FromAccount(std::nullopt), std::nullopt);
}

TEST(Pupil, ANameStaysOneBoundedLineOfVisibleText) {
  // Controls, line breaks, text that steers or hides, bytes that are no UTF-8 and commas in the
  // class: blanks between words, or nothing.
  const std::optional<Pupil> dirty =
      kit::session::PupilFromText("\n Петя\r\nИванов\x1b\u202E\xFF\u200B , 7Б,\tдоп\x7F ");
  ASSERT_TRUE(dirty.has_value());
  EXPECT_EQ(*dirty, (Pupil{"Петя Иванов", "7Б доп"}));
  EXPECT_EQ(kit::session::PupilLine(*dirty), "# pupil Петя Иванов, 7Б доп\n");

  const std::optional<Pupil> longest = kit::session::PupilFromText(std::string(500, 'x') + "," + std::string(500, 'y'));
  ASSERT_TRUE(longest.has_value());
  EXPECT_EQ(longest->name, std::string(kit::session::kMaxPupilName, 'x'));
  EXPECT_EQ(longest->schoolClass, std::string(kit::session::kMaxPupilClass, 'y'));
  // Cut between words, a name keeps no blank at its end.
  EXPECT_EQ(kit::session::PupilFromText(std::string(59, 'a') + " bcd")->name, std::string(59, 'a'));

  for (const char* nothing : {"", "   ", ", 7Б", "\x01\x02", "\u202E"}) {
    EXPECT_FALSE(kit::session::PupilFromText(nothing).has_value()) << nothing;
  }
}

TEST(Pupil, TheSecondLineIsReadBackOnlyInTheFormWritten) {
  const std::string head = "# replay hanoi --seed 12\n";
  const Pupil petya{"Иванов Петя", "7Б"};
  EXPECT_EQ(kit::session::ReadPupilLine(head + "# pupil Иванов Петя, 7Б\nkey 1\n"), petya);
  EXPECT_EQ(kit::session::ReadPupilLine(head + "# pupil Иванов Петя, 7Б\r\nkey 1\r\n"), petya);
  EXPECT_EQ(kit::session::ReadPupilLine(head + "# pupil Петя\n"), (Pupil{"Петя", ""}));
  const std::string longest = std::string(kit::session::kMaxPupilName, 'x');
  const std::string tooLong = "# pupil x" + longest;
  EXPECT_EQ(kit::session::ReadPupilLine(head + "# pupil " + longest + "\n"), (Pupil{longest, ""}));

  for (const std::string& bad : std::vector<std::string>{
           head + "key 1\n# pupil Петя\n",    // not the second line
           head + "# pupil  Петя\n",          // blanks it would not write
           head + "# pupil Петя \n",          //
           head + "# pupil Петя,7Б\n",        //
           head + "# pupil Петя, \n",         //
           head + "# pupil Петя, 7Б, доп\n",  // a comma in the class
           head + "# pupil Пе\tтя\n",         // a control character
           head + "# pupil \u202EПетя\n",     // text that turns right to left
           head + "# pupil \n",               // no name
           head + tooLong,                    // too long
           head + "#pupil Петя\n",            //
           "# replay hanoi\n# pupil Петя\n",  // no session's first line
           "# pupil Петя\n",                  //
       }) {
    EXPECT_FALSE(kit::session::ReadPupilLine(bad).has_value()) << bad;
  }
}

TEST(Pupil, ASessionGetsItsLineInPlaceOfTheOneItHad) {
  const std::string head = "# replay hanoi --seed 12\n";
  const Pupil petya{"Петя", "7Б"};
  EXPECT_EQ(kit::session::WithPupilLine(head + "key 1\n", petya), head + "# pupil Петя, 7Б\nkey 1\n");
  EXPECT_EQ(kit::session::WithPupilLine(head + "# pupil Вася\nkey 1\n", petya), head + "# pupil Петя, 7Б\nkey 1\n");
  EXPECT_EQ(kit::session::WithPupilLine(head + "# pupil Вася\nkey 1\n", std::nullopt), head + "key 1\n");
  EXPECT_EQ(kit::session::WithPupilLine(head, petya), head + "# pupil Петя, 7Б\n");
}

TEST(Pupil, AFileNameGetsLatinLettersDigitsAndSingleDashesOnly) {
  struct Case {
    std::string name, part;
  };
  const std::vector<Case> cases = {
      {"Иванов Петя", "Ivanov-Petya"},
      {"Щукина Юлия", "Shchukina-Yuliya"},
      {"Пётр Ёлкин-Жуков", "Petr-Elkin-Zhukov"},
      {"Объём Чащ", "Obem-Chashch"},
      {"Mary-Jane O'Neil 2", "Mary-Jane-O-Neil-2"},
      {"../../etc/passwd", "etc-passwd"},
      {"/", ""},
      {"..", ""},
      {"*** ?? ***", ""},
      {"a\x01/\x7F\\b", "a-b"},
      {"Łukasz Żółć", "ukasz"},
      {std::string(100, 'x'), std::string(kit::session::kMaxPupilFilePart, 'x')},
      {std::string(39, 'x') + " Щ", std::string(39, 'x')},
      {std::string(38, 'x') + " Щ", std::string(38, 'x') + "-S"},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::session::PupilFilePart(Pupil{c.name, ""}), c.part) << c.name;
}

// A recording names its pupil in its second line; the line changes nothing of what the session
// gives the program, and an opened session knows its pupil.
TEST(Pupil, ARecordingNamesItsPupilAndReplaysAsWithout) {
  kit::HeadlessBackend live;
  kit::session::TextSink sink;
  { kit::session::RecordingBackend recorder(live, "hanoi", sink, Pupil{"Иванов Петя", "7Б"}); }
  EXPECT_EQ(sink.Text().substr(sink.Text().find('\n') + 1), "# pupil Иванов Петя, 7Б\n");

  const std::string body = "key 1 2\nwait 500\nkey 1 3\nshot end.png\n";
  const std::string plain = "# replay hanoi --seed 7\n" + body;
  const std::string named = "# replay hanoi --seed 7\n# pupil Иванов Петя, 7Б\n" + body;
  const auto without = screen_test::RunScript(replay::FindProgram("hanoi"), plain);
  const auto with = screen_test::RunScript(replay::FindProgram("hanoi"), named);
  ASSERT_EQ(with.result.status, 0) << with.result.message;
  EXPECT_TRUE(screen_test::SamePicture(with.Shot("end.png"), without.Shot("end.png"), "pupil-line"));

  kit::session::SavedSession saved;
  kit::session::Refusal refusal;
  ASSERT_TRUE(kit::session::ReadSavedSession(named, "hanoi", saved, refusal)) << refusal.Message();
  EXPECT_EQ(saved.pupil, (Pupil{"Иванов Петя", "7Б"}));
  ASSERT_TRUE(kit::session::ReadSavedSession(plain, "hanoi", saved, refusal)) << refusal.Message();
  EXPECT_FALSE(saved.pupil.has_value());
}

}  // namespace
