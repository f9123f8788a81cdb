/*
 * Plays one session on a local Hanoi object, destroyed with its saved images on return.
 */
#include "programs/hanoi/hanoi.h"

#include "programs/hanoi/game.h"

namespace hanoi {

void Run() {
  Hanoi game;
  game.Run();
}

}  // namespace hanoi
