#include "tests/support/kept_pictures.h"

#include <png.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include <gtest/gtest.h>

#include "tools/replay/png.h"

namespace screen_test {

namespace {

namespace fs = std::filesystem;

// One folder for each test, so that tests run side by side never write over each other's pictures.
fs::path Folder() {
  std::string test = "outside-a-test";
  if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name();
  }
  for (char& c : test) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') c = '_';
  }
  return fs::path(TEST_OUTPUT_DIR) / test;
}

using Writer = std::function<bool(const std::string& path, bool actual, std::string& error)>;

std::string Keep(const std::string& given, const Writer& write) {
  const fs::path folder = Folder();
  std::error_code failed;
  fs::create_directories(folder, failed);
  // A name kept again in the same test is numbered, so that each failure keeps its own pictures.
  static std::map<fs::path, int> kept;
  const int times = ++kept[folder / given];
  const std::string name = times == 1 ? given : given + "-" + std::to_string(times);
  const fs::path expected = folder / (name + ".png");
  const fs::path actual = folder / (name + "-actual.png");
  std::string error;
  if (failed) return "the pictures are not kept: " + folder.string() + ": " + failed.message();
  if (!write(expected.string(), false, error) || !write(actual.string(), true, error)) {
    return "the pictures are not kept: " + error;
  }
  return "the picture got is " + actual.string() + ", beside the one expected, " + expected.filename().string();
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb, std::string& error) {
  // 0xRRGGBB in memory is B, G, R and an unused byte, made opaque here.
  std::vector<uint32_t> opaque(rgb);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  if (png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) == 0) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace

std::string KeepPictures(const std::string& name, const kit::Framebuffer& actual, const kit::Framebuffer& expected) {
  return Keep(name, [&](const std::string& path, bool isActual, std::string& error) {
    return replay::WritePng(path, replay::Names::kUsers, isActual ? actual : expected, error);
  });
}

std::string KeepPictures(const std::string& name, int width, int height, const std::vector<uint32_t>& actual,
                         const std::vector<uint32_t>& expected) {
  return Keep(name, [&](const std::string& path, bool isActual, std::string& error) {
    return WriteRgbPng(path, width, height, isActual ? actual : expected, error);
  });
}

}  // namespace screen_test
