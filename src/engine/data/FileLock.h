#pragma once
// Serialises the threads of this process around one file, for example the worker's
// read-modify-write of a file against the main thread reading it.
//
// Locks are keyed by the file's canonical path (relative paths taken relative to the data
// folder, symbolic links and "." resolved, the file itself need not exist yet), so two
// spellings of one file share a lock. Holding the lock blocks only other FileLocks on the
// same file; it says nothing to other processes.
//
// Like the mutex underneath it, a FileLock is not recursive (taking a second lock on the same
// file on the same thread deadlocks) and must be released on the thread that took it: never
// keep one alive across an await that may resume on another thread.
#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {

class FileLock {
 public:
  // Blocks until no other FileLock on the same file is held.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // The canonical path this lock is keyed by.
  const std::filesystem::path& Key() const { return key_; }

  // The key FileLock would use for `path`.
  static std::filesystem::path KeyFor(const std::filesystem::path& path);

 private:
  std::filesystem::path key_;
  std::shared_ptr<std::mutex> mutex_;
};

}  // namespace engine
