#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "programs/flowtrace/flowtrace.h"

int main() {
  kit::SdlBackend backend("flowtrace");
  return kit::RunProgram(backend, flowtrace::Run);
}
