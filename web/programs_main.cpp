// The one module of the site: the five pages each name their program (body data-program) and
// this runs it, so that a browser fetches and keeps the kit's code once for all five; the class's
// gallery (class.html) calls it without running a program, for its cards and its player.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "kit/platforms/web/web_backend.h"
#include "kit/platforms/web/web_gallery.h"
#include "kit/platforms/web/web_recording.h"
#include "tools/replay/programs.h"

int main() {
  const std::string name = kit::PageProgram();
  if (const replay::ProgramEntry program = replay::FindProgram(name)) return kit::RunWebProgram(program);
  std::fprintf(stderr, "This module holds no program named %s\n", name.c_str());
  return 1;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void kit_gallery_card() { kit::MakeCardForHost(&replay::FindGalleryProgram); }
EMSCRIPTEN_KEEPALIVE int kit_gallery_open() { return kit::OpenForHost(&replay::FindGalleryProgram) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int kit_gallery_play(int inputs, double fromMs) { return kit::PlayForHost(inputs, fromMs); }
}
