#pragma once

namespace plusminus {

// The program, from its start-up to its end, on the attached backend.
void Run();
// Its Russian name, which its window and its page are titled with.
inline constexpr const char* kRussianName = "Плюс три, минус два";

}  // namespace plusminus
