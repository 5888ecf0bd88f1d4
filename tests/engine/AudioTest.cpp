/*
 * Checks sound from the decoding of clips to what an output device is told. Clips come from WAV
 * bytes built in memory, from files or from a silent buffer, and are played through AudioSource
 * components. Results are read back from the log of started sounds, from the count of active
 * voices, or from the calls a fake backend has recorded. The tests let time pass by running
 * frames, which is how clips come to their end. The fixture resets the statics and installs the
 * audio system anew around each test, because the log, the voice numbers and the master volume are
 * shared by all sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "WavBytes.h"

using namespace engine;
using graft::test::Wav;

namespace {

// Gives a silent mono clip at 1000 Hz, so that one sample is one millisecond: 0.5 seconds makes
// 500 zeros. Its users look at timing and gain, not at the sound itself.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  return std::make_shared<AudioClip>(name, 1, 1000, std::vector<std::int16_t>(std::size_t(seconds * 1000), 0));
}

// Mirrors what a device backend is told.
struct FakeBackend : AudioBackend {
  std::vector<std::string> calls;
  void Start(int v, const std::shared_ptr<AudioClip>& c, float offset, bool loop, const VoiceMix&) override {
    // The words "loop" and "at" appear only for a looping start and for a start past the clip's
    // beginning, so a seek can be told from a plain start.
    calls.push_back("start " + c->name() + (loop ? " loop" : "") + (offset > 0 ? " at" : "") + " #" + std::to_string(v));
  }
  // Mix changes stay out of the list, so the expected calls do not depend on how often a mix is
  // sent.
  void SetMix(int, const VoiceMix&) override {}
  void Pause(int v) override { calls.push_back("pause #" + std::to_string(v)); }
  void Resume(int v) override { calls.push_back("resume #" + std::to_string(v)); }
  void Stop(int v) override { calls.push_back("stop #" + std::to_string(v)); }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Audio::Install();
  }
  void TearDown() override {
    // A test's FakeBackend is a local of the test body and is gone by now, so the backend is unset
    // before the statics are reset.
    Audio::SetBackend(nullptr);
    ResetStatics();
  }
  // Counts sixty frames to the second; adding 0.5 before the cut to int rounds to the nearest
  // frame, so 0.6 seconds runs 36 frames.
  static void Seconds(double s) { FrameLoop::RunFrames(int(s * 60 + 0.5)); }
};

TEST_F(AudioTest, ClipsDecodeFromWavAndBadFilesSayWhy) {
  std::string error;
  // The frame counts give lengths of 1, 0.25, 0.5 and 0.1 seconds, and between them the cases
  // cover 8, 16 and 24 bits in mono and stereo.
  struct Case {
    int channels, rate, bits, frames;
  } cases[] = {{1, 22050, 16, 22050}, {2, 44100, 16, 11025}, {1, 8000, 8, 4000}, {2, 48000, 24, 4800}};
  for (auto& c : cases) {
    auto bytes = Wav(c.channels, c.rate, c.bits, c.frames);
    auto clip = AudioClip::Decode("fail", bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_NEAR(clip->length(), float(c.frames) / float(c.rate), 1e-6);
  }
  auto truncated = Wav(1, 1000, 16, 1000);
  // 1000 mono frames of 16 bits are 2000 bytes of samples; losing 500 leaves 1500 bytes, or 750
  // frames, which last 0.75 seconds at 1000 Hz.
  truncated.resize(truncated.size() - 500);
  auto clip = AudioClip::Decode("cut", truncated, error);
  ASSERT_NE(clip, nullptr) << "a truncated last chunk keeps what is there";
  EXPECT_NEAR(clip->length(), 0.75f, 1e-6);

  const std::vector<std::uint8_t> junk = {'n', 'o', 'p', 'e', 0, 0};
  EXPECT_EQ(AudioClip::Decode("x", junk, error), nullptr);
  EXPECT_NE(error.find("neither WAV nor Ogg"), std::string::npos) << error;
  // These bytes carry the Ogg mark but no valid stream after it, so the error must come from the
  // Vorbis side and not from the check for an unknown format.
  std::vector<std::uint8_t> badOgg = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(AudioClip::Decode("x", badOgg, error), nullptr);
  EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
  // In a plain WAV header the format tag starts at byte 20, after 12 bytes of RIFF header and 8 of
  // chunk header; plain PCM has 1 there.
  auto adpcm = Wav(1, 1000, 16, 10);
  adpcm[20] = 2;  // format 2: compressed
  EXPECT_EQ(AudioClip::Decode("x", adpcm, error), nullptr);
  EXPECT_NE(error.find("unsupported"), std::string::npos) << error;
  EXPECT_EQ(AudioClip::LoadFile("/nonexistent/sound.wav", error), nullptr);
}

TEST_F(AudioTest, OggVorbisDecodes) {
  std::string error;
  auto clip = AudioClip::LoadFile(std::string(GRAFT_TEST_FIXTURES) + "/audio/tone_quarter_second.ogg", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "tone_quarter_second");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  // The length comes from the stream's headers before any decoding; the samples, decoded on
  // first use, fill exactly that length.
  const std::size_t frames = clip->sampleFrames();
  EXPECT_EQ(clip->samples().size(), frames * std::size_t(clip->channels()));
  int peak = 0;
  for (auto s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
  // A half-scale sine peaks near 16384, so 8000 leaves ample room for what lossy coding changes.
  EXPECT_GT(peak, 8000) << "a half-scale sine, not silence";
}

// A clip loaded from a file holds only its format and length until its samples are asked
// for; they are then read from the file, the same as decoding its bytes gives (a copy read
// for a caller leaves the clip holding nothing). A file gone by
// then plays as silence of the clip's length and says so; a file refused at load is refused
// by the same checks as its bytes.
TEST_F(AudioTest, AClipFromAFileReadsItsSamplesWhenFirstAskedFor) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "graft_clip_files";
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed to LoadFile.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / name).string();
  };
  std::ifstream ogg(std::string(GRAFT_TEST_FIXTURES) + "/audio/tone_quarter_second.ogg", std::ios::binary);
  // The empty second iterator stands for the end of the stream, so every byte is taken as it is,
  // with no whitespace skipped.
  const std::vector<std::uint8_t> oggBytes{std::istreambuf_iterator<char>(ogg), {}};
  std::string error;
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"stereo.wav", Wav(2, 44100, 16, 11025)}, {"deep.wav", Wav(1, 48000, 24, 4800)}, {"tone.ogg", oggBytes}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    auto decoded = AudioClip::Decode(name, bytes, error);
    ASSERT_NE(decoded, nullptr) << error;
    auto loaded = AudioClip::LoadFile(write(name, bytes), error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->channels(), decoded->channels());
    EXPECT_EQ(loaded->frequency(), decoded->frequency());
    EXPECT_EQ(loaded->sampleFrames(), decoded->sampleFrames());
    // ReadSamples has to be tried before samples(), because samples() leaves the clip holding its
    // data and the check for an empty clip would then fail.
    EXPECT_EQ(loaded->ReadSamples(), decoded->samples());
    EXPECT_FALSE(loaded->holdsSamples()) << "a copy for the caller alone";
    EXPECT_EQ(loaded->samples(), decoded->samples());
    EXPECT_TRUE(loaded->holdsSamples());
    // Loads a second clip from the rewritten file and removes the file before any samples are
    // asked for; the first clip could not show this, since it already holds its own.
    auto orphan = AudioClip::LoadFile(write(name, bytes), error);
    ASSERT_NE(orphan, nullptr) << error;
    std::filesystem::remove(dir / name);
    LogCapture capture;
    EXPECT_EQ(orphan->ReadSamples(), std::vector<std::int16_t>(decoded->samples().size(), 0));
    EXPECT_EQ(orphan->samples(), std::vector<std::int16_t>(decoded->samples().size(), 0));
    // One error for each of the two reads: the failed ReadSamples leaves nothing behind, so
    // samples() tries the file again.
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot read"), 2u);
  }
  auto adpcm = Wav(1, 1000, 16, 10);
  adpcm[20] = 2;
  EXPECT_EQ(AudioClip::LoadFile(write("adpcm.wav", adpcm), error), nullptr);
  EXPECT_NE(error.find("unsupported"), std::string::npos) << error;
  EXPECT_EQ(AudioClip::LoadFile(write("junk.ogg", {'O', 'g', 'g', 'S', 1, 2, 3}), error), nullptr);
  EXPECT_EQ(AudioClip::LoadFile(write("junk.wav", {'n', 'o', 'p', 'e'}), error), nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, OneShotsOverlapWithTheirOwnVolumeScale) {
  auto* sfx = GameObject::Create("SFX")->AddComponent<AudioSource>();
  sfx->volume = 0.5f;
  // The gain is the source's volume times the scale of the call: 0.5 * 0.4 = 0.2 here and 0.5 *
  // 1.0 = 0.5 for the next.
  sfx->PlayOneShot(Clip("cha_ching", 1.0f), 0.4f);
  sfx->PlayOneShot(Clip("building", 0.5f), 1.0f);
  ASSERT_EQ(Audio::played().size(), 2u);
  EXPECT_EQ(Audio::played()[0].clip, "cha_ching");
  EXPECT_FLOAT_EQ(Audio::played()[0].gain, 0.2f);
  EXPECT_FLOAT_EQ(Audio::played()[1].gain, 0.5f);
  EXPECT_TRUE(Audio::played()[0].oneShot);
  EXPECT_FALSE(sfx->isPlaying()) << "one-shots are not the source's clip";
  EXPECT_EQ(Audio::activeVoiceCount(), 2);
  // After 0.6 seconds the half-second clip is over and the one-second clip still plays; the next
  // 0.5 seconds end that one too.
  Seconds(0.6);
  EXPECT_EQ(Audio::activeVoiceCount(), 1);
  Seconds(0.5);
  EXPECT_EQ(Audio::activeVoiceCount(), 0);
}

TEST_F(AudioTest, PositionalSoundFallsOffWithDistanceAndPans) {
  auto* ear = GameObject::Create("Main Camera");
  ear->AddComponent<AudioListener>();
  // The expected gain is one over the distance, held at 1 closer than one unit, and at distance
  // 1000 it is still that of 500. The pan follows the x direction from the listener at the origin,
  // so sounds straight ahead have none.
  struct Case {
    glm::vec3 at;
    float gain, pan;
  } cases[] = {{{0, 0, 0.5f}, 1.0f, 0.0f}, {{0, 0, 10}, 0.1f, 0.0f}, {{4, 0, 0}, 0.25f, 1.0f},
               {{-2, 0, 0}, 0.5f, -1.0f}, {{0, 0, 1000}, 1.0f / 500.0f, 0.0f}};
  for (auto& c : cases) {
    // Emptied for each case, so that entry 0 is the sound just started.
    Audio::ClearPlayed();
    auto* src = AudioSource::PlayClipAtPoint(Clip("machinegun", 0.2f), c.at, 1.0f);
    ASSERT_NE(src, nullptr);
    ASSERT_EQ(Audio::played().size(), 1u);
    EXPECT_NEAR(Audio::played()[0].gain, c.gain, 1e-5) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(Audio::played()[0].pan, c.pan, 1e-5) << c.at.x << "," << c.at.z;
  }
  // No frame has run since the five sounds began, so all their objects are still there; 0.3
  // seconds outlasts the 0.2 second clips, and finding none by name means each has been removed.
  Seconds(0.3);
  EXPECT_EQ(Scene::FindByName("One shot audio"), nullptr) << "removed after the clip";
  // Half positional: half of the fall-off and half of the pan.
  auto* src = GameObject::Create("Half")->AddComponent<AudioSource>();
  src->transform().SetPosition({4, 0, 0});
  src->spatialBlend = 0.5f;
  src->clip = Clip("x", 1);
  Audio::ClearPlayed();
  src->Play();
  // At distance 4 the full fall-off is 0.25, so half of it gives 0.5 * 1 + 0.5 * 0.25 = 0.625, and
  // the full pan of 1 becomes 0.5.
  EXPECT_NEAR(Audio::played()[0].gain, 0.625f, 1e-5);
  EXPECT_NEAR(Audio::played()[0].pan, 0.5f, 1e-5);
}

TEST_F(AudioTest, PlayPositionLoopStopPauseAndResume) {
  auto* src = GameObject::Create("WorldPoliceSearchingAudio")->AddComponent<AudioSource>();
  src->clip = Clip("worldpolicesearching", 1.0f);
  src->loop = true;
  EXPECT_EQ(src->time(), 0.0f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // 1.5 seconds into a one-second loop is place 0.5. The tolerance of 0.02 is a little more than
  // one frame.
  Seconds(1.5);
  EXPECT_NEAR(src->time(), 0.5f, 0.02f) << "a loop wraps";
  Time::SetTimeScale(0);  // the game pauses; sounds run in real time
  Seconds(0.25);
  EXPECT_NEAR(src->time(), 0.75f, 0.02f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(src->isPaused());
  Seconds(1);
  EXPECT_NEAR(src->time(), 0.75f, 0.02f) << "paused sources keep their place";
  EXPECT_GT(src->time(), 0.0f);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);

  // A clip that does not loop ends by itself.
  src->loop = false;
  // A place set while stopped is where Play begins. From 0.6 only 0.4 seconds are left, so the 0.5
  // seconds run below pass the end, and the place reads 0 again.
  src->SetTime(0.6f);
  src->Play();
  EXPECT_NEAR(src->time(), 0.6f, 1e-6);
  Seconds(0.5);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(AudioTest, BackendMirrorsTheVoicesAndSilentSourcesStop) {
  FakeBackend fake;
  Audio::SetBackend(&fake);
  auto* go = GameObject::Create("Music");
  auto* src = go->AddComponent<AudioSource>();
  src->clip = Clip("theme", 2);
  src->loop = true;
  src->Play();
  src->Pause();
  src->UnPause();
  // Seeking a playing source reaches the backend as a stop of voice 1 and a start of voice 2 with
  // an offset.
  src->SetTime(1.0f);
  src->PlayOneShot(Clip("fanfare", 5));
  go->SetActive(false);  // a disabled source falls silent
  EXPECT_EQ(Audio::activeVoiceCount(), 0);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"start theme loop #1", "pause #1", "resume #1", "stop #1",
                                                 "start theme loop at #2", "start fanfare #3", "stop #2", "stop #3"}));
  fake.calls.clear();
  go->SetActive(true);
  // Voice numbers go on rising after a stop, so this start is number 4.
  src->Play();
  Scene::Destroy(go);
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(fake.calls.back(), "stop #4") << "a destroyed source stops its voices";
}

TEST_F(AudioTest, MasterVolumeAndMuteScaleEveryVoice) {
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  Audio::SetMasterVolume(0.5f);
  src->PlayOneShot(Clip("a", 1), 1.0f);
  src->mute = true;
  // A muted sound is still started and logged, with a gain of 0.
  src->PlayOneShot(Clip("b", 1), 1.0f);
  Audio::SetMasterVolume(3.0f);
  EXPECT_EQ(Audio::masterVolume(), 1.0f);
  ASSERT_EQ(Audio::played().size(), 2u);
  // The log keeps the gain each sound began with: 0.5 stays, though the master volume has since
  // been set to 3 and held to 1.
  EXPECT_FLOAT_EQ(Audio::played()[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(Audio::played()[1].gain, 0.0f);
}

}  // namespace
