// The graft executable driving whole sessions headless.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
// A status of -1 means that the program could not be started or did not exit by itself, for
// example after a crash.
struct Outcome {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

// Runs graft with `args` from the folder `cwd` (the test's own when empty).
Outcome Graft(const std::string& args, const fs::path& scratch, const fs::path& cwd = {}) {
  // popen hands back only stdout, so stderr goes through a file. Each run in the same scratch
  // folder overwrites it.
  const fs::path errFile = scratch / "stderr.txt";
  // The shell splits this string and nothing is quoted, so paths and arguments must not contain
  // spaces or shell characters.
  const std::string command = (cwd.empty() ? std::string() : "cd " + cwd.string() + " && ") +
                              std::string(GRAFT_BINARY) + " " + args + " 2>" + errFile.string();
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  // pclose gives a wait status, not the exit code. A process ended by a signal becomes -1, so it
  // cannot pass for one of the exit codes the tests expect.
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  FILE* err = std::fopen(errFile.c_str(), "r");
  if (err) {
    while (std::fgets(buffer.data(), buffer.size(), err)) run.err += buffer.data();
    std::fclose(err);
  }
  return run;
}

// Each test gets a fresh folder that serves both as the program's data folder and as scratch
// space, so no save leaks from one test into another.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "graft-runner-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so `pattern` must be a mutable string
    // and is copied to dir_ only afterwards.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  Outcome Play(const std::string& args) { return Graft("--headless --data-dir " + dir_.string() + " " + args, dir_); }
  std::size_t Saves() const {
    std::size_t n = 0;
    // rfind from position 0 asks whether the name starts with "game_", and the bool adds 0 or 1.
    // The iterator throws when the folder is missing, so call this only after a run that has
    // saved.
    for (const auto& e : fs::directory_iterator(dir_ / "saves")) n += e.path().filename().string().rfind("game_", 0) == 0;
    return n;
  }
  fs::path dir_;
};
}  // namespace

TEST_F(RunnerTest, ANewGameRunsTwoYearsSavesAndTheResumeGoesOn) {
  // Play starts on 1960-01-01, so 24 months end on 1962-01-01.
  const Outcome first = Play("--new-game --homeland CUBA --speed Fastestest --months 24 --summary");
  ASSERT_EQ(first.status, 0) << first.err;
  // The whole of stdout must be JSON; a stray log line there would make the parse throw and fail
  // the test.
  const auto a = nlohmann::json::parse(first.out);
  EXPECT_EQ(a["date"], "1962-01-01");
  // The final save, and one more for each world event shown and answered on the way.
  EXPECT_GE(a["saveFiles"].get<int>(), 1);
  EXPECT_GT(a["money"].get<long long>(), 250000);  // the corrupted homeland pays every month
  for (const char* key : {"corruptedPercent", "countries", "sessionId", "seed"}) EXPECT_TRUE(a.contains(key)) << key;
  EXPECT_EQ(Saves(), a["saveFiles"].get<std::size_t>());

  // A second process, so whatever it knows of the first game has come from the data folder. Twelve
  // months more lead to 1963-01-01, and the session id and seed must be unchanged.
  const Outcome second = Play("--resume --months 12 --summary");
  ASSERT_EQ(second.status, 0) << second.err;
  const auto b = nlohmann::json::parse(second.out);
  EXPECT_EQ(b["date"], "1963-01-01");
  EXPECT_EQ(b["sessionId"], a["sessionId"]);
  EXPECT_EQ(b["seed"], a["seed"]);
}

TEST_F(RunnerTest, AGivenSessionIdMakesTheRunReproducible) {
  // A single launch: it shows that the id is taken over and that one month is played. That equal
  // ids give equal worlds is checked by the next test.
  const Outcome run = Play("--new-game --mode NGPlus --session-id 20240101120000000_abc123 --months 1 --summary");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto s = nlohmann::json::parse(run.out);
  EXPECT_EQ(s["sessionId"], "20240101120000000_abc123");
  EXPECT_EQ(s["date"], "1960-02-01");
  EXPECT_TRUE(fs::exists(dir_ / "saves"));
}

// The start populations and election periods are drawn before any session seeds the
// generator: each launch draws its own, and a given session id draws the same again.
TEST_F(RunnerTest, EachLaunchDrawsItsOwnWorldAndAGivenSessionIdTheSameAgain) {
  // Old saves are removed first, so the map holds only what this launch drew. With 0 months no
  // time passes that could change the starting values.
  auto world = [&](const std::string& id) {
    fs::remove_all(dir_ / "saves");
    const Outcome run =
        Play("--new-game --homeland CUBA --months 0" + (id.empty() ? std::string() : " --session-id " + id));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a map.
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::pair<int, int>> drawn;
    for (const auto& e : fs::directory_iterator(dir_ / "saves")) {
      const auto save = nlohmann::json::parse(std::ifstream(e.path()));
      for (const auto& c : save["countryDataList"])
        drawn[c["formatName"]] = {c["populationThousands"].get<int>(), c["monthsBetweenElection"].get<int>()};
    }
    // Two empty maps would be equal, and the comparison of equal ids would then prove nothing.
    EXPECT_FALSE(drawn.empty());
    return drawn;
  };
  const auto a = world("20240101120000000_aaaaaa");
  EXPECT_EQ(world("20240101120000000_aaaaaa"), a);
  EXPECT_NE(world("20240101120000000_bbbbbb"), a);
  EXPECT_NE(world(""), world(""));
}

TEST_F(RunnerTest, BadValuesExitWithStatusTwoAndOneLine) {
  // Play puts --headless and a valid --data-dir before each entry, so a failure comes from the
  // entry itself.
  const char* bad[] = {
      "--new-game --homeland cuba",
      "--new-game --homeland ../etc",
      "--new-game --homeland NOWHERE",
      "--new-game --mode Hard",
      "--new-game --session-id ../../x",
      "--new-game --speed Ludicrous",
      "--new-game --months -1",
      "--new-game --months twelve",
      "--new-game --resume",
      "--resume --homeland CUBA",
      "--scenario NoSuchScenario",
      "--scenario ../countrydata/cuba",
      "--load /nonexistent/game_x.json",
      "--months 3",
      // A value is never the next option: the run would take "--new-game" for a folder.
      "--data-dir --new-game",
      "--new-game --homeland --months 3",
      "--load --resume",
      "--new-game --months --summary",
      // Nothing would end it: no session and no frame count.
      "",
      "--load /dev/zero",
      "--load .",
  };
  for (const char* args : bad) {
    const Outcome run = Play(args);
    EXPECT_EQ(run.status, 2) << args << "\n" << run.err;
    // One line of its own; the game's log lines may come before it.
    std::size_t lines = 0;
    // The first search finds the message wherever it begins; later ones require a line break
    // before it. "graft: a" followed by a line "graft: b" counts 2, while "graft: " inside the
    // text of the first message is not counted again.
    for (std::size_t at = run.err.find("graft: "); at != std::string::npos; at = run.err.find("\ngraft: ", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << args << "\n" << run.err;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

TEST_F(RunnerTest, ALoadNamesAFileAndOnlyARegularOne) {
  const fs::path golden = fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "golden_save.json";
  // The same relative name in the working folder and in the data folder: the working
  // folder's is the one checked, so it must be the one played.
  fs::create_directories(dir_ / "work");
  fs::copy_file(golden, dir_ / "work" / "mine.json");
  // The copy in the data folder differs only in its session id, so the id in the summary tells
  // which file was played.
  auto other = nlohmann::json::parse(std::ifstream(golden));
  other["sessionId"] = "20240101120000000_bbbbbb";
  std::ofstream(dir_ / "mine.json") << other.dump();
  // Calls Graft directly because Play cannot set the working folder.
  const Outcome run = Graft("--headless --data-dir " + dir_.string() + " --load mine.json --months 0 --summary", dir_,
                            dir_ / "work");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["sessionId"], "20240101120000000_aaaaaa");

  // A save whose country list is empty, or whose homeland is no country, is refused.
  for (const char* homeland : {"", "ATLANTIS", "../../x"}) {
    // Read afresh in each round, so a save has only one thing wrong with it. An entry with text
    // replaces the homeland; one without text empties the country list instead.
    auto save = nlohmann::json::parse(std::ifstream(golden));
    if (*homeland)
      save["hqData"]["homelandFormatName"] = homeland;
    else
      save["countryDataList"] = nlohmann::json::array();
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir_ / "bad.json") << save.dump();
    const Outcome bad = Play("--load " + (dir_ / "bad.json").string() + " --months 0 --summary");
    EXPECT_EQ(bad.status, 2) << homeland << "\n" << bad.err;
    EXPECT_NE(bad.err.find("not a playable save"), std::string::npos) << homeland << "\n" << bad.err;
    EXPECT_TRUE(bad.out.empty()) << homeland;
  }

  ::mkfifo((dir_ / "fifo").c_str(), 0600);
  // These paths can be opened but are no saves: /dev/zero never ends, and opening a fifo for
  // reading waits for a writer. Without a check of the file type the run could hang instead of
  // failing.
  for (const std::string& path : std::vector<std::string>{"/dev/zero", dir_.string(), (dir_ / "fifo").string()}) {
    const Outcome bad = Play("--load " + path);
    EXPECT_EQ(bad.status, 2) << path;
    EXPECT_NE(bad.err.find("not a regular file"), std::string::npos) << path << "\n" << bad.err;
  }
}

// The data folder is checked before anything runs: a session that cannot save would play
// on and lose the run.
TEST_F(RunnerTest, AnUnusableDataFolderStopsTheRunWithStatusOne) {
  std::ofstream(dir_ / "plain") << "x";
  // Here the data folder itself is fine, but a plain file stands where the saves folder has to go.
  fs::create_directories(dir_ / "savesfile");
  std::ofstream(dir_ / "savesfile" / "saves") << "x";
  struct Row {
    std::string folder;
    bool needsUnprivileged;  // permissions do not stop root
  };
  fs::create_directories(dir_ / "readonly");
  // Read and execute let the folder be entered and listed, but nothing can be created in it.
  fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directories(dir_ / "closed");
  fs::permissions(dir_ / "closed", fs::perms::none);
  const Row rows[] = {{(dir_ / "plain").string(), false},
                      {"/dev/null", false},
                      {(dir_ / "plain" / "below").string(), false},
                      {(dir_ / "savesfile").string(), false},
                      {(dir_ / "readonly").string(), true},
                      {(dir_ / "closed").string(), true}};
  for (const auto& row : rows) {
    if (row.needsUnprivileged && ::geteuid() == 0) continue;
    // Once with a game and once with frames only, since the check must not depend on a session
    // being started.
    for (const char* args : {"--new-game --months 1 --summary", "--frames 1"}) {
      // stderr still goes to dir_, because the folder under test may not accept a file.
      const Outcome run = Graft("--headless --data-dir " + row.folder + " " + args, dir_);
      EXPECT_EQ(run.status, 1) << row.folder << " " << args << "\n" << run.err;
      EXPECT_NE(run.err.find("graft: the "), std::string::npos) << row.folder << "\n" << run.err;
      EXPECT_TRUE(run.out.empty()) << row.folder;
    }
  }
  // The rights are given back so that TearDown can open and remove the folders.
  fs::permissions(dir_ / "readonly", fs::perms::owner_all);
  fs::permissions(dir_ / "closed", fs::perms::owner_all);
}

TEST_F(RunnerTest, TheStartRemovesTheTemporariesOfInterruptedWrites) {
  fs::create_directories(dir_ / "saves");
  const fs::path leftovers[] = {dir_ / ".preferences.json.tmp-k1ll3d", dir_ / "saves" / ".game_x.json.tmp-k1ll3d"};
  for (const auto& path : leftovers) {
    std::ofstream(path) << "half a file";
    // Set after the stream is closed, as the write would renew the time. An hour of age makes the
    // files look left behind and not still being written.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // No session is started, so the removal has to come from the start of the program itself.
  const Outcome run = Play("--frames 1");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(RunnerTest, ResumeWithoutASaveFails) {
  const Outcome run = Play("--resume --months 1 --summary");
  // Status 1 and not 2: the arguments are valid, but the data folder holds nothing to resume.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no playable save to resume"), std::string::npos) << run.err;
}
