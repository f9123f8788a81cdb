#pragma once
// The class's gallery in the browser (web/class.html): a saved session read and played to its end
// for its card, in a worker (web/gallery_worker.js); and a session played for the player on the
// page (web/player.js). Either script is the host, the object KitGalleryHost: it holds the bytes
// of the session at hand and takes what comes of them.
//
// Limitations: one session at a time per module; a play stopped in the middle leaves what the
// program held on its stack (its frames have no landing pads), a few kilobytes a play.

#include "kit/session/gallery_card.h"

namespace kit {

// Reads the host's bytes as a session of any program that find knows and plays it to its end;
// gives the host the card: the program's name, the facts and the picture, or why it was refused.
void MakeCardForHost(const session::FindGalleryProgram& find);

// Reads the host's bytes as the session to play; gives the host its input lines.
// False, with nothing given, when it is none.
bool OpenForHost(const session::FindGalleryProgram& find);

// Plays the session opened, its first inputs input lines (all of them when negative), the clock
// first up to fromMs at full speed, then at the pace the host's limit gives, which may hold the
// play or stop it; then gives the host where it ended. 1 at the end of what was played, 0 when
// the host stopped it, -1 with nothing opened.
int PlayForHost(int inputs, double fromMs);

}  // namespace kit
