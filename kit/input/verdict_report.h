#pragma once
// The program's own verdict on the learner's work, given to the kit where the program shows it.

#include "kit/backends/verdict.h"

namespace kit {

void ReportVerdict(const Verdict& verdict);

}  // namespace kit
