#include "engine/data/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The size is a hint only: a file that grows or shrinks meanwhile is read as it is.
  std::error_code ec;
  const auto hint = std::filesystem::file_size(path, ec);
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  std::size_t used = 0;
  for (;;) {
    if (bytes.size() - used < kChunk) bytes.resize(used + std::max<std::size_t>(kChunk, ec ? 0 : hint + 1));
    in.read(reinterpret_cast<char*>(bytes.data() + used), static_cast<std::streamsize>(bytes.size() - used));
    used += static_cast<std::size_t>(in.gcount());
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  bytes.resize(used);
  return bytes;
}

}  // namespace engine
