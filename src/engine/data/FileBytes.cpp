#include "engine/data/FileBytes.h"

#include <fstream>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // The size is a hint only: a file that grows or shrinks meanwhile is read as it is.
  in.seekg(0, std::ios::end);
  if (const std::streamoff size = in.tellg(); size > 0) bytes.reserve(static_cast<std::size_t>(size));
  in.seekg(0, std::ios::beg);
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.eof()) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace engine
