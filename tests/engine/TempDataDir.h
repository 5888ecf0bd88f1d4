#pragma once
// A fresh data folder for one test, removed again afterwards. While it lives, Files and
// everything built on it read and write only there.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/data/Files.h"

namespace engine::testing {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "graft-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::system_category(), "mkdtemp");
    path_ = pattern;
    Files::SetDataDir(path_);
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
