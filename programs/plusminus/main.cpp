#include "common/platform.h"
#include "common/sdl_backend.h"
#include "plusminus/plusminus.h"

int main() {
  kit::SdlBackend backend("plusminus");
  return kit::RunProgram(backend, plusminus::Run);
}
