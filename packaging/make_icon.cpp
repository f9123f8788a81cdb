// make_icon PROGRAM SCRIPT X Y SIDE OUT_DIR SIZE...
// Runs the program on the headless runner with the script, takes the square SIDE x SIDE from (X, Y)
// of the final screen and writes it at every size as OUT_DIR/SIZExSIZE/apps/PROGRAM.png, so the
// icons always show the program's own screen.
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "programs/programs.h"
#include "tools/replay/runner.h"

namespace {

// Channels are doubles so weighted sums keep their fractions until the final rounding.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mask with 15 keeps the palette index within the first sixteen entries. An entry packs red in
// bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
Rgb Colour(const kit::Framebuffer& frame, int x, int y) {
  const uint32_t c = kit::kPalette[frame.At(x, y) & 15];
  return {static_cast<double>((c >> 16) & 0xFF), static_cast<double>((c >> 8) & 0xFF), static_cast<double>(c & 0xFF)};
}

// Area-averaged resampling of the source square to size x size: sharp when enlarging by a whole
// factor, smooth (no dropped lines) when shrinking.
std::vector<uint8_t> Resample(const kit::Framebuffer& frame, int x0, int y0, int side, int size) {
  // Three bytes a pixel, row by row with no padding, which is the layout WriteRgbPng steps
  // through.
  std::vector<uint8_t> out(static_cast<size_t>(size * size * 3));
  // Source pixels per output pixel. With side 48 and size 32 it is 1.5, so output column 1 spans
  // 1.5 to 3.0 and takes half of source column 1 and the whole of column 2.
  const double scale = static_cast<double>(side) / size;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      const double sx1 = ox * scale, sx2 = (ox + 1) * scale;
      const double sy1 = oy * scale, sy2 = (oy + 1) * scale;
      Rgb sum;
      double area = 0;
      // Truncation gives the first source row the span touches. The check against side stops a
      // span whose end was rounded up past the square from reading one row too many.
      for (int sy = static_cast<int>(sy1); sy < sy2 && sy < side; ++sy) {
        const double hy = std::min<double>(sy + 1, sy2) - std::max<double>(sy, sy1);
        for (int sx = static_cast<int>(sx1); sx < sx2 && sx < side; ++sx) {
          // The weight is the overlap of the source pixel with the output pixel, a fraction at the
          // borders and 1 for a source pixel wholly inside.
          const double w = hy * (std::min<double>(sx + 1, sx2) - std::max<double>(sx, sx1));
          const Rgb c = Colour(frame, x0 + sx, y0 + sy);
          sum.r += c.r * w;
          sum.g += c.g * w;
          sum.b += c.b * w;
          area += w;
        }
      }
      uint8_t* p = &out[static_cast<size_t>((oy * size + ox) * 3)];
      // Dividing by the area actually summed keeps this a true average, so the result stays within
      // 0 to 255.
      p[0] = static_cast<uint8_t>(std::lround(sum.r / area));
      p[1] = static_cast<uint8_t>(std::lround(sum.g / area));
      p[2] = static_cast<uint8_t>(std::lround(sum.b / area));
    }
  }
  return out;
}

// unique_ptr skips its deleter for a null pointer, so fclose is not reached when the open failed.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Expects size * size * 3 bytes in rgb. Returns false when the file cannot be opened or libpng
// reports an error; the file is closed on every return.
bool WriteRgbPng(const std::filesystem::path& path, const std::vector<uint8_t>& rgb, int size) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here with a nonzero result, so this must be set before
  // the first call that writes. The file was opened earlier and is still closed by its owner on
  // return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) {
    png_write_row(png, &rgb[static_cast<size_t>(y * size * 3)]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Succeeds only when the number uses up the whole text: "12" passes, while "12x", "+12", " 12" and
// an empty text fail.
bool ParseInt(const char* text, int& value) {
  const std::string_view s(text);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
  // The program name, six fixed arguments and at least one size make eight.
  if (argc < 8) {
    std::cerr << "usage: make_icon PROGRAM SCRIPT X Y SIDE OUT_DIR SIZE...\n";
    return 2;
  }
  const std::string program = argv[1];
  const replay::ProgramEntry entry = replay::FindProgram(program);
  int x = 0, y = 0, side = 0;
  // The null test comes first and the square must lie wholly on the screen, because Resample reads
  // the frame at these coordinates with no check of its own.
  if (entry == nullptr || !ParseInt(argv[3], x) || !ParseInt(argv[4], y) || !ParseInt(argv[5], side) || side < 1 ||
      x < 0 || y < 0 || x + side > kit::kScreenWidth || y + side > kit::kScreenHeight) {
    std::cerr << "make_icon: bad program or square: " << program << " " << argv[3] << " " << argv[4] << " " << argv[5]
              << "\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "make_icon: cannot read " << argv[2] << "\n";
    return 2;
  }
  std::stringstream script;
  script << in.rdbuf();
  replay::ReplayOptions options;
  // A fixed seed keeps random draws in the program from changing the icon between runs.
  options.headless.seed = 1;
  // Shots taken during the script are dropped; only the final screen in the result is used.
  options.onShot = [](const std::string&, const kit::Framebuffer&) {};
  const replay::ReplayResult run = replay::RunReplayText(entry, script.str(), options);
  if (run.status == replay::kStatusScriptError) {
    std::cerr << argv[2] << ": " << run.message << "\n";
    return 2;
  }
  // A program that ended or stalled still leaves a screen; the icon shows it, with a warning.
  if (!run.message.empty()) std::cerr << "make_icon: " << program << ": " << run.message << "\n";

  const std::filesystem::path outDir = argv[6];
  for (int i = 7; i < argc; ++i) {
    int size = 0;
    // The upper limit also keeps size * size * 3 within int: 1024 gives 3145728 bytes.
    if (!ParseInt(argv[i], size) || size < 1 || size > 1024) {
      std::cerr << "make_icon: bad size " << argv[i] << "\n";
      return 2;
    }
    const std::filesystem::path dir = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    if (!WriteRgbPng(dir / (program + ".png"), Resample(run.screen, x, y, side, size), size)) {
      std::cerr << "make_icon: cannot write " << (dir / (program + ".png")).string() << "\n";
      // Exit code 1 means an output could not be written, 2 bad arguments or input. Sizes finished
      // before the failure stay on disk.
      return 1;
    }
  }
  return 0;
}
