#include "tools/replay/gallery_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/session/gallery_card.h"
#include "kit/session/printable.h"
#include "programs/programs.h"
#include "tools/replay/gallery_page.h"
#include "tools/replay/runner.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::Printable;

int Usage(const std::string& error) {
  std::cerr << "replay: " << error << "\nusage: replay gallery FILE... --out PAGE.html\n";
  return kStatusScriptError;
}

bool Write(OutputFile& page, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), page.Stream()) == text.size();
}

}  // namespace

int RunGallery(int count, char** args) {
  std::vector<std::string> files;
  std::optional<std::string> out;
  for (int i = 0; i < count; ++i) {
    const std::string_view arg = args[i];
    if (arg == "--out") {
      if (i + 1 >= count) return Usage("--out needs a file name");
      out = args[++i];
    } else if (arg.substr(0, 2) == "--") {
      return Usage("unknown option " + Printable(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (!out) return Usage("gallery needs --out and the page's file name");
  if (files.empty()) return Usage("gallery needs the saved sessions to show");
  // Each card is named by its file as given: pupils' files in their own folders keep who made them.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return kit::session::NameBefore(Printable(a, 255), Printable(b, 255));
  });
  OutputFile page;
  if (std::string error; !page.Open(*out, Names::kUsers, error)) {
    std::cerr << "replay: --out: " << error << "\n";
    return kStatusScriptError;
  }
  bool written = Write(page, GalleryPageStart());
  int shown = 0;
  for (const std::string& file : files) {
    kit::session::GalleryCard card = kit::session::LoadGalleryCard(Printable(file, 255), file, &FindGalleryProgram);
    kit::session::PlayGalleryCard(card);
    if (card.refusal) {
      std::cerr << "replay: " << Printable(file) << ": " << card.refusal->Message() << "\n";
    } else {
      ++shown;
    }
    written = written && Write(page, GalleryCardHtml(card));
  }
  written = written && Write(page, GalleryPageEnd());
  if (shown == 0) {
    std::cerr << "replay: no session could be shown, so " << Printable(*out) << " was not written\n";
    return kStatusScriptError;
  }
  if (std::string error; !written || !page.Commit(error)) {
    std::cerr << "replay: --out: " << (error.empty() ? "cannot write " + Printable(*out) : error) << "\n";
    return kStatusScriptError;
  }
  return 0;
}

}  // namespace replay
