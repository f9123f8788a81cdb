#pragma once
// The text console and the end of a program.

#include <string>
#include <string_view>

namespace kit {

void Write(std::string_view text);
void WriteLn(std::string_view text = {});
std::string ReadLn();

// Ends the program with code from whatever loop or delay it is in.
[[noreturn]] void Halt(int code);

}  // namespace kit
