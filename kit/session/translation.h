#pragma once
// The texts the tools and programs write on the command line, in the user's language: English in
// the source, marked with _() and _n(), and each language's catalogue in po/ (text domain
// "executors"). The page's module takes no catalogue: its few such texts stay English. What a
// screen or a notice shows is Russian already and goes through none of this.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kit::session {

// Takes the user's language for messages from the environment (LC_ALL, LC_MESSAGES, LANG and
// LANGUAGE, as gettext reads them) and the catalogues from the installed locale folder, or from
// EXECUTORS_LOCALEDIR when that is set (the build's own, for the tests). Only the messages change:
// numbers and the program's own texts keep the C locale's rules. Once, at a tool's start.
void StartTranslation();

// message in the user's language, or message itself.
const char* _(const char* message);
// message as it is, marked for the catalogue: a constant that is translated where it is used.
constexpr const char* N_(const char* message) { return message; }
// The form of one or many that count takes in the user's language (Russian has three).
const char* _n(const char* one, const char* many, unsigned long count);

// format with each %s or %d replaced by the next of values, in order, and %% by %. A catalogue's
// text cannot make it read past values.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace kit::session
