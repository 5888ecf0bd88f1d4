#pragma once
// Animation state machines. Headless: states are clips with a length; the machine tracks the
// current state and its normalised time (0 at the start, 1 at the end of one play) on game
// time, fires events at set points of a state, and follows transitions on triggers,
// booleans and clip ends. Renderers may read the current state to pose procedural models.
//
// Hashes: StringToHash(name) is our stable 32-bit hash of a name. A state's short hash is the
// hash of its name; its full-path hash is the hash of "<layer name>.<state name>" (layer 0 is
// "Base Layer"). Play and CrossFade accept either.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AnimatorClock;

class Animator : public Component {
 public:
  struct Event {
    float normalizedTime;  // 1 = the end of the clip
    std::string name;      // delivered as OnAnimationEvent(name) to the components of this object
  };
  struct State {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<Event> events;
    // When the clip ends and does not loop: go on to this state (empty: hold the last frame).
    std::string next;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;         // fires when this trigger is set (consumed)
    std::string boolName;        // or when this boolean has boolValue
    bool boolValue = true;
    float duration = 0.1f;       // normalised cross-fade duration
  };
  struct StateInfo {
    std::int32_t fullPathHash = 0;
    std::int32_t shortNameHash = 0;
    float normalizedTime = 0;  // grows past 1 for looping states
    float length = 0;
    bool IsName(std::string_view name) const { return StringToHash(name) == shortNameHash; }
  };

  static std::int32_t StringToHash(std::string_view name);

  // Machine set-up (usually by the template that builds the model).
  void AddLayer(std::string name);
  void AddState(State state, int layer = 0);
  void AddTransition(Transition transition, int layer = 0);
  void SetDefaultState(std::string_view name, int layer = 0);
  bool HasState(int layer, std::int32_t hash) const;
  // Whether any state was set up (a machine without a controller has none).
  bool HasController() const;
  // Whether a transition of any layer listens to this trigger (the machine's trigger parameters).
  bool HasTriggerParameter(std::string_view name) const;
  // The length of the first state (clip) of any layer whose name matches, ignoring case.
  std::optional<float> ClipLength(std::string_view name) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  void Play(std::int32_t hash, int layer = 0, float normalizedTime = 0);
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = 0);
  void CrossFade(std::int32_t hash, float normalizedDuration, int layer = 0);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  StateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  const std::string& currentStateName(int layer = 0) const;

  float speed() const { return speed_; }
  void SetSpeed(float speed);
  // Real time instead of game time (UI animations that must run while paused).
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool on);

  // Advances by `dt` seconds; Update calls it with the frame's game (or real) time.
  void Step(float dt);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int current = -1;
    float time = 0;  // normalised
    float fadeLeft = 0;
    std::uint64_t entries = 0;  // counts every Play/CrossFade/transition, re-entries included
  };
  int FindState(const Layer& layer, std::int32_t hash) const;
  void Enter(Layer& layer, int state, float normalizedTime, float fade);
  void Fire(const Event& e);
  // Step; false when an event handler destroyed this animator.
  bool StepAlive(float dt);
  // Sleeping: while every layer holds a loop without events, no cross-fade runs and no
  // parameter changed, a step only moves the clocks. Such an animator leaves the Update
  // walk, and its clocks are moved by the frames it slept through, with the same sums a
  // step makes, whenever someone looks at them or changes anything.
  bool CanSleep() const;
  void Sleep();
  void Wake();
  void CatchUp() const;
  void Advance(const AnimatorClock& clock, std::size_t from, std::size_t to);
  friend struct AnimatorClock;

  std::vector<Layer> layers_{Layer{"Base Layer", {}, {}, -1, 0, 0, 0}};
  std::unordered_map<std::string, bool> bools_;
  std::vector<std::string> triggers_;
  // The transitions hang only on the parameters and the current states: they are looked at
  // again only after one of those changed (most frames, none did).
  bool transitionsDue_ = true;
  float speed_ = 1.0f;
  bool unscaledTime_ = false;
  std::size_t sleptTo_ = 0;  // frames of the clock's log already applied
};

}  // namespace engine
