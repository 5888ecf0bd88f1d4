#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The frames sleeping animators miss: each frame's game and real time step, logged at the
// start of the frame while anyone sleeps, as runs of frames with the same steps (at a fixed
// frame time and speed, one run). A sleeper applies the log only when someone looks at it or
// changes it, so an animator nobody looks at (headless, all of them) costs nothing a frame.
// Once the log holds kFlush runs, every sleeper is brought up to date and the log starts
// again, so it stays short. A sleeper leaves the list when it wakes, and every disable wakes
// it; one gone without that leaves at the next flush.
struct AnimatorClock {
  static constexpr std::size_t kFlush = 64;
  struct Run {
    float scaled, unscaled;
    std::size_t frames;
  };
  std::vector<Run> runs;
  std::size_t logged = 0;                       // frames in the runs
  std::uint64_t lastFrame = ~std::uint64_t{0};  // Time::frameCount() of the last entry
  std::vector<Handle<Animator>> sleepers;

  void Clear() {
    runs.clear();
    logged = 0;
  }
  void OnFrameStart() {
    if (!sleepers.empty() && runs.size() >= kFlush) {
      std::erase_if(sleepers, [](const Handle<Animator>& h) { return !h; });
      // Before this frame's entry: the whole log is past frames.
      for (const Handle<Animator>& h : sleepers) {
        h->CatchUp();
        h->sleptTo_ = 0;
      }
      Clear();
    }
    if (sleepers.empty()) {
      Clear();
      return;
    }
    const auto scaled = static_cast<float>(Time::deltaTime());
    const auto unscaled = static_cast<float>(Time::unscaledDeltaTime());
    // The same bits, not only equal values: a run's steps are exactly its frames' steps.
    if (!runs.empty() && std::bit_cast<std::uint32_t>(runs.back().scaled) == std::bit_cast<std::uint32_t>(scaled) &&
        std::bit_cast<std::uint32_t>(runs.back().unscaled) == std::bit_cast<std::uint32_t>(unscaled))
      ++runs.back().frames;
    else
      runs.push_back({scaled, unscaled, 1});
    ++logged;
    lastFrame = Time::frameCount();
  }
};

namespace {
StaticState<AnimatorClock> g_clock;

void EnsureClockHook() {
  static bool added = false;
  if (added) return;
  added = true;
  FrameLoop::AddHook(LoopPhase::Input, [] { g_clock->OnFrameStart(); });
}
}  // namespace

std::int32_t Animator::StringToHash(std::string_view name) {
  // FNV-1a over the UTF-8 bytes: stable across runs and builds.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

void Animator::AddLayer(std::string name) {
  Wake();
  layers_.push_back(Layer{std::move(name), {}, {}, -1, 0, 0, 0});
}

void Animator::AddState(State state, int layer) {
  Wake();
  if (layer < 0 || layer >= layerCount()) return;
  auto& l = layers_[layer];
  if (state.length <= 0) state.length = 1e-3f;
  std::sort(state.events.begin(), state.events.end(),
            [](const Event& a, const Event& b) { return a.normalizedTime < b.normalizedTime; });
  l.states.push_back(std::move(state));
  if (l.current < 0) l.current = 0;
  transitionsDue_ = true;
}

void Animator::AddTransition(Transition transition, int layer) {
  Wake();
  if (layer < 0 || layer >= layerCount()) return;
  layers_[layer].transitions.push_back(std::move(transition));
  transitionsDue_ = true;
}

void Animator::SetDefaultState(std::string_view name, int layer) {
  Wake();
  if (layer < 0 || layer >= layerCount()) return;
  int s = FindState(layers_[layer], StringToHash(name));
  if (s >= 0) Enter(layers_[layer], s, 0, 0);
}

int Animator::FindState(const Layer& layer, std::int32_t hash) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    const auto& n = layer.states[i].name;
    if (StringToHash(n) == hash || StringToHash(layer.name + "." + n) == hash) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::HasState(int layer, std::int32_t hash) const {
  return layer >= 0 && layer < layerCount() && FindState(layers_[layer], hash) >= 0;
}

void Animator::Enter(Layer& layer, int state, float normalizedTime, float fade) {
  ++layer.entries;
  transitionsDue_ = true;
  layer.current = state;
  layer.time = normalizedTime;
  layer.fadeLeft = fade;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(std::int32_t hash, int layer, float normalizedTime) {
  Wake();
  if (layer < 0 || layer >= layerCount()) return;
  int s = FindState(layers_[layer], hash);
  if (s < 0) {
    Log::Warning("Animator on '" + name() + "': no state with hash " + std::to_string(hash));
    return;
  }
  Enter(layers_[layer], s, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer) {
  CrossFade(StringToHash(stateName), normalizedDuration, layer);
}

void Animator::CrossFade(std::int32_t hash, float normalizedDuration, int layer) {
  Wake();
  if (layer < 0 || layer >= layerCount()) return;
  int s = FindState(layers_[layer], hash);
  if (s < 0) {
    Log::Warning("Animator on '" + name() + "': no state with hash " + std::to_string(hash));
    return;
  }
  Enter(layers_[layer], s, 0, std::max(0.0f, normalizedDuration));
}

void Animator::SetTrigger(std::string_view n) {
  Wake();
  if (std::find(triggers_.begin(), triggers_.end(), n) == triggers_.end()) triggers_.emplace_back(n);
  transitionsDue_ = true;
}

void Animator::ResetTrigger(std::string_view n) {
  Wake();
  std::erase(triggers_, std::string(n));
  transitionsDue_ = true;
}

void Animator::SetBool(std::string_view n, bool value) {
  Wake();
  bools_[std::string(n)] = value;
  transitionsDue_ = true;
}

bool Animator::GetBool(std::string_view n) const {
  auto it = bools_.find(std::string(n));
  return it != bools_.end() && it->second;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  CatchUp();
  const auto& l = layers_[layer];
  if (l.current < 0) return {};
  const auto& st = l.states[l.current];
  return {StringToHash(l.name + "." + st.name), StringToHash(st.name), l.time, st.length};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].fadeLeft > 0;
}

const std::string& Animator::currentStateName(int layer) const {
  static const std::string none;
  if (layer < 0 || layer >= layerCount() || layers_[layer].current < 0) return none;
  return layers_[layer].states[layers_[layer].current].name;
}

void Animator::Fire(const Event& e) {
  // Copy handles: a handler may destroy or add components.
  std::vector<Handle<Component>> targets;
  for (auto* c : gameObject()->GetComponents<Component>()) targets.emplace_back(c);
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      c->OnAnimationEvent(e.name);
    } catch (const std::exception& ex) {
      Log::Error(c->TypeName() + ".OnAnimationEvent(" + e.name + ") failed on '" + c->name() + "': " + ex.what());
    } catch (...) {
      Log::Error(c->TypeName() + ".OnAnimationEvent(" + e.name + ") failed on '" + c->name() + "': unknown error");
    }
  }
}

void Animator::Update() {
  if (StepAlive(static_cast<float>(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime())) &&
      isActiveAndEnabled() && CanSleep())
    Sleep();
}

void Animator::OnDisable() { Wake(); }

void Animator::SetSpeed(float speed) {
  Wake();
  speed_ = speed;
}

void Animator::SetUnscaledTime(bool on) {
  Wake();
  unscaledTime_ = on;
}

void Animator::Step(float dt) {
  Wake();
  StepAlive(dt);
}

bool Animator::StepAlive(float dt) {
  // Watched from the first event on: a handler may destroy this animator.
  Handle<Animator> self;
  bool watching = false;
  const bool checkTransitions = transitionsDue_;
  transitionsDue_ = false;
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    Layer& l = layers_[li];
    if (l.current < 0) continue;
    // Transitions on parameters.
    for (auto& t : l.transitions) {
      if (!checkTransitions) break;
      if (!t.from.empty() && t.from != l.states[l.current].name) continue;
      bool fire = false;
      if (!t.trigger.empty()) {
        auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (it != triggers_.end()) {
          triggers_.erase(it);
          fire = true;
        }
      } else if (!t.boolName.empty()) {
        fire = GetBool(t.boolName) == t.boolValue && l.states[l.current].name != t.to;
      }
      if (fire) {
        int s = FindState(l, StringToHash(t.to));
        if (s >= 0) Enter(l, s, 0, t.duration);
        break;
      }
    }
    const State& st = l.states[l.current];
    float before = l.time;
    float adv = dt * speed_ / st.length;
    if (adv <= 0) continue;
    l.fadeLeft = std::max(0.0f, l.fadeLeft - adv);
    float after = before + adv;
    if (!st.loop) after = std::min(after, 1.0f);
    const std::uint64_t entry = l.entries;
    // Events whose point this step crossed, in time order: cycle by cycle (a non-looping
    // clip has one), the clip's events in order within each.
    const float lastCycle = st.loop ? std::floor(after) : 0.0f;
    for (float cycle = st.loop ? std::floor(before) : 0.0f; cycle <= lastCycle && l.entries == entry; cycle += 1.0f) {
      for (const auto& e : st.events) {
        float at = cycle + e.normalizedTime;
        bool crossed = (at > before || (before == 0 && at == 0 && cycle == 0)) && at <= after;
        if (!crossed) continue;
        if (!watching) {
          self = Handle<Animator>(this);
          watching = true;
        }
        Fire(e);
        if (!self) return false;  // destroyed by the handler
        if (l.entries != entry) break;  // the handler played a state (the same one included)
      }
    }
    if (l.entries != entry) continue;
    l.time = after;
    if (!st.loop && after >= 1.0f && before < 1.0f && !st.next.empty()) {
      int s = FindState(l, StringToHash(st.next));
      if (s >= 0) Enter(l, s, 0, 0);
    }
  }
  return true;
}

// ---- sleeping ---------------------------------------------------------------------------

bool Animator::CanSleep() const {
  // A pending trigger waits for a state change, and none can come while asleep.
  if (transitionsDue_) return false;
  bool any = false;
  for (const Layer& l : layers_) {
    if (l.current < 0) continue;
    const State& st = l.states[l.current];
    if (!st.loop || !st.events.empty() || l.fadeLeft > 0) return false;
    any = true;
  }
  return any;
}

void Animator::Sleep() {
  EnsureClockHook();
  AnimatorClock& c = *g_clock;
  sleptTo_ = c.logged;  // this frame, if logged, is stepped already
  c.sleepers.emplace_back(this);
  SetCallbackAsleep(kUpdateList, true);
}

void Animator::Wake() {
  if (!callbackAsleep(kUpdateList)) return;
  CatchUp();
  std::erase(g_clock->sleepers, Handle<Animator>(this));
  SetCallbackAsleep(kUpdateList, false);
}

// What the steps it slept through would have done: the same sums, frame by frame. This
// frame counts once the Update walk is past this animator's place.
void Animator::CatchUp() const {
  if (!callbackAsleep(kUpdateList)) return;
  AnimatorClock& c = *g_clock;
  std::size_t end = c.logged;
  if (end > 0 && c.lastFrame == Time::frameCount() && !UpdateWalkPassed()) --end;
  if (end <= sleptTo_) return;
  auto* self = const_cast<Animator*>(this);  // the clocks read as if stepped already
  self->Advance(c, sleptTo_, end);
  self->sleptTo_ = end;
}

// The steps of a sleeper (loops without events, no fade, no transition due) over the logged
// frames [from, to), layer by layer: each layer's clock takes the frames' advances one after
// another, as in Step; the frames of a run share one advance (the same quotient).
void Animator::Advance(const AnimatorClock& clock, std::size_t from, std::size_t to) {
  for (Layer& l : layers_) {
    if (l.current < 0) continue;
    const float length = l.states[l.current].length;
    float time = l.time;
    std::size_t start = 0;  // the first frame of the run
    for (const AnimatorClock::Run& run : clock.runs) {
      const std::size_t lo = std::max(from, start), hi = std::min(to, start + run.frames);
      start += run.frames;
      if (lo >= hi) {
        if (start >= to) break;
        continue;
      }
      const float adv = (unscaledTime_ ? run.unscaled : run.scaled) * speed_ / length;
      if (adv <= 0) continue;  // as Step: only a non-positive advance is skipped
      for (std::size_t i = lo; i < hi; ++i) time = time + adv;
    }
    l.time = time;  // the fade is over (0) and stays so
  }
}

}  // namespace engine

namespace engine {

bool Animator::HasController() const {
  for (const Layer& layer : layers_)
    if (!layer.states.empty()) return true;
  return false;
}

bool Animator::HasTriggerParameter(std::string_view name) const {
  for (const Layer& layer : layers_)
    for (const Transition& t : layer.transitions)
      if (t.trigger == name) return true;
  return false;
}

std::optional<float> Animator::ClipLength(std::string_view name) const {
  for (const Layer& layer : layers_)
    for (const State& state : layer.states)
      if (EqualsIgnoreCase(state.name, name)) return state.length;
  return std::nullopt;
}

}  // namespace engine
