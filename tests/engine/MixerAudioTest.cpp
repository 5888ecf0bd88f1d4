// The mixer backend loads its library when audio opens: a missing or foreign library
// leaves the game silent with a reason, and the real one plays through SDL's silent driver.
#if GRAFT_HAS_PLATFORM
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/MixerAudio.h"

namespace {

using engine::AudioClip;
using engine::platform::ConvertedAudioBytes;
using engine::platform::OpenMixerAudio;
using engine::platform::OpenMixerAudioFrom;

TEST(MixerAudioTest, AMissingOrForeignLibraryOpensNothingAndSaysWhy) {
  struct Case {
    const char* library;
    const char* reason;
  };
  for (const Case& c : {Case{"libgraft-no-such-mixer.so.0", "the mixer library is missing"},
                        Case{"libm.so.6", "the mixer library has no Mix_OpenAudio"}}) {
    SCOPED_TRACE(c.library);
    for (int attempt = 0; attempt < 2; ++attempt) {  // asked again, it fails the same way
      std::string error;
      EXPECT_EQ(OpenMixerAudioFrom(c.library, error), nullptr);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST(MixerAudioTest, TheLoadedMixerPlaysAndStopsVoices) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (int round = 0; round < 2; ++round) {  // the library stays loaded between devices
    std::string error;
    auto audio = OpenMixerAudio(error);
    ASSERT_NE(audio, nullptr) << error;
    auto clip = std::make_shared<engine::AudioClip>("tone", 1, 22050, std::vector<std::int16_t>(2205, 1000));
    audio->Start(1, clip, 0.0f, false, {});
    audio->Start(2, clip, 0.05f, true, {});  // from an offset: a view into the converted data
    audio->SetMix(2, {});
    audio->Pause(2);
    audio->Resume(2);
    audio->Stop(1);
    audio->Stop(2);
  }
  unsetenv("SDL_AUDIODRIVER");
}

// A clip read from its file is converted for the device without keeping samples of its own.
// The converted sound of every voice still playing is kept, however much; of the clips no
// voice plays, the most recently started up to the budget, so a track once played is let go
// while the short sounds stay; a clip let go converts again when it is played again.
TEST(MixerAudioTest, KeepsThePlayingSoundAndABudgetOfTheRest) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "graft_mixer_clips";
  std::filesystem::create_directories(dir);
  auto load = [&](const char* name, int frames) {
    const auto bytes = graft::test::Wav(1, 22050, 16, frames);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string error;
    auto clip = AudioClip::LoadFile((dir / name).string(), error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  };
  constexpr std::size_t kBudget = 64 << 10;
  std::string error;
  auto audio = OpenMixerAudioFrom("libSDL2_mixer-2.0.so.0", error, kBudget);
  ASSERT_NE(audio, nullptr) << error;
  auto trackA = load("a.wav", 22050), trackB = load("b.wav", 22050), blip = load("blip.wav", 1100);
  audio->Start(1, trackA, 0.0f, false, {});
  const std::size_t track = ConvertedAudioBytes(*audio);
  EXPECT_GT(track, kBudget);
  EXPECT_FALSE(trackA->holdsSamples()) << "the converted copy is the only one";
  audio->Start(2, trackB, 0.5f, true, {});  // from an offset: plays from a view into its data
  EXPECT_EQ(ConvertedAudioBytes(*audio), 2 * track) << "both play: both are kept";
  audio->Start(3, blip, 0.0f, false, {});
  audio->Stop(3);
  const std::size_t small = ConvertedAudioBytes(*audio) - 2 * track;
  EXPECT_GT(small, 0u);
  EXPECT_LE(small, kBudget);
  audio->Start(4, blip, 0.0f, false, {});  // idle within the budget: still converted
  audio->Stop(4);
  EXPECT_EQ(ConvertedAudioBytes(*audio), 2 * track + small);
  audio->Stop(1);  // the first track idle, over the budget: let go, the newer blip kept
  EXPECT_EQ(ConvertedAudioBytes(*audio), track + small);
  audio->Start(5, trackA, 0.0f, false, {});  // played again: converted again from its file
  EXPECT_EQ(ConvertedAudioBytes(*audio), 2 * track + small);
  EXPECT_FALSE(trackA->holdsSamples());
  blip.reset();  // a clip gone is let go at once, whatever the budget
  audio->Stop(5);
  audio->Stop(2);
  EXPECT_EQ(ConvertedAudioBytes(*audio), 0u);
  audio.reset();
  std::filesystem::remove_all(dir);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
#endif
