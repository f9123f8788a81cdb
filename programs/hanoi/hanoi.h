#pragma once

namespace hanoi {

// The program, from its start-up to its end, on the attached backend.
void Run();

}  // namespace hanoi
