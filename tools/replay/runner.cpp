#include "tools/replay/runner.h"

#include "kit/runtime/run_program.h"
#include "kit/session/script_feeder.h"
#include "kit/session/translation.h"
#include "tools/replay/png.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::_;
using kit::session::Fill;

struct ShotFailed {
  std::string message;
};

// Where in the script the program was: on the line last run, or before the first.
std::string AtLine(const kit::session::ScriptFeeder& feeder) {
  if (feeder.CurrentLine() > 0) return Fill(_("line %d"), {std::to_string(feeder.CurrentLine())});
  if (feeder.FirstLineNotRun() > 0) return Fill(_("before line %d"), {std::to_string(feeder.FirstLineNotRun())});
  return _("with an empty script");
}

}  // namespace

ReplayResult RunReplay(const std::function<void()>& program, const std::vector<kit::session::Command>& commands,
                       const ReplayOptions& options) {
  ReplayResult result;
  if (std::string error; options.outFile && !CheckWritable(*options.outFile, error)) {
    result.status = kStatusScriptError;
    result.message = "--out: " + error;
    return result;
  }
  using kit::session::FedRun;
  FedRun run(commands, options.headless, [&options](const kit::session::Command& c) {
    if (options.onShot) {
      options.onShot(c.file, kit::Screen());
    } else if (std::string error; !WritePng(c.file, Names::kScripts, kit::Screen(), error)) {
      throw ShotFailed{Fill(_("line %d: %s"), {std::to_string(c.line), error})};
    }
  });
  kit::HeadlessBackend& backend = run.Headless();
  try {
    switch (run.Run(program)) {
      case FedRun::End::kScript: result.status = 0; break;
      case FedRun::End::kProgram:
        result.status = run.ExitCode();
        result.programEnded = true;
        result.firstLineNotRun = run.Feeder().FirstLineNotRun();
        break;
      case FedRun::End::kStalled:
        result.status = kStatusStalled;
        result.message = Fill(_("%s: the program ran for an hour of its own time without waiting for input (at %d ms)"),
                              {AtLine(run.Feeder()), std::to_string(backend.Now())});
        break;
    }
  } catch (const ShotFailed& failure) {
    result.status = kStatusScriptError;
    result.message = failure.message;
  }
  result.verdicts = backend.Verdicts();
  result.screen = kit::Screen();
  result.tones = backend.Tones();
  result.console = backend.ConsoleOutput();
  result.endMs = backend.Now();
  if (options.outFile && result.status != kStatusScriptError) {
    if (std::string error; !WritePng(*options.outFile, Names::kUsers, result.screen, error)) {
      result.status = kStatusScriptError;
      result.message = "--out: " + error;
    }
  }
  return result;
}

ReplayResult RunReplayText(const std::function<void()>& program, std::string_view script,
                           const ReplayOptions& options) {
  try {
    return RunReplay(program, kit::session::ParseScript(script), options);
  } catch (const kit::session::ScriptError& e) {
    ReplayResult result;
    result.status = kStatusScriptError;
    result.message = e.what();
    return result;
  }
}

}  // namespace replay
