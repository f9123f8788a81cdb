#pragma once
// Screens as PNG files: 640x480 (or a part), 4-bit indexed with the exact palette.

#include <string>

#include "kit/backends/framebuffer.h"
#include "tools/shared/output_file.h"

namespace replay {

// A part of the screen, every step-th pixel each way from its top left corner.
struct PngRegion {
  int x = 0, y = 0, w = kit::kScreenWidth, h = kit::kScreenHeight, step = 1;
};

// False with a message when the file cannot be written; names says whose name path is.
bool WritePng(const std::string& path, Names names, const kit::Framebuffer& frame, std::string& error);
bool WritePng(const std::string& path, Names names, const kit::Framebuffer& frame, const PngRegion& region,
              std::string& error);
// The same PNG as bytes.
std::string PngBytes(const kit::Framebuffer& frame);
// Reads a PNG written by WritePng (or any 640x480 picture in palette colours) back into indices.
bool ReadPng(const std::string& path, kit::Framebuffer& frame, std::string& error);

}  // namespace replay
