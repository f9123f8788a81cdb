#include "common/platform.h"
#include "common/sdl_backend.h"
#include "flowtrace/flowtrace.h"

int main() {
  kit::SdlBackend backend("flowtrace");
  return kit::RunProgram(backend, flowtrace::Run);
}
