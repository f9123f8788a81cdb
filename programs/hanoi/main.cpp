#include "common/platform.h"
#include "common/sdl_backend.h"
#include "hanoi/hanoi.h"

int main() {
  kit::SdlBackend backend("hanoi");
  return kit::RunProgram(backend, hanoi::Run);
}
