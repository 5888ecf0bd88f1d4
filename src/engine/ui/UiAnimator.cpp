/*
 * Plays named clips by evaluating their curves at the current time and writing the values to the
 * object or its children. Play finds the clip, records a base value for each curve and samples
 * time 0; Update then advances the time, samples again and raises the events it passed. The clip
 * is looked up by name on each use, so the current state may have been replaced meanwhile. The
 * bases match the clip's curves by index and are filled only in Play.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Needs keys in time order; before the first and after the last key the end values hold. With keys
// (0, 0) and (2, 10), time 0.5 gives u = 0.25: linear yields 2.5, smooth turns u into 0.15625 and
// yields 1.5625.
float UiCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().x) return keys.front().y;
  if (t >= keys.back().x) return keys.back().y;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].x) {
      glm::vec2 a = keys[i - 1], b = keys[i];
      float u = b.x > a.x ? (t - a.x) / (b.x - a.x) : 1.0f;
      if (ease == Ease::Smooth) u = u * u * (3 - 2 * u);
      return a.y + (b.y - a.y) * u;
    }
  return keys.back().y;
}

UiClip UiClip::Fade(std::string name, float from, float to, float seconds) {
  UiClip c;
  c.name = std::move(name);
  c.length = seconds;
  c.curves.push_back({UiCurve::Property::GroupAlpha, {{0, from}, {seconds, to}}, UiCurve::Ease::Linear, false, {}});
  return c;
}

UiClip UiClip::Move(std::string name, glm::vec2 delta, float seconds) {
  UiClip c;
  c.name = std::move(name);
  c.length = seconds;
  // The keys are offsets from the position recorded by Play, so a move of 10 played twice to its
  // end, starting at 0, leaves the object at 20.
  c.curves.push_back({UiCurve::Property::PositionX, {{0, 0}, {seconds, delta.x}}, UiCurve::Ease::Smooth, true, {}});
  c.curves.push_back({UiCurve::Property::PositionY, {{0, 0}, {seconds, delta.y}}, UiCurve::Ease::Smooth, true, {}});
  return c;
}

// A set length wins even over longer curves; otherwise the latest key or event decides, so a late
// event still falls inside the clip.
float UiClip::Length() const {
  if (length > 0) return length;
  float l = 0;
  for (auto& c : curves)
    if (!c.keys.empty()) l = std::max(l, c.keys.back().x);
  for (auto& e : events) l = std::max(l, e.first);
  return l;
}

void UiAnimator::AddState(UiClip clip) {
  for (auto& s : UiAnimatorData::states)
    if (s.name == clip.name) {
      s = std::move(clip);
      return;
    }
  UiAnimatorData::states.push_back(std::move(clip));
}

const UiClip* UiAnimator::Find(const std::string& name) const {
  for (auto& s : UiAnimatorData::states)
    if (s.name == name) return &s;
  return nullptr;
}

bool UiAnimator::HasState(const std::string& name) const { return Find(name) != nullptr; }

float UiAnimator::StateLength(const std::string& name) const {
  const UiClip* c = Find(name);
  return c ? c->Length() : 0;
}

float UiAnimator::normalizedTime() const {
  const UiClip* c = Find(current_);
  float l = c ? c->Length() : 0;
  return l > 0 ? time_ / l : 1;
}

namespace {
GameObject* Target(GameObject* self, const std::string& path) { return path.empty() ? self : self->Find(path); }
}  // namespace

// Scale reads x alone because Apply writes one value to all three axes. A missing group or graphic
// counts as opaque, matching how it looks without one.
float UiAnimator::BaseValue(const UiCurve& c, GameObject* target) const {
  if (!target) return 0;
  auto* rt = target->GetComponent<RectTransform>();
  switch (c.property) {
    case UiCurve::Property::GroupAlpha:
      if (auto* g = target->GetComponent<CanvasGroup>()) return g->alpha();
      return 1;
    case UiCurve::Property::PositionX: return rt ? rt->anchoredPosition().x : 0;
    case UiCurve::Property::PositionY: return rt ? rt->anchoredPosition().y : 0;
    case UiCurve::Property::Scale: return target->transform().localScale().x;
    case UiCurve::Property::RotationZ: return rt ? rt->localRotationZ() : 0;
    case UiCurve::Property::GraphicAlpha:
      if (auto* g = target->GetComponent<Graphic>()) return g->color().a;
      return 1;
  }
  return 0;
}

void UiAnimator::Apply(const UiCurve& c, GameObject* target, float v) {
  if (!target) return;
  auto* rt = target->GetComponent<RectTransform>();
  switch (c.property) {
    case UiCurve::Property::GroupAlpha: {
      auto* g = target->GetComponent<CanvasGroup>();
      if (!g) g = target->AddComponent<CanvasGroup>();
      g->SetAlpha(std::clamp(v, 0.0f, 1.0f));
      break;
    }
    case UiCurve::Property::PositionX:
      if (rt) rt->SetAnchoredPosition({v, rt->anchoredPosition().y});
      break;
    case UiCurve::Property::PositionY:
      if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, v});
      break;
    case UiCurve::Property::Scale: target->transform().SetLocalScale({v, v, v}); break;
    case UiCurve::Property::RotationZ:
      if (rt) rt->SetLocalRotationZ(v);
      break;
    case UiCurve::Property::GraphicAlpha:
      if (auto* g = target->GetComponent<Graphic>()) {
        Color col = g->color();
        col.a = std::clamp(v, 0.0f, 1.0f);
        g->SetColor(col);
      }
      break;
  }
}

void UiAnimator::Play(const std::string& name) {
  const UiClip* clip = Find(name);
  if (!clip) {
    Log::Warning("UiAnimator on '" + this->name() + "': no state '" + name + "'");
    playing_ = false;
    return;
  }
  current_ = name;
  time_ = 0;
  playing_ = true;
  bases_.clear();
  // The bases must be read before Sample overwrites the properties they come from.
  for (auto& c : clip->curves) bases_.push_back(BaseValue(c, Target(gameObject(), c.path)));
  Sample();
}

void UiAnimator::Stop() { playing_ = false; }

void UiAnimator::Sample() {
  const UiClip* clip = Find(current_);
  if (!clip) return;
  for (std::size_t i = 0; i < clip->curves.size(); ++i) {
    const UiCurve& c = clip->curves[i];
    float v = c.Evaluate(time_);
    // A state replaced while it plays can have more curves than there are recorded bases; the
    // extra ones run without an offset.
    if (c.relative && i < bases_.size()) v += bases_[i];
    Apply(c, Target(gameObject(), c.path), v);
  }
}

void UiAnimator::OnEnable() {
  UIBehaviour::OnEnable();
  if (!UiAnimatorData::defaultState.empty() && !playing_) Play(UiAnimatorData::defaultState);
}

void UiAnimator::Update() {
  if (!playing_) return;
  const UiClip* clip = Find(current_);
  if (!clip) {
    playing_ = false;
    return;
  }
  float dt = float(UiAnimatorData::useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  if (dt <= 0) return;
  float length = clip->Length();
  float before = time_;
  time_ += dt;
  std::string state = current_;
  auto fireBetween = [&](float a, float b) {
    for (auto& [t, ev] : clip->events)
      if (t > a && t <= b) onEvent.Invoke(ev);
  };
  if (clip->loop && length > 0) {
    // One long frame can span several passes, each with its own events. With length 1, time 0.9
    // and a step of 0.3, events in (0.9, 1] fire first, then those up to 0.2. The slightly
    // negative start lets an event at time 0 pass the strict lower bound after a wrap.
    while (time_ > length) {
      fireBetween(before, length);
      time_ -= length;
      before = -1e-6f;
    }
    fireBetween(before, time_);
    Sample();
    return;
  }
  // A clip of zero length also comes here, even a looping one, and ends on its first step.
  // Sampling precedes the events, so listeners see the final values.
  bool ended = time_ >= length;
  if (ended) time_ = length;
  Sample();
  fireBetween(before, time_);
  // A listener may have started another state; only the state that ended stops.
  if (ended && playing_ && current_ == state) {
    // Cleared before the call, so that a listener can start the next state with Play and have it
    // keep running.
    playing_ = false;
    onStateEnd.Invoke(state);
  }
}

Component* UiAnimator::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<UiAnimator>();
  // Only the settings are copied. The current state, its time and its bases stay behind, as do the
  // listeners.
  static_cast<UiAnimatorData&>(*c) = static_cast<const UiAnimatorData&>(*this);
  return c;
}

}  // namespace engine::ui
