#include "common/platform.h"
#include "common/sdl_backend.h"
#include "gridpaint/gridpaint.h"

int main() {
  kit::SdlBackend backend("gridpaint");
  return kit::RunProgram(backend, gridpaint::Run);
}
