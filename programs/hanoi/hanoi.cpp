#include "hanoi/hanoi.h"

#include "hanoi/game.h"

namespace hanoi {

void Run() {
  Hanoi game;
  game.Run();
}

}  // namespace hanoi
