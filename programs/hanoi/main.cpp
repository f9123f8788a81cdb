#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "programs/hanoi/hanoi.h"

int main() {
  kit::SdlBackend backend("hanoi");
  return kit::RunProgram(backend, hanoi::Run);
}
