#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/records/GameState.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/FrameLoop.h"
#include "presentation/AudioService.h"
#include "presentation/MessageLinks.h"
#include "presentation/Music.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The length comes from the sample count: 2 s at a frequency of 100 need 200 zero samples. The low
// frequency keeps even the 30 s clips small.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 2) {
  const int frequency = 100;
  return std::make_shared<AudioClip>(name, 1, frequency,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(seconds * frequency), 0));
}

// Theme clips that the test hands out when it says so (all at once by default).
struct HeldMusic {
  // The main clips are listed out of order to show that they get sorted. Game clips last 2 s so
  // that rotation comes quickly, while chaos clips last 30 s so that they do not end in the middle
  // of a fade being measured.
  std::map<std::string, AudioService::ClipList> clips{
      {"music_main", {Clip("main_b"), Clip("main_a")}},
      {"music_game", {Clip("game_one"), Clip("game_two"), Clip("game_boss_memo"), Clip("game_late_iron_grip"),
                      Clip("game_late_puppet_strings"), Clip("game_late_velvet_coup")}},
      {"music_chaos", {Clip("chaos_a", 30), Clip("chaos_b", 30)}},
  };
  // A label in this set keeps its request waiting; removing it lets the load finish on a later
  // frame. Labels not in it load within the call.
  std::set<std::string> held;
  AudioService::MusicClipLoader Loader() {
    return [this](std::string label) -> engine::Task<std::optional<AudioService::ClipList>> {
      // Only pointers go into the lambda: GCC 12 miscompiles a coroutine's lambda that
      // captures a string by value.
      const std::set<std::string>* waitingOn = &held;
      const std::string* name = &label;
      if (held.count(label)) co_await engine::WaitUntil([waitingOn, name] { return waitingOn->count(*name) == 0; });
      auto found = clips.find(label);
      // An unknown label gives no list at all, which is different from a theme with an empty list.
      if (found == clips.end()) co_return std::nullopt;
      co_return found->second;
    };
  }
};

class MusicTest : public PresentationFixture {
 protected:
  void SetUp() override {
    // The loader has to be in place before the first frame below, since the main theme asks for
    // its clips there.
    AudioService::SetMusicClipLoader(music_.Loader());
    PresentationFixture::SetUp();
    engine::FrameLoop::RunFrame(1.0 / 60);  // the component's first frame plays the main theme
  }
  void TearDown() override {
    MessageLinks::SetLivePoliceCountSource(nullptr);
    PresentationFixture::TearDown();
    // The loader points into music_, so it is taken out while that member still exists, and only
    // after the base fixture has shut down.
    AudioService::SetMusicClipLoader(nullptr);
  }
  static Music& M() { return *AudioService::GetMusic(); }
  static AudioSource* Source(const std::string& theme) { return M().SourceOf(theme); }
  // Gives "" when the source or its clip is missing, so a comparison fails cleanly instead of
  // following a null pointer.
  static std::string ClipOf(const std::string& theme) {
    auto* s = Source(theme);
    return s && s->clip ? s->clip->name() : "";
  }
  static void Seconds(double real) {
    for (double t = 0; t < real - 1e-9; t += 1.0 / 60) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  HeldMusic music_;
};

TEST_F(MusicTest, TheMainThemeLoopsItsFirstClipFromTheFirstFrame) {
  EXPECT_EQ(M().data->selectedTheme, "music_main");
  EXPECT_EQ(ClipOf("music_main"), "main_a");  // sorted by name
  EXPECT_TRUE(Source("music_main")->loop);
  // Twice the length of the 2 s clip, so a theme that did not loop would have ended and moved on
  // to main_b. It is also long enough for the opening fade to finish.
  Seconds(4);
  EXPECT_NEAR(Source("music_main")->volume, 1.0f, 1e-5f);
  EXPECT_TRUE(Source("music_main")->isPlaying());  // looping, never rotated
  EXPECT_EQ(ClipOf("music_main"), "main_a");
}

TEST_F(MusicTest, ThemeKeysAreLowerCasedAndBadOnesLoggedWithTheKnownKeys) {
  {
    LogCapture log;
    AudioService::PlayTheme("  ");
    EXPECT_TRUE(log.Count(LogLevel::Warning, "[Music] PlayTheme aborted: selectedTheme is empty."));
    AudioService::PlayTheme("Music_Jazz");
    EXPECT_TRUE(log.Count(LogLevel::Error,
                             "[Music] Theme 'music_jazz' not found. Known keys: music_main, music_game, music_chaos"));
  }
  // Neither the blank key nor the unknown one may disturb the theme that is already playing.
  EXPECT_EQ(M().data->selectedTheme, "music_main");
  AudioService::PlayTheme("MUSIC_GAME");
  EXPECT_EQ(M().data->selectedTheme, "music_game");
  EXPECT_TRUE(Source("music_game")->isPlaying());
}

TEST_F(MusicTest, ReRequestingThePlayingThemeOnlyRefadesAndSwitchingCrossFades) {
  AudioService::PlayTheme("music_game", 1.0f);
  // Just past the 1 s fade, yet short of the clip's 2 s end, so the same track is still running
  // when the theme is requested again.
  Seconds(1.1);
  const std::string track = ClipOf("music_game");
  const float position = Source("music_game")->time();
  EXPECT_NEAR(Source("music_game")->volume, 1.0f, 1e-5f);
  EXPECT_NEAR(Source("music_main")->volume, 0.0f, 1e-5f);
  EXPECT_TRUE(Source("music_main")->isPlaying());  // faded, not stopped

  AudioService::PlayTheme("music_game", 1.0f);
  EXPECT_EQ(ClipOf("music_game"), track);
  // No frame has run since the position was read, so a restart would show as a time near 0 instead
  // of about 1.1 s.
  EXPECT_GE(Source("music_game")->time(), position);  // not restarted
}

TEST_F(MusicTest, RotationSkipsTheBossAndLateTracksBelowHalfAndLoopingTracksMayRepeat) {
  AudioService::ClipList clips;
  for (auto& c : music_.clips["music_game"]) clips.push_back(c);
  auto rotation = AudioService::GetThemeRotationClips("music_game", clips);
  std::vector<std::string> names;
  for (auto& c : rotation) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"game_one", "game_two"}));  // no country corrupted

  // A looping track may come twice in a row; the others never do.
  engine::Random::InitState(7);
  AudioService::ClipList list{Clip("a"), Clip("b_LOOPING"), Clip("c")};
  std::string previous;
  int loopingRepeats = 0;
  for (int i = 0; i < 300; ++i) {
    std::string name = AudioService::GetNextMusicClip("test_theme", list)->name();
    // Two equal names in a row are allowed only for the looping track. The marker is matched
    // without regard to case, as "b_LOOPING" here and "x_Looping_y" below show.
    if (name == previous) {
      EXPECT_EQ(name, "b_LOOPING");
      ++loopingRepeats;
    }
    previous = name;
  }
  EXPECT_GT(loopingRepeats, 20);
  EXPECT_TRUE(AudioService::IsLoopingTrack(Clip("x_Looping_y").get()));
  EXPECT_FALSE(AudioService::IsLoopingTrack(nullptr));
}

TEST_F(MusicTest, AFinishedTrackRotatesToTheNextWithAFadeIn) {
  AudioService::PlayTheme("music_game", 0.0f);
  const std::string first = ClipOf("music_game");
  Seconds(2.2);  // the 2 s clip ended; the next frame started the next one
  EXPECT_TRUE(Source("music_game")->isPlaying());
  // The rotation holds only game_one and game_two at this point and neither may repeat, so the
  // next track must be the other one.
  EXPECT_NE(ClipOf("music_game"), first);
}

TEST_F(MusicTest, OverridesNestAndRestoreTheThemeFromBeforeTheFirst) {
  MessageLinks::SetLivePoliceCountSource([] { return 10; });  // chaos stays on days 10 and 20
  AudioService::PlayTheme("music_chaos", 0.0f);
  AudioService::PlayBossMessageMusic();
  AudioSource* over = M().trackOverrideSource.get();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->clip->name(), "game_boss_memo");
  EXPECT_TRUE(over->loop);
  // Covers the cross-fade: the override rises to full volume while the theme beneath it sinks to
  // silence.
  Seconds(4.1);
  EXPECT_NEAR(over->volume, 1.0f, 1e-5f);
  EXPECT_NEAR(Source("music_chaos")->volume, 0.0f, 1e-5f);

  // The same source takes the new clip. The theme to return to was remembered at the first
  // override and must not be overwritten by this one.
  M().PlayTrackOverride("music_game", "game_two");  // a second override replaces the track
  EXPECT_EQ(over->clip->name(), "game_two");
  AudioService::PlayTheme("music_game", 0.0f);  // selected under the override: plays beneath it
  Seconds(0.1);
  EXPECT_TRUE(Source("music_game")->isPlaying());

  AudioService::StopBossMessageMusic();
  // One stop ends both overrides, and it returns to the theme from before the first, even though
  // music_game was selected in the meantime.
  EXPECT_EQ(M().data->selectedTheme, "music_chaos");
  Seconds(4.1);
  EXPECT_NEAR(Source("music_chaos")->volume, 1.0f, 1e-5f);
  EXPECT_FALSE(over->isPlaying());

  {
    LogCapture log;
    M().PlayTrackOverride("music_game", "no_such_track");  // a missing track ends the override at once
    EXPECT_TRUE(log.Count(LogLevel::Warning,
                             "[AudioService] Music track 'no_such_track' not found under label 'music_game'."));
  }
  EXPECT_FALSE(M().isTrackOverrideActive);
  EXPECT_EQ(M().data->selectedTheme, "music_chaos");
}

TEST_F(MusicTest, DucksAndTheVolumeSetting) {
  // Lets the opening fade finish, so that the volumes below are set by the ducks alone.
  Seconds(4.1);
  ASSERT_NEAR(Source("music_main")->volume, 1.0f, 1e-5f);
  engineObject().Pause();
  // The duck still ramps while the game is paused, so it runs on real time.
  Seconds(0.36);
  EXPECT_NEAR(Source("music_main")->volume, 0.55f, 1e-5f);
  AudioService::SetMusicDuckedForFocusedSfx(true);  // the focused duck wins
  Seconds(0.36);
  // The focused duck replaces the pause duck. Multiplied together they would give 0.55 * 0.2 =
  // 0.11.
  EXPECT_NEAR(Source("music_main")->volume, 0.2f, 1e-5f);
  AudioService::SetMusicDuckedForFocusedSfx(false);
  engineObject().Unpause();
  Seconds(0.36);
  EXPECT_NEAR(Source("music_main")->volume, 1.0f, 1e-5f);
  AudioService::SetMusicVolume(0);  // at once, no fade
  EXPECT_EQ(Source("music_main")->volume, 0.0f);
}

TEST_F(MusicTest, ChaosGivesWayOnDaysTenAndTwentyBelowThePoliceThreshold) {
  int choppers = 5;
  // Captured by reference, so changing the variable in the loop changes what the source reports.
  MessageLinks::SetLivePoliceCountSource([&] { return choppers; });
  AudioService::PlayTheme("music_chaos", 0.0f);
  struct Case {
    int day, choppers;
    const char* theme;
  };
  // Day 10 with 5 choppers is not below the threshold, and day 11 with 4 is not a day that is
  // checked; only day 20 with 4 meets both conditions. That row must come last, because it
  // switches away from chaos.
  for (const Case& c : {Case{10, 5, "music_chaos"}, Case{11, 4, "music_chaos"}, Case{20, 4, "music_game"}}) {
    SCOPED_TRACE(c.day);
    choppers = c.choppers;
    M().DayChange({c.day, 3, 1962});
    EXPECT_EQ(M().data->selectedTheme, c.theme);
  }
}

TEST_F(MusicTest, StopAllStaysSilentUntilAThemeIsSelectedAgain) {
  AudioService::PlayTheme("music_game", 0.0f);
  AudioService::StopMusic();
  Seconds(3);  // the rotation would have started the next track here
  for (auto& [key, source] : M().tracks) {
    EXPECT_FALSE(source->isPlaying()) << key;
    EXPECT_EQ(source->volume, 0.0f) << key;
  }
  EXPECT_EQ(M().data->selectedTheme, "music_game");  // kept for the save
  AudioService::PlayTheme("music_main", 0.0f);
  Seconds(0.1);
  EXPECT_TRUE(Source("music_main")->isPlaying());
}

TEST_F(MusicTest, OutOfOrderLoadsLeaveTheLatestRequestPlaying) {
  // music_game is requested first but finishes loading last, after music_chaos is already playing.
  music_.held = {"music_game"};
  AudioService::PlayTheme("music_game", 0.0f);  // waits for its clips
  AudioService::PlayTheme("music_chaos", 0.0f);
  Seconds(0.1);
  music_.held.clear();
  Seconds(0.1);
  EXPECT_EQ(M().data->selectedTheme, "music_chaos");
  EXPECT_NEAR(Source("music_chaos")->volume, 1.0f, 1e-5f);
  EXPECT_EQ(Source("music_game")->volume, 0.0f);  // played, but its fade-in was superseded
}

TEST_F(MusicTest, SavedThemesAreMatchedAgainstTheKeysBeforeTheyAreAdopted) {
  struct Case {
    std::optional<std::string> saved;  // none: no record at all
    std::string theme;
    bool warned;
  };
  // A missing record and an empty name fall back quietly, and capitals are accepted; only an
  // unknown name is logged. The last row starts with music_chaos live from the row before, so it
  // shows that the fallback is really assigned and not just left over.
  const Case cases[] = {{std::nullopt, "music_main", false},
                        {"", "music_main", false},
                        {"MUSIC_CHAOS", "music_chaos", false},
                        {"../../etc/passwd", "music_main", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved.value_or("<none>"));
    GameState state;
    if (c.saved) {
      state.musicData = std::make_shared<MusicData>();
      state.musicData->selectedTheme = *c.saved;
    }
    // Created anew for each row, so a warning is counted only against the row that caused it.
    LogCapture log;
    M().ResumeWithState(state);
    EXPECT_EQ(M().data->selectedTheme, c.theme);
    // Even a state that came without a record must have one after resuming, so that later theme
    // changes end up in the save.
    ASSERT_NE(state.musicData, nullptr);
    EXPECT_EQ(state.musicData.get(), M().data.get());  // the saved record is the live one
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Music] Saved theme") > 0, c.warned);
  }
}

TEST(MusicAssets, TheBuiltInThemesHoldTheNamedTracks) {
  engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  std::set<std::string> game;
  for (const auto& entry : engine::Assets::ListByPrefix("music/music_game/"))
    game.insert(std::filesystem::path(entry.key).stem().string());
  EXPECT_TRUE(game.count(AudioService::BossMessageMusicTrack));
  // Counts the tracks left after the boss track and the late ones are taken out. With at least two
  // of them, the rotation can move on without playing the same track twice in a row.
  int ordinary = 0;
  for (const auto& name : game) {
    if (name == AudioService::BossMessageMusicTrack) continue;
    if (AudioService::IsLateGameTrack(name))
      continue;
    ++ordinary;
  }
  for (auto late : AudioService::LateGameMusicTracks) EXPECT_TRUE(game.count(std::string(late))) << late;
  EXPECT_GE(ordinary, 2);  // the rotation below half corrupted is never empty
  EXPECT_FALSE(engine::Assets::ListByPrefix("music/music_main/").empty());
  EXPECT_GE(engine::Assets::ListByPrefix("music/music_chaos/").size(), 2u);
}

}  // namespace
