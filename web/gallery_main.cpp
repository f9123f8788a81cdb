// The class's gallery (class.html): the five programs and the page's driver as the programs' own
// module has them, and the gallery's calls on top, for its cards in workers and its player on the
// page. A module of its own, so that a pupil's page does not fetch what only the teacher's needs.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/platforms/web/web_gallery.h"
#include "kit/platforms/web/web_task_host.h"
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

// A page's task (web/task_worker.js): opened from what the page asks for, its field scaled, a run's
// picture checked and graded (the squares' 225 colours, the segments' four numbers each), and whether a
// session can be a task.
EMSCRIPTEN_KEEPALIVE const char* kit_task_open(const char* program, int set, const char* bytes, int size) {
  static std::string answer;
  answer = kit::OpenTaskForHost(program, set != 0, std::string_view(bytes, static_cast<size_t>(size)),
                                &replay::FindGalleryProgram);
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kit_task_resume(const char* program, int number, const char* line, int size) {
  static std::string answer;
  answer = kit::ResumeTaskForHost(program, number, std::string_view(line, static_cast<size_t>(size)),
                                  &replay::FindGalleryProgram);
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const uint32_t* kit_task_field(int w, int h, int* rect) {
  return kit::TaskFieldForHost(w, h, rect);
}
EMSCRIPTEN_KEEPALIVE const char* kit_task_check(int painting, int commands, const uint8_t* squares, const int* segments,
                                                int count) {
  static std::string notice;
  kit::Verdict run;
  run.kind = painting != 0 ? kit::Verdict::Kind::kPainting : kit::Verdict::Kind::kDrawing;
  run.commands = commands;
  for (size_t r = 0; r < run.squares.size(); ++r) {
    for (size_t c = 0; c < run.squares[r].size(); ++c) run.squares[r][c] = squares[r * run.squares[r].size() + c];
  }
  for (int i = 0; i < count; ++i)
    run.segments.push_back({segments[4 * i], segments[4 * i + 1], segments[4 * i + 2], segments[4 * i + 3]});
  notice = kit::CheckTaskForHost(run);
  return notice.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kit_task_make(const char* program, const char* bytes, int size) {
  static std::string answer;
  answer =
      kit::MakeTaskForHost(program, std::string_view(bytes, static_cast<size_t>(size)), &replay::FindGalleryProgram);
  return answer.c_str();
}
}
