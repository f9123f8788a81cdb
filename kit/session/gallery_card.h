#pragma once
// One saved session as a teacher's gallery shows it: the file's name, the program, the variant,
// how long the session ran and how many inputs it holds, and the picture it ends at; or, for a
// file that is no session to show, why not. Files come from pupils, so each is checked as opening
// a session checks it (ReadSavedSession) before anything is played.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/verdict.h"
#include "kit/session/saved_session.h"
#include "kit/session/session_result.h"

namespace kit::session {

struct GalleryProgram {
  std::string title;  // its Russian name
  std::function<void()> entry;
  bool showsVariant = false;  // its tasks are drawn at random: the card says their variant
};
// The program of a name, or nothing for a name no program has.
using FindGalleryProgram = std::function<std::optional<GalleryProgram>(std::string_view name)>;

// The longest a card's name may be, by the page and by replay gallery alike.
inline constexpr size_t kCardNameLongest = 255;

struct GalleryCard {
  std::string name;    // the file's
  std::string who;     // who made it, for a list (PupilOf)
  std::string folder;  // the name of the folder the file came from, if one is known
  std::optional<Refusal> refusal;
  // When not refused:
  SessionInfo info;  // the program's name and the variant
  std::optional<Pupil> pupil;
  std::optional<Verdict> target;  // of a teacher's own task it was made for
  SavedSession session;
  GalleryProgram program;
  uint64_t recordedMs = 0;  // the session's waits: how long it ran
  size_t inputs = 0;
  Framebuffer picture;            // once played
  uint64_t endMs = 0;             // the program's time at the picture
  std::vector<Verdict> verdicts;  // what the program decided on the way, once played
  SessionResult result;           // and what that comes to
  int cutAtLine = 0;              // not 0: played only up to this line, the rest taking too long
};

// Checks text and reads its facts; plays nothing.
GalleryCard ReadGalleryCard(std::string name, std::string_view text, const FindGalleryProgram& find);
// The same from a pupil's file (LoadPupilSession's checks: a symbolic link is refused), with the
// name of its folder.
GalleryCard LoadGalleryCard(std::string name, const std::string& path, const FindGalleryProgram& find);
// Plays a card that is not refused to its end for its picture (its session is used up); a session
// whose program runs past the bounds of an opened one on the way is refused then, and one that
// would take too long to play (kMostPlayWork) shows where it was stopped, and says so.
void PlayGalleryCard(GalleryCard& card);

// "Блок-схемы, вариант 7, 02:15, 34 шага": the facts under the picture (the variant where it
// shows).
std::string CardFacts(const GalleryCard& card);
// The card's variant where its program draws tasks by one (flowtrace), else empty.
std::string CardVariant(const GalleryCard& card);

// "Иванов Петя, 7Б · папка petya": who made the session and where it was found; empty for neither.
std::string CardPupil(const GalleryCard& card);

// The order of cards: by name, with runs of digits as numbers (pupil2 before pupil10), and saves
// of the same second by their number (hanoi-20250131-142530.replay, the first, before its -2).
bool NameBefore(std::string_view a, std::string_view b);
// The same order as a key: a's is below b's exactly when NameBefore(a, b). Plain ASCII, so that a
// page orders the keys as strings.
std::string NameOrderKey(std::string_view name);

}  // namespace kit::session
