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

#include "kit/backends/framebuffer.h"
#include "kit/session/saved_session.h"

namespace kit::session {

struct GalleryProgram {
  std::string title;  // its Russian name
  std::function<void()> entry;
};
// The program of a name, or nothing for a name no program has.
using FindGalleryProgram = std::function<std::optional<GalleryProgram>(std::string_view name)>;

struct GalleryCard {
  std::string name;    // the file's
  std::string folder;  // the name of the folder the file came from, if one is known
  std::optional<Refusal> refusal;
  // When not refused:
  SessionInfo info;  // the program's name and the variant
  std::optional<Pupil> pupil;
  SavedSession session;
  GalleryProgram program;
  uint64_t recordedMs = 0;  // the session's waits: how long it ran
  size_t inputs = 0;
  Framebuffer picture;  // once played
  uint64_t endMs = 0;   // the program's time at the picture
};

// Checks text and reads its facts; plays nothing.
GalleryCard ReadGalleryCard(std::string name, std::string_view text, const FindGalleryProgram& find);
// The same from a file (LoadSavedSession's checks), with the name of its folder.
GalleryCard LoadGalleryCard(std::string name, const std::string& path, const FindGalleryProgram& find);
// Plays a card that is not refused to its end for its picture (its session is used up); a session
// whose program runs past the bounds of an opened one on the way is refused then.
void PlayGalleryCard(GalleryCard& card);

// "Ханойская башня, вариант 7, 02:15, 34 шага": the facts under the picture.
std::string CardFacts(const GalleryCard& card);

// "Иванов Петя, 7Б · папка petya": who made the session and where it was found; empty for neither.
std::string CardPupil(const GalleryCard& card);

// The order of cards: by name, with runs of digits as numbers (pupil2 before pupil10).
bool NameBefore(std::string_view a, std::string_view b);

}  // namespace kit::session
