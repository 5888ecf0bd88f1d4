/*
 * Loads a whole file either as a byte vector or as a read-only mapping. MappedFile::Open tries the
 * mapping first and falls back to ReadFileBytes, so an object holds its bytes in map_ or in read_,
 * and map_ being null tells which.
 */
#include "engine/data/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The extra byte lets a file of the expected size reach its end in the first read: 100,000
    // bytes get a 100,001-byte buffer.
    if (bytes.size() - used < kChunk) bytes.resize(used + std::max<std::size_t>(kChunk, ec ? 0 : hint + 1));
    in.read(reinterpret_cast<char*>(bytes.data() + used), static_cast<std::streamsize>(bytes.size() - used));
    used += static_cast<std::size_t>(in.gcount());
    if (!in) break;
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error gives nothing.
  if (in.bad()) return std::nullopt;
  bytes.resize(used);
  return bytes;
}

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
  MappedFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    // mmap rejects a zero length, so empty files take the reading path.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        file.map_ = map;
        file.size_ = std::size_t(st.st_size);
      }
    }
    ::close(fd);
    // The mapping stays valid after its descriptor is closed.
    if (file.map_) return file;
  }
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  file.read_ = std::move(*bytes);
  return file;
}

// The source is left with a null map_, so its destructor does not unmap pages that now belong
// here.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), size_(std::exchange(other.size_, 0)), read_(std::move(other.read_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    map_ = std::exchange(other.map_, nullptr);
    size_ = std::exchange(other.size_, 0);
    read_ = std::move(other.read_);
  }
  return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
  if (map_) ::munmap(map_, size_);
  map_ = nullptr;
  size_ = 0;
}

}  // namespace engine
