#pragma once
// The calls the session flows, the homeland pick and the headless driver make into
// subsystems whose operations are not built yet. Each names the operation it stands for
// and forwards to it once it exists; until then it does what the core can see, so the flows
// run whole and in their order today.
#include <string>
#include <vector>

#include "core/SharedTypes.h"
#include "engine/async/Task.h"

namespace graft {

class SessionHooks {
 public:
  // ControlService.DisableInput / EnableInput under a key ("WinTransition").
  static void DisableInput(const std::string& key);
  static void EnableInput(const std::string& key);
  static bool IsInputBlocked(const std::string& key);

  // AudioService: StopAllControlledSFX, SetMusicDuckedForFocusedSfx, a controlled sound,
  // StopMusic, PlayGameOver, and the theme the end screens return to ("music_main").
  static void StopAllControlledSfx();
  static void SetMusicDuckedForFocusedSfx(bool ducked);
  static void PlayControlledSfx(const std::string& key, float volume);
  static void StopMusic();
  static void PlayGameOver();
  static void PlayMusicTheme(const std::string& label);

  // CameraService.FrameWorldAsync.
  static engine::Task<void> FrameWorldAsync();
  // BubbleService.CreateMegaMessage in ColorService.GetColor(state) (no hue change).
  static void CreateMegaMessage(const std::string& text, PoliticalState colourOf, bool dismissOnTap);
  static const std::vector<std::string>& MegaMessagesShown();

  // WorldService.ResetWorld, awaited by the reset.
  static engine::Task<void> ResetWorldAsync();
  // WorldLeaderService.GetWorldLeader(formatName) -> ChangePoliticalState(CORRUPTED).
  static void CorruptLeaderOf(const std::string& formatName);

  // The headless player's hands: close every message panel that has shown (through its
  // own close), and answer a shown world event with its primary choice. Each gives how
  // many it closed.
  static int CloseShownMessagePanels();
  static int AnswerShownWorldEvent();
};

}  // namespace graft
