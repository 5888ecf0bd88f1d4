// The mixer backend loads its library when audio opens: a missing or foreign library
// leaves the game silent with a reason, and the real one plays through SDL's silent driver.
#if GRAFT_HAS_PLATFORM
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/MixerAudio.h"

namespace {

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

}  // namespace
#endif
