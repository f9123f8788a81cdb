#pragma once
// Who made a saved session: the pupil's name and class. A window takes them from the account (a
// school server gives each pupil one), a page from what the pupil typed into its bar. They go into
// the session as its second line, a comment the replay tool passes over:
//   # replay hanoi --seed 4127
//   # pupil Иванов Петя, 7Б
// and into the saved file's name, in Latin letters: hanoi-Ivanov-Petya-20250131-142530.replay.
// Names come from outside (an account's entry, a page's field, a pupil's file), so each is cleaned
// before it is written and read back only in the cleaned form.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit::session {

struct Pupil {
  std::string name;         // never empty
  std::string schoolClass;  // may be empty
  bool operator==(const Pupil&) const = default;
};

// The longest name and class kept, in characters.
constexpr size_t kMaxPupilName = 60;
constexpr size_t kMaxPupilClass = 16;
// The longest part a pupil's name gives a file's name, in characters.
constexpr size_t kMaxPupilFilePart = 40;

// An account's entry as the system keeps it.
struct Account {
  std::string login;
  std::string gecos;  // "Иванов Петя,7Б,,": the full name, then other facts, comma-separated
};
using AccountLookup = std::function<std::optional<Account>()>;
// The entry of the real user (getpwuid_r), if the system has one.
std::optional<Account> SystemAccount();

// The pupil of an account: the full name (the entry's first comma-separated part; the second, if
// any, is the class), else the login; nothing when neither gives a name.
std::optional<Pupil> AccountPupil(const AccountLookup& lookup = SystemAccount);

// The pupil a typed text names: "Иванов Петя, 7Б" (the class after the first comma, if any).
std::optional<Pupil> PupilFromText(std::string_view text);

// "Иванов Петя, 7Б", or the name alone.
std::string PupilText(const Pupil& pupil);
// "# pupil Иванов Петя, 7Б\n".
std::string PupilLine(const Pupil& pupil);
// The pupil a session's second line names; nothing unless it is exactly such a line.
std::optional<Pupil> ReadPupilLine(std::string_view sessionText);
// The session with pupil's line as its second one (in place of one it had; none for nothing).
std::string WithPupilLine(std::string_view sessionText, const std::optional<Pupil>& pupil);

// "Ivanov-Petya": the name in Latin letters, digits and single dashes, or empty.
std::string PupilFilePart(const Pupil& pupil);

}  // namespace kit::session
