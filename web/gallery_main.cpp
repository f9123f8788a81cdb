// The class's gallery (class.html): the five programs and the page's driver as the programs' own
// module has them, and the gallery's calls on top, for its cards in workers and its player on the
// page. A module of its own, so that a pupil's page does not fetch what only the teacher's needs.
#include <emscripten.h>

#include "kit/platforms/web/web_gallery.h"
#include "programs/programs.h"

// No program runs by itself here: the gallery's scripts load the module with noInitialRun.
int main() { return 0; }

extern "C" {
EMSCRIPTEN_KEEPALIVE void kit_gallery_card() { kit::MakeCardForHost(&replay::FindGalleryProgram); }
EMSCRIPTEN_KEEPALIVE int kit_gallery_open() { return kit::OpenForHost(&replay::FindGalleryProgram) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int kit_gallery_play(int inputs, double fromMs) { return kit::PlayForHost(inputs, fromMs); }
}
