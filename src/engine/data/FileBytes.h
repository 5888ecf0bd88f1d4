#pragma once
// A whole file as bytes, read in one go (fonts, sounds): byte-wise stream reads cost a
// debug build most of its start-up.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Nothing when the file cannot be opened or read to its end; an empty file gives no bytes.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace engine
