#include "tools/replay/png.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::_;
using kit::session::Fill;
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The region's picture into png, whose output is set up: 4-bit indices with the exact palette.
// row holds half a screen's width; it belongs to the caller, as libpng's errors jump over this
// function.
void WriteImage(png_structp png, png_infop info, const kit::Framebuffer& frame, const PngRegion& region,
                std::vector<png_byte>& row) {
  const int width = (region.w + region.step - 1) / region.step;
  const int height = (region.h + region.step - 1) / region.step;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<png_byte>(kit::kPalette[i] >> 16), static_cast<png_byte>(kit::kPalette[i] >> 8),
                  static_cast<png_byte>(kit::kPalette[i])};
  }
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // A fifth smaller than zlib's default, for a few milliseconds: pages carry these pictures inline.
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  const auto at = [&](int x, int y) {
    return x < width ? frame.At(region.x + x * region.step, region.y + y * region.step) & 15 : 0;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 2)
      row[static_cast<size_t>(x / 2)] = static_cast<png_byte>((at(x, y) << 4) | at(x + 1, y));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
}

}  // namespace

bool WritePng(const std::string& path, Names names, const kit::Framebuffer& frame, std::string& error) {
  return WritePng(path, names, frame, PngRegion{}, error);
}

bool WritePng(const std::string& path, Names names, const kit::Framebuffer& frame, const PngRegion& region,
              std::string& error) {
  OutputFile file;
  if (!file.Open(path, names, error)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = Fill(_("out of memory writing %s"), {kit::session::Printable(path)});
    return false;
  }
  std::vector<png_byte> row(kit::kScreenWidth / 2);
  if (setjmp(png_jmpbuf(png))) {
    // libpng stops at the first write that fails; errno still says why.
    const int reason = errno;
    png_destroy_write_struct(&png, &info);
    error = Fill(_("cannot write %s: %s"), {kit::session::Printable(path), std::strerror(reason != 0 ? reason : EIO)});
    return false;
  }
  png_init_io(png, file.Stream());
  errno = 0;
  WriteImage(png, info, frame, region, row);
  png_destroy_write_struct(&png, &info);
  return file.Commit(error);
}

std::string PngBytes(const kit::Framebuffer& frame) {
  std::string bytes;
  std::vector<png_byte> row(kit::kScreenWidth / 2);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    throw std::bad_alloc();  // writing into memory fails only for the lack of it
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t size) {
        try {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        } catch (const std::bad_alloc&) {
          png_error(p, "out of memory");
        }
      },
      nullptr);
  WriteImage(png, info, frame, PngRegion{}, row);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool ReadPng(const std::string& path, kit::Framebuffer& frame, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = Fill(_("cannot read %s"), {path});
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = Fill(_("out of memory reading %s"), {path});
    return false;
  }
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = Fill(_("not a readable PNG: %s"), {path});
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Whatever the file's format, read it as 8-bit RGB and map each colour back to its index.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width != kit::kScreenWidth || height != kit::kScreenHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + " is not 640x480";
    return false;
  }
  row.resize(png_get_rowbytes(png, info));
  bool exact = true;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < kit::kScreenWidth; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const uint32_t rgb = (uint32_t{row[i]} << 16) | (uint32_t{row[i + 1]} << 8) | row[i + 2];
      int index = -1;
      for (size_t c = 0; c < kit::kPalette.size(); ++c) {
        if (kit::kPalette[c] == rgb) index = static_cast<int>(c);
      }
      if (index < 0) {
        exact = false;
        index = 0;
      }
      frame.pixels[static_cast<size_t>(y * kit::kScreenWidth + x)] = static_cast<uint8_t>(index);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!exact) error = path + " holds colours outside the palette";
  return exact;
}

}  // namespace replay
