#pragma once
// Clip playback for UI objects: named states that play simple curves (group alpha,
// anchored position, scale, z rotation, graphic alpha) on game or real time. Enough for
// the game's fades and moves ("incomeDisappear", "disappear"); shaped so that it can be
// folded into the engine's animation state machines later: Play(state) from the start,
// end-of-clip events, clip lengths by state name.
#include <string>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

struct UiCurve {
  enum class Property { GroupAlpha, PositionX, PositionY, Scale, RotationZ, GraphicAlpha };
  enum class Ease { Linear, Smooth };
  Property property = Property::GroupAlpha;
  std::vector<glm::vec2> keys;  // (time in seconds, value), by time
  Ease ease = Ease::Linear;
  bool relative = false;        // values add to what the property was when the state began
  std::string path;             // child path of the target; empty: this object

  float Evaluate(float time) const;
};

struct UiClip {
  std::string name;
  float length = 0;  // seconds; the longest curve when left 0
  bool loop = false;
  std::vector<UiCurve> curves;
  std::vector<std::pair<float, std::string>> events;  // (time, name), fired once per pass

  // A fade of the group alpha from `from` to `to`.
  static UiClip Fade(std::string name, float from, float to, float seconds);
  // A move of the anchored position by `delta` from where it is.
  static UiClip Move(std::string name, glm::vec2 delta, float seconds);
  float Length() const;
};

struct UiAnimatorData {
  std::vector<UiClip> states;
  std::string defaultState;     // played when enabled, if set
  bool useUnscaledTime = false; // real time: runs while the game is paused
};

class UiAnimator final : public UIBehaviour, protected UiAnimatorData {
 public:
  // Raised with the clip's event names as playback passes them.
  Event<const std::string&> onEvent;
  // Raised when a non-looping state reaches its end.
  Event<const std::string&> onStateEnd;

  void AddState(UiClip clip);
  bool HasState(const std::string& name) const;
  // Length of a state's clip in seconds; 0 when there is none.
  float StateLength(const std::string& name) const;
  // Starts `name` from its beginning; a missing state logs a warning and stops playback.
  void Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;
  bool useUnscaledTime() const { return UiAnimatorData::useUnscaledTime; }
  void SetUseUnscaledTime(bool on) { UiAnimatorData::useUnscaledTime = on; }
  void SetDefaultState(std::string name) { UiAnimatorData::defaultState = std::move(name); }
  // Samples the current state at its current time (Play samples time 0 at once).
  void Sample();

  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  const UiClip* Find(const std::string& name) const;
  float BaseValue(const UiCurve& c, GameObject* target) const;
  void Apply(const UiCurve& c, GameObject* target, float value);

  std::string current_;
  float time_ = 0;
  bool playing_ = false;
  std::vector<float> bases_;
};

}  // namespace engine::ui
