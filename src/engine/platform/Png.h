#pragma once
// Writes RGBA8 pixels (rows top to bottom) as a PNG file, through a temporary file renamed
// into place so a crash never leaves half an image.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);
// The same file's bytes from the image library's one-shot encoder, which WritePng matches byte
// for byte with far less memory (and which it uses where the pixels would not compress).
std::vector<std::uint8_t> EncodePngAtOnce(int width, int height, const std::uint8_t* rgba);
}
