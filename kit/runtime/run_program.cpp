#include "kit/runtime/run_program.h"

#include "kit/input/mouse_driver.h"

namespace kit {

namespace {
// Attaches a backend for one run and detaches it however the run ends (a test runner may end it
// with an exception of its own).
class AttachedBackend {
 public:
  explicit AttachedBackend(Backend& backend) : previous_(State().backend) { State().backend = &backend; }
  ~AttachedBackend() {
    State().backend->Tone(0);
    State().backend = previous_;
  }
  AttachedBackend(const AttachedBackend&) = delete;
  AttachedBackend& operator=(const AttachedBackend&) = delete;

 private:
  Backend* previous_;
};
}  // namespace

int RunProgram(Backend& backend, const std::function<void()>& body) {
  AttachedBackend attached(backend);
  ResetState();
  try {
    MouseDriverStartup();
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

}  // namespace kit
