/*
 * Resolves paths against a configurable data folder and reads, lists, writes and deletes files
 * there through POSIX calls and std::filesystem. Relative paths pass through Resolve to DataDir,
 * which picks the folder on first use and creates it. That choice is the state the threads share,
 * guarded by one mutex. Writes build a randomly named temporary file and rename it over the
 * target; RemoveLeftoverTemporaries recognises such names later and hands the old ones to
 * DeleteInFolder, which checks again before removing anything.
 */
#include "engine/data/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The data folder is process configuration rather than session state, so it lives here and
// not in a StaticState: ResetStatics() between tests or sessions must not silently point
// the game back at the user's real folder.
struct DataDirConfig {
  // Guards the fields below.
  std::mutex mutex;
  fs::path chosen;    // empty: the default
  fs::path resolved;  // empty until first use after a change
  bool ensured = false;
  // The last folder whose creation failure was logged. SetDataDir leaves it alone, so choosing the
  // same failing folder again does not repeat the message.
  fs::path reportedFailure;
};

DataDirConfig& Config() {
  static DataDirConfig config;
  return config;
}

std::string ErrnoText(int err) { return std::error_code(err, std::system_category()).message(); }

// Tries XDG_DATA_HOME, HOME, the user's passwd entry and at last the temporary folder. A relative
// XDG_DATA_HOME is passed over, as is an empty HOME.
fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "graft";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/graft";
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // The strings in pw point into this buffer, so it must live until the path is built. sysconf may
  // give -1 for "no limit known", hence the fallback size.
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return fs::path(found->pw_dir) / ".local/share/graft";
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path("/tmp") : temp) / "graft-data";
}

// The caller's text gets the bare reason; the log line adds the action and the path.
void Fail(std::string* error, std::string_view action, const fs::path& path, const std::string& reason) {
  if (error) *error = reason;
  Log::Error(fmt::format("Failed to {} {}: {}", action, path.string(), reason));
}

void Refuse(const fs::path& path, std::string_view why) {
  Log::Warning(fmt::format("Refusing to delete {}: {}", path.string(), why));
}

// A write's temporary file: "." + the target's name (cut to 200 bytes) + ".tmp-" + six
// random letters or digits, beside the target.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// With the suffix a name has at most 1 + 200 + 5 + 6 = 212 bytes. IsTemporaryName must change
// together with this form.
std::string TemporaryStem(const std::string& targetName) {
  return "." + targetName.substr(0, 200) + std::string(kTemporaryMark);
}

bool IsTemporaryName(std::string_view name) {
  const std::size_t tail = kTemporaryMark.size() + kTemporarySuffixLength;
  // The shortest match has 13 bytes: the dot, one byte of the target's name, the 5-byte mark and 6
  // random characters, as in ".a.tmp-abc123".
  if (name.size() < 1 + 1 + tail || name.front() != '.') return false;
  if (name.substr(name.size() - tail, kTemporaryMark.size()) != kTemporaryMark) return false;
  for (char c : name.substr(name.size() - kTemporarySuffixLength))
    if (std::string_view(kAlphabet).find(c) == std::string_view::npos) return false;
  return true;
}

// Random letters for temporary names; O_EXCL settles the rare collision.
std::string RandomSuffix() {
  // One generator per thread needs no lock; the process and thread ids in the seed help keep
  // concurrent writers apart.
  thread_local std::mt19937_64 rng([] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
           (static_cast<std::uint64_t>(getpid()) << 16) ^ std::hash<std::thread::id>{}(std::this_thread::get_id());
  }());
  std::string s(kTemporarySuffixLength, 'a');
  // The subtraction leaves out the literal's closing NUL, so the index runs from 0 to 35.
  for (char& c : s) c = kAlphabet[rng() % (sizeof(kAlphabet) - 1)];
  return s;
}

// write may take only part of the text, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. err is set only when the result is false.
bool WriteAll(int fd, std::string_view text, int& err) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is; some file systems refuse to sync
// a folder, which leaves the write done but less durable, so that is not a failure.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool HasDotDotComponent(const fs::path& path) {
  // Compares whole components, so a name such as "a..b" passes.
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

void Files::SetDataDir(fs::path folder) {
  if (!folder.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    if (!ec) folder = absolute.lexically_normal();
  }
  auto& c = Config();
  std::lock_guard lock(c.mutex);
  c.chosen = std::move(folder);
  // Clearing both makes the next DataDir call work out the folder again and create it if needed.
  c.resolved.clear();
  c.ensured = false;
}

fs::path Files::DataDir() {
  auto& c = Config();
  fs::path dir;
  std::string failure;
  {
    std::lock_guard lock(c.mutex);
    if (c.resolved.empty()) c.resolved = c.chosen.empty() ? DefaultDataDir() : c.chosen;
    dir = c.resolved;
    // Once the folder has been seen to exist, later calls skip the file system until SetDataDir is
    // called. After a failure each call tries again.
    if (!c.ensured) {
      std::error_code ec;
      fs::create_directories(dir, ec);
      std::error_code statEc;
      // Success is judged by whether the folder is there, not by ec, which only supplies the
      // reason for the message.
      if (fs::is_directory(dir, statEc)) {
        c.ensured = true;
      } else if (c.reportedFailure != dir) {
        c.reportedFailure = dir;
        failure = ec ? ec.message() : "not a directory";
      }
    }
  }
  // Logged outside the lock: a log sink may itself use the files.
  if (!failure.empty()) Log::Error(fmt::format("Failed to create data folder {}: {}", dir.string(), failure));
  return dir;
}

fs::path Files::Resolve(const fs::path& path) {
  // An absolute path returns before DataDir is called, so using one never creates the data folder.
  if (path.is_absolute()) return path;
  return DataDir() / path;
}

bool Files::CreateFolder(const fs::path& folder) {
  fs::path full = Resolve(folder);
  std::error_code ec;
  fs::create_directories(full, ec);
  std::error_code statEc;
  if (fs::is_directory(full, statEc)) return true;
  Fail(nullptr, "create folder", full, ec ? ec.message() : "a file of that name is in the way");
  return false;
}

bool Files::Exists(const fs::path& path) {
  fs::path full = Resolve(path);
  std::error_code ec;
  // A missing file sets no error here; ec means the question could not be answered, for example
  // for lack of permission on a parent folder.
  bool exists = fs::exists(full, ec);
  if (ec) {
    Fail(nullptr, "check file", full, ec.message());
    return false;
  }
  return exists;
}

bool Files::MatchesPattern(std::string_view name, std::string_view pattern) {
  if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
  // Greedy match with one backtrack point: the most recent '*' absorbs one more character
  // whenever the rest fails. Linear in practice for file-name sized inputs.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // A '*' in the pattern is kept out of the literal comparison, so it stays a wildcard even
    // where the name itself contains a '*'.
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // For "aab" against "*ab", the star first takes nothing and 'b' fails on the second 'a'. The
      // star then takes one character, matching restarts at n = 1, and "ab" fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may remain once the name is used up, since they can match nothing; a literal or '?'
  // left over means no match.
  return p == pattern.size();
}

std::vector<FileEntry> Files::ListFiles(const fs::path& folder, std::string_view pattern) {
  fs::path full = Resolve(folder);
  std::vector<FileEntry> result;
  std::error_code ec;
  fs::directory_iterator it(full, ec);
  if (ec) {
    // Any error except a missing folder is logged; both give an empty list.
    if (ec != std::errc::no_such_file_or_directory) Fail(nullptr, "list folder", full, ec.message());
    return result;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    std::string name = path.filename().string();
    if (!MatchesPattern(name, pattern)) continue;
    // A file deleted while we list is simply not listed.
    std::error_code statEc;
    if (!fs::is_regular_file(path, statEc)) continue;
    auto written = fs::last_write_time(path, statEc);
    if (statEc) continue;
    // The file clock and the system clock may differ in precision, so the converted time is cast
    // to the system clock's unit.
    auto utc = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written));
    result.push_back({path, std::move(name), utc});
  }
  // A failed increment also ends the loop, so the error has to be checked again here.
  if (ec) {
    // A partial listing could make a caller think a file is missing; give none instead.
    Fail(nullptr, "list folder", full, ec.message());
    return {};
  }
  // Directory order is unspecified; sorting by bytes gives callers a stable order, with "B" before
  // "a".
  std::sort(result.begin(), result.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
  return result;
}

std::optional<std::string> Files::ReadText(const fs::path& path, std::string* error) {
  fs::path full = Resolve(path);
  int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, "read file", full, ErrnoText(errno));
    return std::nullopt;
  }
  std::string text;
  struct stat st {};
  // The size only saves reallocations. The loop reads until read returns 0, so a file that reports
  // size 0 or changes meanwhile is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close may overwrite errno.
      int err = errno;
      ::close(fd);
      Fail(error, "read file", full, ErrnoText(err));
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Files::WriteTextAtomic(const fs::path& path, std::string_view text, std::string* error) {
  fs::path full = Resolve(path);
  std::string name = full.filename().string();
  // A path ending in a slash has an empty filename, so it is turned away here too.
  if (name.empty() || name == "." || name == "..") {
    Fail(error, "write file", full, "the path names no file");
    return false;
  }
  // The temporary file shares the target's folder because rename cannot move a file across file
  // systems.
  fs::path folder = full.parent_path();
  // Long names are cut in the temporary name so that it still fits the 255-byte limit.
  const std::string stem = TemporaryStem(name);

  fs::path temp;
  int fd = -1;
  // Only a name already taken is worth another random suffix; any other error would recur, so it
  // ends the loop with errno intact for the message.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / (stem + RandomSuffix());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Fail(error, "write file", full, ErrnoText(errno));
    return false;
  }

  int err = 0;
  bool ok = WriteAll(fd, text, err);
  // The data must reach the disk before the rename. Otherwise a power loss could leave the
  // target's name on a file whose contents were never stored.
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // close can report a delayed write error, so it counts as a failure; an earlier error keeps
  // precedence. The descriptor is closed on either path.
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Fail(error, "write file", full, ErrnoText(err));
    return false;
  }
  SyncFolder(folder);
  return true;
}

int Files::RemoveLeftoverTemporaries(const fs::path& folder, std::chrono::seconds minimumAge) {
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryName(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    const auto written = entry.last_write_time(ec);
    // A file dated in the future has a negative age and is kept, like one written 5 minutes ago
    // under a 10-minute minimum.
    if (ec || now - written < minimumAge) continue;
    if (DeleteInFolder(folder, entry.path())) ++removed;
  }
  if (removed > 0)
    Log::Info(fmt::format("Removed {} temporary file(s) of interrupted writes from {}", removed, folder.string()));
  return removed;
}

bool Files::Delete(const fs::path& path, std::string* error) {
  fs::path full = Resolve(path);
  // unlink acts on the name itself, so a symbolic link is removed and its target stays.
  if (::unlink(full.c_str()) == 0 || errno == ENOENT) return true;
  Fail(error, "delete file", full, ErrnoText(errno));
  return false;
}

bool Files::DeleteInFolder(const fs::path& folder, const fs::path& path) {
  if (path.empty()) {
    Refuse(path, "no path given");
    return false;
  }
  // Checked on the path as given, before resolving could make the ".." disappear.
  if (HasDotDotComponent(path)) {
    Refuse(path, "the path contains '..'");
    return false;
  }
  fs::path full = Resolve(path);
  fs::path name = full.filename();
  if (name.empty() || name == ".") {
    Refuse(path, "the path names no file");
    return false;
  }
  std::error_code ec;
  // Only the parent is canonicalised. Resolving the whole path would follow a link in the last
  // component and hide it from the link check below.
  fs::path parent = fs::weakly_canonical(full.parent_path(), ec);
  if (ec) {
    Refuse(path, fmt::format("its folder cannot be resolved ({})", ec.message()));
    return false;
  }
  fs::path canonicalFolder = fs::weakly_canonical(Resolve(folder), ec);
  if (ec) {
    Refuse(path, fmt::format("the folder {} cannot be resolved ({})", folder.string(), ec.message()));
    return false;
  }
  // For folder "saves", "saves/a.json" has an equal parent, while "saves/old/a.json" has parent
  // "saves/old" and is refused.
  if (parent != canonicalFolder) {
    Refuse(path, fmt::format("it is not directly inside {}", canonicalFolder.string()));
    return false;
  }

  int dir = ::open(canonicalFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    if (errno == ENOENT) return true;  // no folder, so no file to delete
    Fail(nullptr, "delete file", full, ErrnoText(errno));
    return false;
  }
  bool ok = false;
  struct stat st {};
  // Looks the name up through the open descriptor without following a link, so the type tested is
  // that of the entry itself.
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      ok = true;
    } else {
      Fail(nullptr, "delete file", full, ErrnoText(errno));
    }
  } else if (S_ISLNK(st.st_mode)) {
    Refuse(path, "it is a symbolic link");
  } else if (S_ISDIR(st.st_mode)) {
    Refuse(path, "it is a directory");
  } else if (!S_ISREG(st.st_mode)) {
    // Pipes, sockets and devices end here. ENOENT in the next test covers a file that another
    // thread or process removed after the lookup.
    Refuse(path, "it is not a regular file");
  } else if (::unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT) {
    ok = true;
  } else {
    Fail(nullptr, "delete file", full, ErrnoText(errno));
  }
  ::close(dir);
  return ok;
}

bool Files::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would end before that
  // byte.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace engine
