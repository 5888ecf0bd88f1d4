/*
 * Checks sound playback by calling AudioService and reading the results back from the engine: the
 * list of played sounds, the source objects under "SFX" in the scene, and the captured log. That
 * list and the two volume settings are shared static state, so a test sets the volume it depends
 * on and clears the list before it counts entries. Time moves only when a test runs frames, which
 * lets it look just before and just after a sound should end. Sources that may be destroyed during
 * a test are held through handles, which turn false once the object is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/FrameLoop.h"
#include "presentation/AudioService.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::Audio;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class AudioServiceTest : public PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    // Sounds started while the base fixture builds its scene must not count, because tests index
    // played()[0] or compare the whole list.
    Audio::ClearPlayed();
  }
  static std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (auto& p : Audio::played()) out.push_back(p.clip);
    return out;
  }
  // Looks the object up by path on each call, so the same helper proves that a sound exists and,
  // after its removal, that it is gone.
  static engine::GameObject* SfxChild(const std::string& name) { return engine::Scene::Find("SFX/" + name); }
};

TEST_F(AudioServiceTest, OneShotsFindKeysInAnyCaseAndClampBeforeTheSoundVolume) {
  struct Case {
    float volume, soundVolume, gain;
  };
  // The first case shows the order: 2.0 is clamped to 1 and then multiplied by 0.5, giving 0.5.
  // Clamping after the product would give 2.0 × 0.5 = 1.0. The last case needs no clamp: 0.6 × 0.5
  // = 0.3.
  const Case cases[] = {{2.0f, 0.5f, 0.5f}, {-1.0f, 1.0f, 0.0f}, {0.4f, 1.0f, 0.4f}, {0.6f, 0.5f, 0.3f}};
  for (const auto& c : cases) {
    AudioService::SetSoundVolume(c.soundVolume);
    Audio::ClearPlayed();
    auto length = AudioService::PlaySFXAsync("Building", c.volume);
    ASSERT_TRUE(length.IsDone());  // once loaded, a sound starts in the frame of its request
    // The task's result is the clip's length in seconds, so a caller can wait for the sound to
    // finish.
    EXPECT_NEAR(length.Result(), AudioService::FindClip("building")->length(), 1e-6f);
    ASSERT_EQ(Audio::played().size(), 1u);
    EXPECT_EQ(Audio::played()[0].clip, "building");
    EXPECT_TRUE(Audio::played()[0].oneShot);
    EXPECT_FLOAT_EQ(Audio::played()[0].gain, c.gain) << c.volume << " at " << c.soundVolume;
  }
  // Every named sound of the game is in the table.
  for (const char* key : {"building", "fail", "cha_ching", "gameover_fail", "success", "region_fanfare",
                          "region_loss", "notification_paper", "notification_intel", "door_shut", "event_trumpet",
                          "super_worldleader", "machinegun", "gameover_win", "worldpolicesearching",
                          "worldleader_suspects"})
    EXPECT_NE(AudioService::FindClip(key), nullptr) << key;

  LogCapture log;
  Audio::ClearPlayed();
  // An unknown key still gives a finished task, with length 0, so a caller that waits for the
  // length does not hang. The warning quotes the key as the caller wrote it.
  auto missing = AudioService::PlaySFXAsync("No_Such_Sound");
  ASSERT_TRUE(missing.IsDone());
  EXPECT_EQ(missing.Result(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[AudioService] SFX 'No_Such_Sound' not found"), 1u);
  EXPECT_TRUE(Audio::played().empty());
}

TEST_F(AudioServiceTest, VolumeSettingsAreClamped) {
  AudioService::SetSoundVolume(1.5f);
  AudioService::SetMusicVolume(-1.0f);
  EXPECT_EQ(AudioService::GetSoundVolume(), 1.0f);
  EXPECT_EQ(AudioService::GetMusicVolume(), 0.0f);
}

TEST_F(AudioServiceTest, PositionalSoundsLiveUnderSfxUntilTheirClipEnds) {
  AudioService::SetSoundVolume(0.5f);
  // The volume of 3 is clamped to 1 before the sound setting of 0.5 applies, so the source ends up
  // at 0.5.
  AudioService::PlaySFXAt("MachineGun", glm::vec3(3, 0, 4), 3.0f);
  engine::GameObject* shot = SfxChild("SFX_MachineGun");  // named with the key as written
  ASSERT_NE(shot, nullptr);
  auto* source = shot->GetComponent<AudioSource>();
  EXPECT_EQ(shot->transform().position(), glm::vec3(3, 0, 4));
  EXPECT_EQ(source->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  const float life = AudioService::FindClip("machinegun")->length() + AudioService::DestroyMarginSeconds;
  // The cast rounds down to whole frames at 60 per second. With a life of 2.5 s, for example, the
  // object must still exist after 148 frames and be gone after 152.
  engine::FrameLoop::RunFrames(static_cast<int>(life * 60) - 2);
  EXPECT_NE(SfxChild("SFX_MachineGun"), nullptr);
  engine::FrameLoop::RunFrames(4);
  EXPECT_EQ(SfxChild("SFX_MachineGun"), nullptr);
}

TEST_F(AudioServiceTest, ControlledSoundsReplaceTheirKeyAndFollowTheSoundVolume) {
  AudioService::PlayControlledSFX("GameOver_Win", 0.8f);
  // A handle is needed here because the second request destroys this source while the test still
  // asks about it.
  engine::Handle<AudioSource> first = SfxChild("ControlledSFX_gameover_win")->GetComponent<AudioSource>();
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->volume, 0.8f);
  AudioService::PlayControlledSFX("gameover_win", 1.0f);
  // The old sound falls silent at once, although its object lives on until the frame ends.
  EXPECT_FALSE(first->isPlaying());
  engine::FrameLoop::RunFrames(1);
  EXPECT_FALSE(first);  // destroyed at the end of the frame
  // Looked up again only after the frame, when the old object of the same name is gone and the
  // path can only mean the replacement.
  auto controlled = SfxChild("ControlledSFX_gameover_win")->GetComponent<AudioSource>();
  EXPECT_TRUE(controlled->isPlaying());

  // Missing clip: the old sound is still cut off.
  LogCapture log;
  AudioService::PlayControlledSFX("Nope", 1);
  AudioService::PlayControlledSFX("GAMEOVER_WIN", 1);
  // Controlled sounds report the lower-case key, unlike PlaySFXAsync, which keeps the caller's
  // spelling.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[AudioService] Controlled SFX 'nope' not found"), 1u);

  AudioService::SetSoundVolume(0);
  Audio::ClearPlayed();
  AudioService::PlayControlledSFX("gameover_win", 1.0f);
  // A sound setting of 0 does not skip the request: it is still recorded, with gain 0.
  ASSERT_EQ(Audio::played().size(), 1u);
  EXPECT_EQ(Audio::played()[0].gain, 0.0f);  // nothing heard with the setting at 0

  AudioService::StopAllControlledSFX();
  engine::FrameLoop::RunFrames(1);
  EXPECT_EQ(SfxChild("ControlledSFX_gameover_win"), nullptr);
  AudioService::StopControlledSFX("gameover_win");  // nothing left: no effect
}

TEST_F(AudioServiceTest, TheSearchLoopPausesWithTheGameAndStartsWhenALoadedSearchResumes) {
  engineObject().Pause();  // a search restored by a load, under the paused menu
  auto task = AudioService::PlayWorldPoliceSearchingLoop(glm::vec3(1, 0, 1));
  ASSERT_TRUE(task.IsDone());
  engine::Handle<AudioSource> siren = task.Result();
  ASSERT_TRUE(siren);
  EXPECT_EQ(siren->gameObject()->name(), "WorldPoliceSearchingAudio");
  EXPECT_TRUE(siren->loop);
  // The source already exists while the game is paused but waits; the Unpause below is what starts
  // it.
  EXPECT_FALSE(siren->isPlaying());
  engineObject().Unpause();
  EXPECT_TRUE(siren->isPlaying());

  engine::FrameLoop::RunFrames(10);
  engineObject().Pause();
  engineObject().Pause();  // the engine reports only changes
  EXPECT_TRUE(siren->isPaused());
  // One Unpause is enough after two Pause calls, so pauses are not counted.
  engineObject().Unpause();
  EXPECT_TRUE(siren->isPlaying());

  // A loop started while the game runs plays at once, at the sound volume.
  AudioService::SetSoundVolume(0.25f);
  engine::Handle<AudioSource> second = AudioService::PlayWorldPoliceSearchingLoop(glm::vec3(0)).Result();
  EXPECT_TRUE(second->isPlaying());
  EXPECT_FLOAT_EQ(second->volume, 0.25f);

  AudioService::StopAndDestroy(siren.get());
  engine::FrameLoop::RunFrames(1);
  EXPECT_FALSE(siren);
  engineObject().Pause();
  engineObject().Unpause();  // a destroyed source is skipped
  EXPECT_TRUE(second->isPlaying());
  // There is nothing to compare here: the call only has to return when given null.
  AudioService::StopAndDestroy(nullptr);
}

TEST_F(AudioServiceTest, RandomPicksNeverRepeatTheLastOne) {
  // A fixed seed gives the same picks on each run, so the check on variety below cannot fail by
  // chance.
  engine::Random::InitState(1962);
  for (int i = 0; i < 30; ++i) AudioService::PlayPolicePaidOff();
  for (int i = 0; i < 10; ++i) AudioService::PlayCorruptedCountry();
  std::vector<std::string> police, corrupted;
  // The list keeps the order of playing, so after the split by prefix, neighbours in each vector
  // are successive picks of the same kind.
  for (auto& p : Audio::played()) {
    if (p.clip.starts_with("police_paid_off_")) police.push_back(p.clip);
    if (p.clip.starts_with("corrupted_country_")) {
      corrupted.push_back(p.clip);
      EXPECT_FLOAT_EQ(p.gain, 0.6f);
    }
  }
  ASSERT_EQ(police.size(), 30u);
  for (std::size_t i = 1; i < police.size(); ++i) EXPECT_NE(police[i], police[i - 1]) << i;
  // At least three different clips must turn up, which rules out a picker that avoids repeats by
  // swapping between two.
  EXPECT_GT(std::set<std::string>(police.begin(), police.end()).size(), 2u);
  ASSERT_EQ(corrupted.size(), 10u);
  for (std::size_t i = 1; i < corrupted.size(); ++i) EXPECT_NE(corrupted[i], corrupted[i - 1]) << i;
}

TEST_F(AudioServiceTest, WelcomeSequenceWaitsTheFanfareOnGameTime) {
  auto sequence = AudioService::PlayWelcomeStartSequence(8);
  ASSERT_EQ(PlayedClips(), std::vector<std::string>{"region_fanfare"});
  EXPECT_FLOAT_EQ(Audio::played()[0].gain, 0.7f);
  const float length = AudioService::FindClip("region_fanfare")->length();
  engineObject().Pause();
  // Runs half a second longer than the fanfare lasts, so a wait on real time would be over by now.
  engine::FrameLoop::RunFrames(static_cast<int>(length * 60) + 30);
  EXPECT_FALSE(sequence.IsDone());  // game time stands still while paused
  engineObject().Unpause();
  // The paused frames must not count. With a 4 s fanfare the sequence is still waiting after 235
  // unpaused frames and done after 245.
  engine::FrameLoop::RunFrames(static_cast<int>(length * 60) - 5);
  EXPECT_FALSE(sequence.IsDone());
  engine::FrameLoop::RunFrames(10);
  EXPECT_TRUE(sequence.IsDone());
}

TEST_F(AudioServiceTest, AFailedLoadIsTriedAgainByTheNextRequest) {
  const auto root = engine::Assets::Root();
  const auto empty = dir_ / "no-assets";
  std::filesystem::create_directories(empty / "sfx");
  // Loaded sounds are released before the root changes, so that the next request has to load from
  // the empty folder.
  AudioService::ReleaseSfx();
  engine::Assets::SetRoot(empty);
  {
    LogCapture log;
    auto length = AudioService::PlaySFXAsync("building");
    EXPECT_EQ(length.Result(), 0.0f);
    // One request leaves two warnings: first for the failed load, then for the key that is
    // therefore missing.
    EXPECT_EQ(log.Count(LogLevel::Warning, "[AudioService] Failed to load SFX"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[AudioService] SFX 'building' not found"), 1u);
    // The welcome sequence goes straight on to the music.
    EXPECT_TRUE(AudioService::PlayWelcomeStartSequence(8).IsDone());
    EXPECT_FALSE(AudioService::PlayWorldPoliceSearchingLoop(glm::vec3(0)).Result());
  }
  // The root is static, so it has to be put back for later tests too. The block above uses only
  // EXPECT, so a failure there still reaches this line.
  engine::Assets::SetRoot(root);
  EXPECT_GT(AudioService::PlaySFXAsync("building").Result(), 0.0f);
}

TEST_F(AudioServiceTest, MessagesPlayTheirSounds) {
  NotificationService::Intel("intel", "");
  // Must stop the test when it fails, since back() on an empty list is undefined.
  ASSERT_FALSE(Audio::played().empty());
  EXPECT_EQ(Audio::played().back().clip, "notification_intel");
  EXPECT_FLOAT_EQ(Audio::played().back().gain, 0.4f);
  closeShown();
  NotificationService::News("news", "");
  EXPECT_EQ(Audio::played().back().clip, "notification_paper");
  closeShown();
  NotificationService::LeaderMessage("successor", "", "", std::nullopt, "", 0, std::nullopt, true, 1, std::nullopt,
                                     false, "Super_WorldLeader");
  EXPECT_EQ(Audio::played().back().clip, "super_worldleader");
  EXPECT_FLOAT_EQ(Audio::played().back().gain, 1.0f);
  closeShown();
  Audio::ClearPlayed();
  // A blank sound key means silence: the message is shown, but nothing is played and nothing falls
  // back to another sound.
  NotificationService::LeaderMessage("quiet", "", "", std::nullopt, "", 0, std::nullopt, true, 1, std::nullopt, false,
                                     " ");
  EXPECT_EQ(shownTitle(), "quiet");
  EXPECT_TRUE(Audio::played().empty());
}

}  // namespace
