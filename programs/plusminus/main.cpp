#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "programs/plusminus/plusminus.h"

int main() {
  kit::SdlBackend backend("plusminus");
  return kit::RunProgram(backend, plusminus::Run);
}
