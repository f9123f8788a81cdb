#include "kit/session/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "kit/session/printable.h"
#include "kit/session/translation.h"

namespace kit::session {

namespace {

// getopt_long's codes for the table's options: above every character, so none is taken for a
// short option.
constexpr int kFirstOption = 256;
constexpr size_t kLineWidth = 100;
constexpr size_t kMaxLeftWidth = 20;

struct HelpRow {
  std::string left;
  std::string help;
};

std::string Named(const Option& option) { return "--" + option.name; }

// The columns text takes on a terminal: a UTF-8 letter is one, however many bytes it has.
size_t Columns(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// words joined by blanks after text, in lines of at most kLineWidth, each further line indented by
// indent.
std::string Wrapped(std::string text, const std::vector<std::string>& words, size_t indent) {
  size_t lineStart = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && Columns(std::string_view(text).substr(lineStart)) + 1 + Columns(words[i]) > kLineWidth) {
      text += "\n";
      lineStart = text.size();
      text += std::string(indent, ' ');
    } else if (!text.empty() && text.back() != ' ') {
      text += " ";
    }
    text += words[i];
  }
  return text + "\n";
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string Usage(const CommandSyntax& command) {
  std::vector<std::string> words;
  if (!command.arguments.empty()) words.push_back(command.arguments);
  for (const Option& o : command.options) {
    const std::string word = Named(o) + (o.value.empty() ? "" : " " + o.value);
    words.push_back(o.required ? word : "[" + word + "]");
  }
  const std::string start = Fill(_("usage: %s"), {command.name});
  return Wrapped(start, words, Columns(start) + 1);
}

// The rows as two columns; a left side too wide for the column has its help on the next line.
std::string Table(const std::vector<HelpRow>& rows) {
  size_t width = 0;
  for (const HelpRow& row : rows) {
    if (Columns(row.left) <= kMaxLeftWidth) width = std::max(width, Columns(row.left));
  }
  const size_t column = 2 + width + 2;
  std::string text;
  for (const HelpRow& row : rows) {
    std::string start = "  " + row.left;
    if (Columns(row.left) > width) {
      text += start + "\n";
      start.clear();
    }
    start += std::string(column - Columns(start), ' ');
    text += Wrapped(start, Words(row.help), column);
  }
  return text;
}

// Whether stream and the C stream under it took everything written to them.
bool Flushed(std::ostream& stream, FILE* file) {
  stream.flush();
  return stream.good() && std::fflush(file) == 0 && std::ferror(file) == 0;
}

// The text of the word getopt_long has just refused, without any value given to it after "=".
std::string LastWord(char** argv) {
  const std::string_view word = argv[optind - 1];
  return Printable(word.substr(0, word.find('=')));
}

// Why the word getopt_long has just refused (code '?' or ':') is none of command's options.
std::string Refused(const CommandSyntax& command, char** argv, int code) {
  const auto named = [&command](int which) {
    return which == 'h' ? std::string("--help") : Named(command.options[static_cast<size_t>(which - kFirstOption)]);
  };
  if (code == ':') {
    const Option& option = command.options[static_cast<size_t>(optopt - kFirstOption)];
    return Fill(_("%s needs %s"), {Named(option), option.needs});
  }
  if (optopt == 'h' || optopt >= kFirstOption) return Fill(_("%s takes no value"), {named(optopt)});
  if (optopt != 0) return Fill(_("unknown option -%s"), {Printable(std::string(1, static_cast<char>(optopt)))});
  // A long one that is no option, or the start of more than one.
  const std::string word = LastWord(argv);
  std::vector<std::string> starting;
  for (const Option& o : command.options) {
    if (Named(o).rfind(word, 0) == 0) starting.push_back(Named(o));
  }
  if (std::string("--help").rfind(word, 0) == 0) starting.emplace_back("--help");
  if (starting.size() < 2) return Fill(_("unknown option %s"), {word});
  std::string could = starting[0];
  for (size_t i = 1; i + 1 < starting.size(); ++i) could += ", " + starting[i];
  could = Fill(_("%s or %s"), {could, starting.back()});
  return Fill(_("unknown option %s: it could be %s"), {word, could});
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, std::string_view tool, const CommandSyntax& command,
                                   std::vector<std::string>& arguments, const std::vector<const CommandSyntax*>& help) {
  std::vector<option> table;
  for (size_t i = 0; i < command.options.size(); ++i) {
    const Option& o = command.options[i];
    table.push_back({o.name.c_str(), o.value.empty() ? no_argument : required_argument, nullptr,
                     kFirstOption + static_cast<int>(i)});
  }
  table.push_back({"help", no_argument, nullptr, 'h'});
  table.push_back({nullptr, 0, nullptr, 0});
  std::vector<bool> given(command.options.size());
  bool wantsHelp = false;
  // "-": the other arguments come back in order, as code 1, whatever POSIXLY_CORRECT says; ":": a
  // missing value is told apart from an unknown option. Every message is ours.
  opterr = 0;
  optind = 0;  // starts afresh, should an earlier read have left it anywhere
  for (int code = 0; (code = ::getopt_long(argc, argv, "-:h", table.data(), nullptr)) != -1;) {
    if (code == 1) {
      arguments.emplace_back(optarg);
    } else if (code == 'h') {
      wantsHelp = true;
    } else if (code == '?' || code == ':') {
      return RefuseCommandLine(tool, Refused(command, argv, code));
    } else {
      const auto which = static_cast<size_t>(code - kFirstOption);
      const Option& o = command.options[which];
      if (given[which]) return RefuseCommandLine(tool, Fill(_("%s is given twice"), {Named(o)}));
      given[which] = true;
      const std::string_view value = o.value.empty() ? std::string_view() : std::string_view(optarg);
      if (!o.take(value)) {
        return RefuseCommandLine(tool, Fill(_("%s needs %s, not %s"), {Named(o), o.needs, Printable(value)}));
      }
    }
  }
  // The words after "--".
  for (int i = optind; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (wantsHelp) {
    std::cout << HelpText(help.empty() ? std::vector<const CommandSyntax*>{&command} : help);
    return 0;
  }
  for (size_t i = 0; i < command.options.size(); ++i) {
    if (command.options[i].required && !given[i])
      return RefuseCommandLine(tool, Fill(_("%s is missing"), {Named(command.options[i])}));
  }
  return std::nullopt;
}

int RefuseCommandLine(std::string_view tool, const std::string& what) {
  std::cerr << Fill(_("%s: %s (see --help)"), {tool, what}) << "\n";
  return kStatusError;
}

std::string HelpText(const std::vector<const CommandSyntax*>& commands) {
  std::string text;
  for (size_t c = 0; c < commands.size(); ++c) {
    const CommandSyntax& command = *commands[c];
    text += (c == 0 ? "" : "\n") + Usage(command);
    std::vector<HelpRow> rows;
    for (const Argument& a : command.argumentHelp) rows.push_back({a.name, a.help});
    for (const Option& o : command.options) rows.push_back({Named(o) + (o.value.empty() ? "" : " " + o.value), o.help});
    if (c + 1 == commands.size()) rows.push_back({"-h, --help", _("show this help")});
    text += Table(rows) + command.notes;
  }
  return text;
}

std::string ToolName(const char* argv0, std::string_view otherwise) {
  const std::string_view path = argv0 != nullptr ? argv0 : "";
  const std::string_view base = path.substr(path.find_last_of('/') + 1);
  return Printable(base.empty() ? otherwise : base);
}

int EndOutput(std::string_view tool, int status) {
  const int failed = status == 0 ? kStatusError : status;
  if (!Flushed(std::cout, stdout)) {
    std::cerr << Fill(_("%s: cannot write the standard output"), {tool}) << "\n";
    status = failed;
  }
  if (!Flushed(std::cerr, stderr)) status = failed;
  return status;
}

std::optional<uint64_t> ReadWholeNumber(std::string_view text, uint64_t low, uint64_t high) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars alone would take "5" of "5x"; a sign or a blank it refuses by itself.
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

std::string WholeNumberInWords(uint64_t low, uint64_t high) {
  return Fill(_("a whole number from %s to %s"), {std::to_string(low), std::to_string(high)});
}

}  // namespace kit::session
