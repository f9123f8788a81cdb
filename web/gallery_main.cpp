// The class's gallery (class.html): the five programs and the page's driver as the programs' own
// module has them, and the gallery's calls on top, for its cards in workers and its player on the
// page. A module of its own, so that a pupil's page does not fetch what only the teacher's needs.
#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "kit/platforms/web/web_gallery.h"
#include "programs/programs.h"

// No program runs by itself here: the gallery's scripts load the module with noInitialRun.
int main() { return 0; }

// The page's calls (ccall): a file's name, a session's bytes as their place and size, a size below 0 for a file
// the page could not read; the answers stay until the next call.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* kit_gallery_card(const char* name, const char* bytes, int size) {
  static std::string card;
  card = kit::CardForHost(
      name,
      size < 0 ? std::nullopt : std::optional<std::string_view>(std::string_view(bytes, static_cast<size_t>(size))),
      &replay::FindGalleryProgram);
  return card.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kit_gallery_refused(const char* name, const char* why) {
  static std::string card;
  card = kit::RefusedCardForHost(name, why);
  return card.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kit_gallery_open(const char* bytes, int size) {
  static std::string inputs;
  inputs = kit::OpenForHost(std::string_view(bytes, static_cast<size_t>(size)), &replay::FindGalleryProgram);
  return inputs.c_str();
}
EMSCRIPTEN_KEEPALIVE int kit_gallery_play(int inputs, double fromMs) { return kit::PlayForHost(inputs, fromMs); }
// The key of a card's name in the cards' order (kit::session::NameOrderKey).
EMSCRIPTEN_KEEPALIVE const char* kit_gallery_order(const char* name) {
  static std::string key;
  key = kit::session::NameOrderKey(name);
  return key.c_str();
}
}
