#pragma once

namespace plusminus {

// The program, from its start-up to its end, on the attached backend.
void Run();

}  // namespace plusminus
