#pragma once
// Files in the game's data folder.
//
// Contract shared by every operation:
// - A relative path is taken relative to the data folder (never to the working directory),
//   so callers write Files::ReadText("preferences.json"). Absolute paths are used as they are.
// - Nothing throws. Every failure is logged as an error naming the path and the reason, and
//   the operation returns false / nullopt / an empty list. Where a caller needs the reason
//   for its own message it can ask for it through the optional `error` argument.
// - Text is raw bytes (UTF-8 by convention); nothing translates newlines or encodings.
// - Every write goes to a temporary file beside the target and is renamed over it, so a
//   crash or kill at any moment leaves either the old or the new file, never part of one.
//   Temporary files are named "." + name + ".tmp-" + random letters: a leftover one never
//   matches a pattern that does not itself begin with a dot (see MatchesPattern).
//
// Thread-safe: the worker thread may use any of these while the main thread does too; two
// threads writing the same file should still agree through a FileLock.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileEntry {
  std::filesystem::path path;  // full path
  std::string name;            // file name only
  std::chrono::system_clock::time_point lastWriteUtc;
};

class Files {
 public:
  // The data folder. The default is $XDG_DATA_HOME/graft when that variable holds an
  // absolute path, else $HOME/.local/share/graft. A relative `folder` is made absolute
  // against the working directory now; an empty one selects the default again.
  // The choice is process configuration (the command line's data-dir flag), so it
  // survives engine::ResetStatics().
  static void SetDataDir(std::filesystem::path folder);
  // Creates the folder when it is missing (a failure is logged once per folder).
  static std::filesystem::path DataDir();
  // `path` itself when absolute, else DataDir() / path.
  static std::filesystem::path Resolve(const std::filesystem::path& path);

  // Creates the folder and its missing parents; true when it exists afterwards.
  static bool CreateFolder(const std::filesystem::path& folder);
  static bool Exists(const std::filesystem::path& path);

  // The regular files (symbolic links to them included) directly inside `folder` whose
  // names match `pattern`, sorted by name. A missing folder holds no files: empty, no error.
  static std::vector<FileEntry> ListFiles(const std::filesystem::path& folder, std::string_view pattern);
  // Glob over a whole file name: '*' any run of characters, '?' one character (byte),
  // everything else literal. As in a shell, a leading '.' of the name is only matched by a
  // literal '.' in the pattern, so "*" and "game_*" never pick up hidden or temporary files.
  static bool MatchesPattern(std::string_view name, std::string_view pattern);

  static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error = nullptr);
  // Writes into the target's folder, which must exist. On failure the target is unchanged,
  // the temporary file is gone, "Failed to write file {path}: {reason}" is logged.
  static bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text,
                              std::string* error = nullptr);
  // Deletes a file (a symbolic link itself, never its target). A missing file is no error:
  // true means the file is not there any more. A directory is refused.
  static bool Delete(const std::filesystem::path& path, std::string* error = nullptr);

  // Deletes `path` only when it names a regular file directly inside `folder`: the
  // canonical folder of `path` must be equal to the canonical `folder` (symbolic links in
  // either resolved; equality, so "saves2/x" is not inside "saves"). Refused, with a warning
  // beginning "Refusing to delete": a path with a ".." component, one outside the folder or
  // in a sub-folder, a symbolic link, a directory or anything else that is not a regular
  // file. A missing file inside the folder is no error. The file is removed by name through
  // the opened folder, so the folder cannot be swapped between the check and the removal.
  static bool DeleteInFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

  // True only for a name that can safely become one component of a path: not empty, at most
  // 255 bytes, no '/', '\\' or NUL, not beginning with '.' (so neither "." nor ".." nor a
  // hidden or temporary file). Check every name read from a file before joining it to a folder.
  static bool IsPlainFileName(std::string_view name);

  // Removes the temporary files that writes interrupted by a crash or a kill left directly
  // inside `folder` (only names of WriteTextAtomic's form, only regular files, only those
  // not written to for `minimumAge`, so another process's write in flight is never taken).
  // Gives how many went; a missing folder has none.
  static int RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                       std::chrono::seconds minimumAge = std::chrono::minutes(10));
};

}  // namespace engine
