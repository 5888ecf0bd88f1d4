#pragma once
// Writes RGBA8 pixels (rows top to bottom) as a PNG file, through a temporary file renamed
// into place so a crash never leaves half an image.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);
}
