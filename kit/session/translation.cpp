#include "kit/session/translation.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#endif

namespace kit::session {

#ifdef __EMSCRIPTEN__

void StartTranslation() {}
const char* _(const char* message) { return message; }
const char* _n(const char* one, const char* many, unsigned long count) { return count == 1 ? one : many; }

#else

namespace {
constexpr const char* kDomain = "executors";
}  // namespace

void StartTranslation() {
  // LC_MESSAGES alone: a Russian LC_NUMERIC would put decimal commas into the files the tools write.
  std::setlocale(LC_MESSAGES, "");
  const char* folder = std::getenv("EXECUTORS_LOCALEDIR");
  ::bindtextdomain(kDomain, folder != nullptr && *folder != '\0' ? folder : EXECUTORS_LOCALEDIR);
  // The catalogues are UTF-8, as every other text the tools write is, whatever LC_CTYPE says.
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  ::textdomain(kDomain);
}

const char* _(const char* message) { return ::gettext(message); }
const char* _n(const char* one, const char* many, unsigned long count) { return ::ngettext(one, many, count); }

#endif

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  const std::string_view* next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      const char kind = format[i + 1];
      if (kind == '%') {
        text += '%';
        ++i;
        continue;
      }
      if (kind == 's' || kind == 'd') {
        if (next != values.end()) text += *next++;
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

}  // namespace kit::session
