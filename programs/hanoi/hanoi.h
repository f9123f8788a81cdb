#pragma once

namespace hanoi {

// The program, from its start-up to its end, on the attached backend.
void Run();
// Its Russian name, which its window and its page are titled with.
inline constexpr const char* kRussianName = "Ханойская башня";

}  // namespace hanoi
