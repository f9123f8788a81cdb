// A text handed over to be resumed, as the page hands it over (a link, a file, the session it kept)
// and as a fuzzer would: a good session damaged at random in thousands of ways. Nothing crashes,
// every refusal is one of the learner's sentences, and every text taken as a session keeps to the
// bounds and resumes.
#include "kit/session/session_text.h"

#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/script_feeder.h"
#include "programs/programs.h"

namespace {

using kit::session::ReadSessionText;

const std::string kGood =
    "# replay hanoi --seed 777\nwait 100\nkey 3\nwait 50\nkey 1 2\nmouse 160 300\ndown\nwait 30\nup\nwait 900\n";

TEST(SessionText, IsTheSessionOrTheLearnersSentenceWhyNot) {
  struct Case {
    std::string text;
    std::string refusal;
  };
  const Case cases[] = {
      {kGood, ""},
      {"", "Это не сохранённая работа."},
      {"# replay penplot --seed 1\nkey a\n", "Это работа из другой программы: penplot."},
      // A NUL is a byte of the text like any other: it cuts nothing short.
      {kGood + std::string("key a\0b\n", 8), "Работа испорчена, её нельзя открыть."},
      {std::string("# replay hanoi\0 --seed 1\n", 25), "Это не сохранённая работа."},
      {"# replay \xE2\x80\xAEionah --seed 1\nkey a\n", "Это не сохранённая работа."},
      {kGood.substr(0, kGood.size() - 3), "Работа сохранена не до конца, её нельзя открыть."},
      {kGood + "wait 86400000\n", "Работа слишком длинная, её нельзя открыть."},
  };
  for (const Case& c : cases) {
    const auto opened = ReadSessionText(c.text, "hanoi");
    EXPECT_EQ(opened.refusal, c.refusal) << c.text;
    EXPECT_EQ(opened.session.has_value(), c.refusal.empty()) << c.text;
  }
}

// One random damage: a byte changed, put in or taken out, a piece cut off or repeated, or a line
// that reaches for more than a session may.
std::string Damaged(std::string text, std::mt19937& random) {
  static const std::vector<std::string> kLines = {
      "wait 86400000\n", "key #300\n", "shot /etc/x.png\n", "type \xC3\xA9\n", "key \xE2\x80\xAE\n",
      "mouse 1e9 2\n",   "down\n",     "key Enter\n",       "\xEF\xBB\xBF",    "# replay hanoi --seed 1\n",
  };
  const auto at = [&](size_t size) { return size == 0 ? 0 : static_cast<size_t>(random() % (size + 1)); };
  switch (random() % 6) {
    case 0:
      if (!text.empty()) text[at(text.size() - 1)] = static_cast<char>(random() % 256);
      break;
    case 1: text.insert(at(text.size()), 1, static_cast<char>(random() % 256)); break;
    case 2: {
      const size_t from = at(text.size());
      text.erase(from, random() % 12);
      break;
    }
    case 3: text.resize(at(text.size())); break;
    case 4: {
      const size_t from = at(text.size());
      text.insert(from, text.substr(from, random() % 40));
      break;
    }
    default: text.insert(at(text.size()), kLines[random() % kLines.size()]); break;
  }
  return text;
}

TEST(SessionText, DamagedAtRandomIsRefusedInTheLearnersWordsOrResumes) {
  std::set<std::string> sentences;
  for (const auto kind :
       {kit::session::Refusal::kUnreadable, kit::session::Refusal::kNotASession, kit::session::Refusal::kCutShort,
        kit::session::Refusal::kDamaged, kit::session::Refusal::kTooLong}) {
    sentences.insert(kit::session::Refusal{kind, {}}.ScreenMessage());
  }
  const std::string otherProgram = "Это работа из другой программы: ";
  std::mt19937 random(2025);
  int accepted = 0, resumed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = kGood;
    for (unsigned n = 1 + random() % 3; n > 0; --n) text = Damaged(text, random);
    auto opened = ReadSessionText(text, "hanoi");
    if (!opened.session) {
      const bool known = sentences.count(opened.refusal) == 1 || opened.refusal.rfind(otherProgram, 0) == 0;
      ASSERT_TRUE(known) << opened.refusal;
      continue;
    }
    ++accepted;
    kit::session::Refusal refusal;
    ASSERT_TRUE(kit::session::CheckSessionBounds(opened.session->commands, refusal)) << text;
    if (resumed >= 200) continue;
    // It resumes as any session does: fed, then handed over to the live side.
    ++resumed;
    const auto live = kit::session::ParseScript("key Esc\n");
    kit::session::ScriptFeeder feeder(live, [](const kit::session::Command&) {});
    kit::HeadlessBackend window;
    window.SetFeeder(&feeder);
    kit::session::ResumingBackend resuming(window, std::move(*opened.session));
    try {
      kit::RunProgram(resuming, replay::FindProgram("hanoi"));
    } catch (const kit::session::ScriptFinished&) {
    }
    EXPECT_TRUE(resuming.Live()) << text;
  }
  EXPECT_GT(accepted, 500) << "the damage left too few sessions whole to resume";
}

}  // namespace
