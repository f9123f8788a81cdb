#pragma once
// The command line of every program and tool: one table of options gives both the parse and the
// --help text, so the two cannot disagree, and every one of them refuses a bad option the same way.
//
// Options are GNU long options (--out FILE or --out=FILE; a unique prefix is taken as the option),
// given before, between or after the other arguments; "--" ends them, and every word after it is an
// argument, as is "-". --help (or -h) is in every table. A refusal is one line on standard error,
// "TOOL: WHAT (see --help)", and the exit status 2.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::session {

// The status of a command line that is refused, or of output that could not be written.
constexpr int kStatusError = 2;

struct Option {
  std::string name;   // "out", given as --out
  std::string value;  // the value's name in the help ("FILE"); empty: the option takes none
  std::string needs;  // the value in words, for a refusal: "--out needs a file name"
  std::string help;   // its line in --help
  // Takes the value given; false when it is no value of this option ("--seed needs ..., not 12x").
  std::function<bool(std::string_view value)> take;
  bool required = false;
};

struct Argument {
  std::string name;  // "FILE" in the usage
  std::string help;  // its line in --help; empty: none
};

// One command: the words that start it ("replay gallery"), what follows its options in the usage,
// its options, and any lines that end its help.
struct CommandSyntax {
  std::string name;
  std::string arguments;  // "FILE...", "[FILE]"
  std::vector<Argument> argumentHelp;
  std::vector<Option> options;
  std::string notes;
};

// Reads argv after argv[0] by command's options, handing each value to its option, and the other
// arguments, in order, to arguments. Gives nothing when the tool is to go on; else the exit status,
// 0 after the help (of command, or of every command of help) on standard output, 2 after a refusal
// ("unknown option --x", "--out needs a file name", "--seed needs a whole number from 0 to
// 4294967295, not 12x", "--out is given twice", "--mode is missing"). The tool's run then ends
// through EndOutput, which fails a help that could not be written.
std::optional<int> ReadCommandLine(int argc, char** argv, std::string_view tool, const CommandSyntax& command,
                                   std::vector<std::string>& arguments,
                                   const std::vector<const CommandSyntax*>& help = {});

// The refusal of a command line for a reason its table cannot see: "TOOL: WHAT (see --help)"; gives 2.
int RefuseCommandLine(std::string_view tool, const std::string& what);

// The --help text of commands.
std::string HelpText(const std::vector<const CommandSyntax*>& commands);

// The name a tool is run by, for its messages and its help: argv0's last part, as installed
// ("executors-replay"), or otherwise when there is none.
std::string ToolName(const char* argv0, std::string_view otherwise);

// Ends a tool's run with status, once: when standard output or standard error could not take all
// that was written to it (a full disk, a closed stream), a run that would succeed fails with 2; a
// failed standard output is said on standard error.
int EndOutput(std::string_view tool, int status);

// A whole number in decimal digits alone from low to high ("12x", "+5", " 5" and "" are none), or
// nothing; and the same rule in words, "a whole number from 1 to 100".
std::optional<uint64_t> ReadWholeNumber(std::string_view text, uint64_t low, uint64_t high);
std::string WholeNumberInWords(uint64_t low, uint64_t high);

}  // namespace kit::session
