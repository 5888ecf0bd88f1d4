/*
 * Checks file reading, writing, listing and deleting, memory-mapped reading and path locks against
 * a real POSIX file system, with symbolic links, a forked writer that gets killed, and competing
 * threads. Tests that touch the disk make a TempDataDir first, and relative names given to Files
 * then land under its path, which is why the same file is named both ways. LogCapture shows which
 * failures are logged and which outcomes must stay silent. The data folder and the environment
 * belong to the whole process, so these tests must not run side by side in threads.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/core/Log.h"
#include "engine/data/FileBytes.h"
#include "engine/data/FileLock.h"
#include "engine/data/Files.h"

using namespace engine;
namespace fs = std::filesystem;
using engine::testing::TempDataDir;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Writes through a plain stream, so that the set-up does not depend on the Files code under test.
// The stream is a temporary and is closed by the end of the statement.
void Touch(const fs::path& path, const std::string& text = "x") {
  std::ofstream(path, std::ios::binary) << text;
}

// Keeps the order of the entries, so comparing the result also checks how the listing is sorted.
std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (auto& e : entries) names.push_back(e.name);
  return names;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  // A null value unsets the variable for the lifetime of the object. The old value is copied into
  // a string because the pointer from getenv may not survive the setenv that follows.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than set to an empty text.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// An explicitly set folder wins over the environment, then XDG_DATA_HOME counts if it holds an
// absolute path, then HOME. The scopes matter: each ScopedEnv has to be in place before the data
// folder is reset and asked for.
TEST(Files, DataDirDefaultsToXdgThenHomeAndIsCreatedOnFirstUse) {
  TempDataDir scratch;
  {
    ScopedEnv xdg("XDG_DATA_HOME", (scratch.path() / "xdg").c_str());
    // An empty path drops the folder chosen before, so the next DataDir call works it out from the
    // environment.
    Files::SetDataDir({});
    EXPECT_EQ(Files::DataDir(), scratch.path() / "xdg" / "graft");
    EXPECT_TRUE(fs::is_directory(scratch.path() / "xdg" / "graft"));
  }
  // The cast lets the list deduce const char* for its elements, which a bare nullptr would
  // prevent. The null entry runs the loop with the variable unset.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    ScopedEnv home("HOME", (scratch.path() / "home").c_str());
    Files::SetDataDir({});
    EXPECT_EQ(Files::DataDir(), scratch.path() / "home" / ".local/share/graft") << (xdgValue ? xdgValue : "unset");
  }
  Files::SetDataDir(scratch.path() / "chosen");
  // A relative path is joined to the data folder, while an absolute one comes back unchanged.
  EXPECT_EQ(Files::Resolve("saves/a.json"), scratch.path() / "chosen" / "saves/a.json");
  EXPECT_EQ(Files::Resolve("/abs/a.json"), fs::path("/abs/a.json"));
  EXPECT_TRUE(fs::is_directory(scratch.path() / "chosen"));
}

// A star stands for any run of characters, even none, and a question mark for exactly one. Letter
// case counts, and a leading dot matches only a dot written in the pattern.
TEST(Files, PatternMatchesWholeNamesAndNeverHiddenFilesByWildcard) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // Some cases need the matcher to go back and let a star take more: for "abcbd" against "a*b?"
  // the star must take "bc", since stopping at the first b leaves three characters for one
  // question mark.
  const Case cases[] = {
      {"game_1_20240101.json", "game_*.json", true},
      {"game_.json", "game_*.json", true},
      {"game_1.json.bak", "game_*.json", false},
      {"xgame_1.json", "game_*.json", false},
      {"Game_1.json", "game_*.json", false},
      {".game_1.json.tmp-ab12cd", "game_*.json", false},
      {".game_1.json.tmp-ab12cd", "*", false},
      {".game_1.json.tmp-ab12cd", "?game_1.json*", false},
      {".game_1.json.tmp-ab12cd", ".game_1.json.tmp-*", true},
      {"a.json", "?.json", true},
      {"ab.json", "?.json", false},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*pi*x", false},
      {"abcbd", "a*b?", true},
      {"", "*", true},
      {"", "", true},
      {"abc", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(Files, ListFilesGivesMatchingRegularFilesWithUtcWriteTimes) {
  TempDataDir data;
  fs::path saves = data.path() / "saves";
  ASSERT_TRUE(Files::CreateFolder("saves"));
  // Created in reverse order of name, so the expected order below cannot come from the order of
  // creation.
  Touch(saves / "game_b.json");
  Touch(saves / "game_a.json");
  Touch(saves / "notes.json");
  Touch(saves / ".game_a.json.tmp-abcdef");
  // The name fits the pattern, but a directory is not a regular file and must not be listed.
  fs::create_directory(saves / "game_dir.json");
  fs::create_directory(saves / "sub");
  Touch(saves / "sub" / "game_deep.json");

  // 2020-01-02 03:04:05.5 UTC, with the nanoseconds the file system keeps.
  using namespace std::chrono;
  const auto when = sys_days{year{2020} / January / 2} + hours{3} + minutes{4} + seconds{5} + milliseconds{500};
  // UTIME_OMIT leaves the access time alone. The cast to whole seconds drops the half second,
  // which the nanosecond field puts back as 500000000.
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(duration_cast<seconds>(when.time_since_epoch()).count()), 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (saves / "game_a.json").c_str(), times, 0), 0);

  // The file was touched before this moment, and its time stamp may come from a coarser clock,
  // hence five seconds of slack on both sides.
  auto before = system_clock::now() - seconds{5};
  auto listed = Files::ListFiles("saves", "game_*.json");
  ASSERT_THAT(Names(listed), ElementsAre("game_a.json", "game_b.json"));
  EXPECT_EQ(listed[0].path, saves / "game_a.json");
  EXPECT_EQ(listed[0].lastWriteUtc, when);
  EXPECT_GT(listed[1].lastWriteUtc, before);
  EXPECT_LT(listed[1].lastWriteUtc, system_clock::now() + seconds{5});

  // A missing folder counts as an empty one: no entries and nothing in the log.
  LogCapture capture;
  EXPECT_TRUE(Files::ListFiles("no_such_folder", "*").empty());
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(Files, WriteAndReadKeepBytesExactly) {
  TempDataDir data;
  // Covers line endings that must not be translated, bytes beyond ASCII, an embedded zero, no
  // content, and a long text followed by a short one, which would show old bytes left at the end.
  // The explicit length 8 is needed because building from the literal alone would stop at the zero
  // after "with".
  const std::string texts[] = {
      std::string("line one\r\nline two\n\xC3\xA9t\xC3\xA9 \xF0\x9F\x9A\xA8\n"),
      std::string("with\0nul", 8),
      std::string(),
      std::string(300000, 'z'),
      std::string("short again"),
  };
  for (const std::string& text : texts) {
    ASSERT_TRUE(Files::WriteTextAtomic("file.txt", text));
    std::optional<std::string> read = Files::ReadText(data.path() / "file.txt");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, text);
  }
  // The dot has to be spelled out in the pattern, because a wildcard does not match the hidden
  // names that temporary files carry.
  EXPECT_THAT(Names(Files::ListFiles(data.path(), ".*")), ::testing::IsEmpty()) << "a temporary file was left behind";
}

TEST(Files, FailuresAreLoggedAndReportedNotThrown) {
  TempDataDir data;
  fs::create_directory(data.path() / "taken.json");
  LogCapture capture;

  std::string error;
  EXPECT_FALSE(Files::ReadText("missing.json", &error).has_value());
  EXPECT_EQ(error, "No such file or directory");
  // The counted text stops at the colon, so the check does not depend on the system's wording of
  // the reason.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to read file " + (data.path() / "missing.json").string() + ": "), 1u);

  // The rename over a directory fails after the temporary file was written: it must go.
  EXPECT_FALSE(Files::WriteTextAtomic("taken.json", "data", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to write file " + (data.path() / "taken.json").string() + ": "), 1u);
  // The error argument can be left out; the failure is still logged.
  EXPECT_FALSE(Files::WriteTextAtomic("no_folder/a.json", "data"));
  // The shorter text also matches the message counted above, so two means one new entry.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to write file "), 2u);
  EXPECT_THAT(Names(Files::ListFiles(data.path(), ".*")), ::testing::IsEmpty());

  // The directory is empty, so a plain remove call would have succeeded; Delete has to refuse it
  // on account of its type.
  EXPECT_FALSE(Files::Delete("taken.json"));
  EXPECT_TRUE(fs::is_directory(data.path() / "taken.json"));
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to delete file "), 1u);

  // A regular file standing where a folder is wanted makes both calls fail, whether it is the
  // folder itself or its parent.
  Touch(data.path() / "plain");
  EXPECT_FALSE(Files::CreateFolder("plain"));
  EXPECT_FALSE(Files::CreateFolder("plain/sub"));
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to create folder "), 2u);
}

TEST(Files, DeleteRemovesFilesAndLinksButNotTheirTargets) {
  TempDataDir data;
  Touch(data.path() / "target.json");
  fs::create_symlink(data.path() / "target.json", data.path() / "link.json");
  Touch(data.path() / "doomed.json");

  EXPECT_TRUE(Files::Delete("doomed.json"));
  EXPECT_FALSE(Files::Exists("doomed.json"));
  EXPECT_TRUE(Files::Delete("doomed.json")) << "a missing file is no error";
  EXPECT_TRUE(Files::Delete("link.json"));
  // symlink_status looks at the link itself. A plain exists would follow it and could not tell a
  // removed link from one left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data.path() / "link.json")));
  EXPECT_TRUE(Files::Exists("target.json"));
}

// A writer killed at random moments must leave every file whole: either all old letters or
// all new ones, at full length. Leftover temporary files are allowed, but must stay out of
// the target files' listing.
TEST(Files, KilledWriterLeavesEveryFileOldOrNew) {
  TempDataDir data;
  constexpr int kFiles = 6;
  // Each file holds one repeated letter at this fixed size, so a torn write shows up as a wrong
  // length or as a mix of letters.
  constexpr std::size_t kSize = 256 * 1024;
  const fs::path folder = data.path() / "kill";
  ASSERT_TRUE(Files::CreateFolder(folder));
  auto fileName = [](int i) { return "file_" + std::to_string(i) + ".dat"; };
  for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(Files::WriteTextAtomic(folder / fileName(i), std::string(kSize, 'A')));

  // The seed changes with each run and is printed when a check fails. It fixes the delays before
  // the kills, not how the two processes are scheduled.
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // The letter last seen in each file, used to count the replacements that really happened.
  std::vector<char> previous(kFiles, 'A');
  int changes = 0;

  for (int round = 0; round < 15; ++round) {
    // The child sends one byte through this pipe once its first file is written, so the kill
    // cannot come before the writer has started working.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child stays in this endless loop until it is killed, so it never returns into the test
    // framework or runs the destructors of the test.
    if (child == 0) {
      close(ready[0]);
      const std::string letters[2] = {std::string(kSize, 'B'), std::string(kSize, 'A')};
      // The starting letter alternates: round 0 begins by writing B over the initial A, round 1
      // begins with A.
      for (long pass = round % 2;; ++pass) {
        for (int i = 0; i < kFiles; ++i) {
          Files::WriteTextAtomic(folder / fileName(i), letters[pass % 2]);
          // Setting the descriptor to -1 after closing it makes the signal go out only once.
          if (ready[1] >= 0) {
            (void)!write(ready[1], "w", 1);
            close(ready[1]);
            ready[1] = -1;
          }
        }
      }
    }
    // The parent must close its copy of the write end; otherwise the read below would wait
    // forever, instead of reporting end of file, if the child died early.
    close(ready[1]);
    char signal;
    ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the writer never finished a file";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
    // SIGKILL cannot be caught, so the writer gets no chance to finish or to tidy up.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child ended by a signal and had not already exited by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    for (int i = 0; i < kFiles; ++i) {
      std::optional<std::string> text = Files::ReadText(folder / fileName(i));
      ASSERT_TRUE(text.has_value()) << fileName(i) << " vanished";
      ASSERT_EQ(text->size(), kSize) << fileName(i) << " after round " << round;
      const char letter = (*text)[0];
      ASSERT_TRUE(letter == 'A' || letter == 'B');
      // Searching for the first character that differs from the first letter checks the whole
      // content in one pass.
      ASSERT_EQ(text->find_first_not_of(letter), std::string::npos) << fileName(i) << " is mixed";
      if (letter != previous[i]) ++changes;
      previous[i] = letter;
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i) expected.push_back(fileName(i));
    std::sort(expected.begin(), expected.end());
    // Both patterns must give the same list: even a bare star has to leave out the hidden
    // temporaries.
    EXPECT_EQ(Names(Files::ListFiles(folder, "file_*.dat")), expected);
    EXPECT_EQ(Names(Files::ListFiles(folder, "*")), expected);
    // Walks the folder directly, since the listing above hides the leftovers. Besides the targets,
    // only names starting with ".file_" may be there.
    for (auto& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      bool target = std::find(expected.begin(), expected.end(), name) != expected.end();
      EXPECT_TRUE(target || name.rfind(".file_", 0) == 0) << "unexpected file " << name;
    }
  }
  EXPECT_GT(changes, 0) << "the writer never replaced a file, so nothing was tested";
  // What the kills left behind is recognised as the writer's own and removed.
  Files::RemoveLeftoverTemporaries(folder, std::chrono::seconds(0));
  // Adds one for each regular file, hidden ones included, so the sum is kFiles only if no
  // temporary is left.
  std::size_t entries = 0;
  for (auto& entry : fs::directory_iterator(folder)) entries += entry.is_regular_file();
  EXPECT_EQ(entries, static_cast<std::size_t>(kFiles));
}

TEST(Files, LeftoverTemporariesOfInterruptedWritesAreRemovedAndNothingElse) {
  TempDataDir data;
  const fs::path f = data.path();
  // Backdates the file after writing it, because writing would set the time to now again.
  auto make = [&](const std::string& name, std::chrono::minutes age) {
    std::ofstream(f / name) << "x";
    fs::last_write_time(f / name, fs::file_time_type::clock::now() - age);
  };
  using std::chrono::minutes;
  make(".game_a.json.tmp-ab12cd", minutes(60));       // left by a killed write: goes
  make(".preferences.json.tmp-zz9900", minutes(60));  // goes
  make(".game_b.json.tmp-ab12cd", minutes(0));        // perhaps another process's write in flight
  make("game_c.json", minutes(60));                   // a save
  make(".game_d.json.tmp-AB12CD", minutes(60));       // not a name the writer makes
  make(".hidden", minutes(60));
  fs::create_directory(f / ".folder.tmp-abcdef");
  fs::create_symlink(f / "game_c.json", f / ".link.tmp-abcdef");
  // Called without an age, so the default limit applies: it must spare the file made just now and
  // take those an hour old. The result is the number of files removed.
  EXPECT_EQ(Files::RemoveLeftoverTemporaries(f), 2);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(f)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // What stays shows that the age, the form of the suffix and the file type all count: a directory
  // and a link remain although their names fit.
  EXPECT_EQ(left, (std::vector<std::string>{".folder.tmp-abcdef", ".game_b.json.tmp-ab12cd", ".game_d.json.tmp-AB12CD",
                                            ".hidden", ".link.tmp-abcdef", "game_c.json"}));
  EXPECT_EQ(Files::RemoveLeftoverTemporaries(f / "missing"), 0);
}

// The folder may itself be reached through a link, but the last part of the path must be a regular
// file directly in it. Refusals are logged as one warning each and must leave the target in place.
TEST(Files, DeleteInFolderRefusesEverythingButAFileDirectlyInside) {
  TempDataDir data;
  const fs::path root = data.path();
  fs::create_directories(root / "saves" / "sub");
  fs::create_directories(root / "saves2");
  Touch(root / "saves" / "game_1.json");
  Touch(root / "saves" / "game_2.json");
  Touch(root / "saves" / "sub" / "game_3.json");
  Touch(root / "saves2" / "game_4.json");
  Touch(root / "outside.json");
  fs::create_symlink(root / "outside.json", root / "saves" / "game_link.json");
  fs::create_symlink(root / "saves" / "game_1.json", root / "saves" / "game_inner_link.json");
  fs::create_directory_symlink(root / "saves", root / "saves_alias");

  struct Case {
    fs::path path;
    bool deleted;
    const char* why;
  };
  // The order matters: game_1.json is deleted near the end, because the case that leads back to it
  // and the link pointing at it need it to exist.
  const Case cases[] = {
      {root / "outside.json", false, "outside the folder"},
      {"outside.json", false, "outside, relative to the data folder"},
      {root / "saves2" / "game_4.json", false, "sibling folder sharing the prefix"},
      {"saves/../outside.json", false, "'..' leading out"},
      {"saves/../saves/game_1.json", false, "'..' is refused even when it leads back"},
      {"saves/game_link.json", false, "symbolic link pointing out"},
      {"saves/game_inner_link.json", false, "symbolic link pointing in"},
      {"saves/sub", false, "a directory"},
      {"saves/sub/game_3.json", false, "a sub-folder"},
      {"saves", false, "the folder itself"},
      {"saves/.", false, "the folder itself, spelled with a dot"},
      {"", false, "no path"},
      {"saves/game_1.json", true, "a file inside"},
      {"saves_alias/game_2.json", true, "a file inside, reached through a linked folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An empty path is kept empty instead of being resolved, so existed is false and the check
    // after the refusal is skipped.
    const fs::path full = c.path.empty() ? fs::path() : Files::Resolve(c.path);
    // Tests the link itself, so that a refused link is later checked for its own survival and not
    // for that of its target.
    const bool existed = !full.empty() && fs::exists(fs::symlink_status(full));
    // A new capture for each case starts with no entries, so the counts below belong to this one
    // call.
    LogCapture capture;
    EXPECT_EQ(Files::DeleteInFolder("saves", c.path), c.deleted);
    if (c.deleted) {
      EXPECT_TRUE(existed);
      EXPECT_FALSE(fs::exists(fs::symlink_status(full)));
      EXPECT_TRUE(capture.Entries().empty());
    } else {
      // Asserted, not just expected, because the next lines read entry 0.
      ASSERT_EQ(capture.Entries().size(), 1u);
      EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
      EXPECT_THAT(capture.Entries()[0].message, StartsWith("Refusing to delete"));
      if (existed) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(full))) << "the refused path was deleted";
      }
    }
  }
  EXPECT_TRUE(fs::exists(root / "outside.json"));
  EXPECT_TRUE(fs::exists(root / "saves2" / "game_4.json"));
  EXPECT_TRUE(fs::exists(root / "saves" / "sub" / "game_3.json"));

  LogCapture capture;
  EXPECT_TRUE(Files::DeleteInFolder("saves", "saves/game_missing.json"));
  // Even the folder may be missing: there is nothing to delete, so the call succeeds.
  EXPECT_TRUE(Files::DeleteInFolder(root / "no_such_folder", root / "no_such_folder" / "x.json"));
  EXPECT_TRUE(capture.Entries().empty()) << "a missing file is no error";
}

// A mapped file reads as the file's bytes, whether it could be mapped or had to be read (an
// empty file cannot be mapped), and stays valid when moved.
TEST(Files, MappedFilesReadAsTheirBytes) {
  TempDataDir data;
  std::string big(200000, '\0');
  // The bytes repeat every 251 positions, which does not divide a 4096-byte page, so a page read
  // from the wrong offset would differ.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  for (const std::string& text : {big, std::string("x"), std::string()}) {
    // The same file is rewritten on each pass. The mapping of the pass before has been destroyed
    // by then, so the file is not truncated under a live mapping.
    std::ofstream(data.path() / "file.bin", std::ios::binary) << text;
    auto file = MappedFile::Open(data.path() / "file.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->mapped(), !text.empty());
    MappedFile moved = std::move(*file);
    // The source of the move must read as empty, as the bytes now belong to the target.
    EXPECT_EQ(file->size(), 0u);
    ASSERT_EQ(moved.size(), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data()), moved.size()), text);
  }
  EXPECT_FALSE(MappedFile::Open(data.path() / "missing.bin"));
}

// A plain name is a single path part of 1 to 255 bytes that does not begin with a dot and holds no
// slash, backslash or zero byte. Two dots inside a name are fine, and so are spaces and UTF-8
// letters.
TEST(Files, PlainFileNames) {
  struct Case {
    // A string and not a char pointer, so that the case with an embedded zero keeps its full
    // length of 3.
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"game_abc_20240101120000.json", true},
      {"Cuba portrait 1.png", true},
      {"\xC3\xA9t\xC3\xA9.json", true},
      {"a..b", true},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
      {"", false},
      {".", false},
      {"..", false},
      {".hidden", false},
      {"../x", false},
      {"saves/x.json", false},
      {"/etc", false},
      {"a\\b", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Files::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(FileLock, SpellingsOfOneFileShareALockAndOtherFilesDoNot) {
  TempDataDir data;
  fs::create_directories(data.path() / "dir");
  fs::create_directory_symlink(data.path() / "dir", data.path() / "alias");
  const fs::path file = data.path() / "dir" / "highscore.json";  // need not exist

  // Holds one lock and lets a second thread try the other path. The result is true if that thread
  // got its lock while the first was still held.
  auto acquiredWhileHeld = [](const fs::path& held, const fs::path& other) {
    std::atomic<bool> acquired{false};
    // The optional lets the lock be released early: joining while it is still held would never end
    // when both paths share a lock.
    std::optional<FileLock> lock(std::in_place, held);
    std::thread t([&] {
      FileLock second(other);
      acquired = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bool during = acquired;
    lock.reset();
    t.join();
    EXPECT_TRUE(acquired);
    return during;
  };
  for (const fs::path& spelling : {fs::path("dir/highscore.json"), data.path() / "dir/./highscore.json",
                                   data.path() / "alias/highscore.json", fs::path("dir/../dir/highscore.json")}) {
    EXPECT_EQ(FileLock::KeyFor(spelling), FileLock::KeyFor(file)) << spelling;
    EXPECT_FALSE(acquiredWhileHeld(file, spelling)) << spelling;
  }
  // A neighbour in the same folder is not blocked, so the lock belongs to the file and not to its
  // directory.
  EXPECT_TRUE(acquiredWhileHeld(file, data.path() / "dir" / "preferences.json"));
}

// Without the lock both threads could read 7 and both write 8, losing one step; the final value of
// 80 shows that none was lost.
TEST(FileLock, KeepsReadModifyWriteOfOneFileWhole) {
  TempDataDir data;
  ASSERT_TRUE(Files::WriteTextAtomic("counter.txt", "0"));
  constexpr int kPerThread = 40;
  auto worker = [](fs::path spelling) {
    for (int i = 0; i < kPerThread; ++i) {
      // Held until the end of the loop body, so it covers the read and the write together.
      FileLock lock(spelling);
      // A failed read becomes a large negative number, which puts the final count far off instead
      // of hiding the failure.
      int value = std::stoi(Files::ReadText(spelling).value_or("-1000000"));
      Files::WriteTextAtomic(spelling, std::to_string(value + 1));
    }
  };
  std::thread a(worker, fs::path("counter.txt"));
  // A different spelling of the same file, so the test also needs both paths to lead to one lock.
  std::thread b(worker, data.path() / "./counter.txt");
  a.join();
  b.join();
  EXPECT_EQ(Files::ReadText("counter.txt"), std::to_string(2 * kPerThread));
}
