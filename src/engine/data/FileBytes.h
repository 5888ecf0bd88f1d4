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

// A whole file mapped read-only, for a large file read here and there (a font): only the
// pages a reader touches are ever brought in, and the system may drop them again. Where the
// file cannot be mapped it is read whole. Meant for installed files nobody rewrites while the
// game runs. Move-only.
class MappedFile {
 public:
  // Nothing when the file cannot be opened or read.
  static std::optional<MappedFile> Open(const std::filesystem::path& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const std::uint8_t* data() const { return map_ ? static_cast<const std::uint8_t*>(map_) : read_.data(); }
  std::size_t size() const { return map_ ? size_ : read_.size(); }
  bool mapped() const { return map_ != nullptr; }

 private:
  MappedFile() = default;
  void Unmap();
  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::vector<std::uint8_t> read_;
};

}  // namespace engine
