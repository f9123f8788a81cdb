#include "kit/input/verdict_report.h"

#include "kit/state/kit_state.h"

namespace kit {

void ReportVerdict(const Verdict& verdict) {
  if (HasBackend()) CurrentBackend().Report(verdict);
}

}  // namespace kit
