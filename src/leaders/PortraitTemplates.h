#pragma once
// The portrait templates, built in code:
//   "prefab_leaderportrait"     a 256 x 320 rect without an image of its own, with ten
//                               full-stretch raw images drawn bg, silhouette, facial, nose,
//                               mouth, eyes_closed, eyes, brows, hair, frame (the closed eyes
//                               under the open ones, so a whole draw looks open-eyed);
//   "prefab_prisoner_portrait"  a PrisonerPortrait with "PortraitHolder/AnimationHolder".
#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace graft {

class PortraitTemplates {
 public:
  static constexpr std::string_view kPrisonerTemplateKey = "prefab_prisoner_portrait";
  static constexpr std::array<std::string_view, 10> kLayerOrder = {
      "bg", "silhouette", "facial", "nose", "mouth", "eyes_closed", "eyes", "brows", "hair", "frame"};
  static constexpr float kWidth = 256, kHeight = 320;
  static void EnsureRegistered();
  // "PrisonerPortraits" under the game's modals: where prisoner portraits fly.
  static engine::GameObject* BuildPrisonerPortraitHolder(engine::GameObject* modals);
};

}  // namespace graft
