#include "engine/data/FileLock.h"

#include <map>
#include <string>
#include <system_error>

#include "engine/data/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// One mutex per file while anyone holds or waits for it; entries of files nobody locks any
// more are dropped as new files come in, so the table stays as small as the set in use.
// Deliberately not a StaticState: resetting it while a worker holds a lock would break it.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<std::mutex>> locks;
};
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

fs::path FileLock::KeyFor(const fs::path& path) {
  fs::path full = Files::Resolve(path);
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(full, ec);
  return ec ? full.lexically_normal() : canonical;
}

FileLock::FileLock(const fs::path& path) : key_(KeyFor(path)) {
  auto& r = TheRegistry();
  {
    std::lock_guard lock(r.mutex);
    auto& slot = r.locks[key_.string()];
    mutex_ = slot.lock();
    if (!mutex_) {
      mutex_ = std::make_shared<std::mutex>();
      slot = mutex_;
      std::erase_if(r.locks, [](const auto& entry) { return entry.second.expired(); });
    }
  }
  mutex_->lock();
}

FileLock::~FileLock() { mutex_->unlock(); }

}  // namespace engine
