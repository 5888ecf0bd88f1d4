/*
 * Connects a component to its object and to the scene's bookkeeping. Changes of the enabled and
 * asleep flags are passed on to SceneInternals only when the value really changes. Routines are
 * handed over to entries in the scene state, which carry their host so that a component can find
 * and stop its own.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneState.h"

namespace engine {

Component::~Component() { SceneInternals::Unregister(this); }

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled)
    SceneInternals::Enable(this);
  else
    SceneInternals::Disable(this);
}

void Component::SetUpdateAsleep(bool asleep) {
  if (updateAsleep_ == asleep) return;
  updateAsleep_ = asleep;
  SceneInternals::SyncCallbackDue(this);
}

bool Component::UpdateWalkPassed() const {
  const auto& s = GetSceneState();
  // Another frame number means that this frame's walk has not begun, so no place has been passed.
  if (s.updateWalkFrame != Time::frameCount()) return false;
  // With the walk at slot 5, a component in slot 3 has been passed, while one in slot 5 has not.
  return s.updateWalkAt == SceneState::kWalkDone || s.updateWalkAt > callbackIndex_[kUpdateList];
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces: logs name the class as the game calls it.
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

RoutineId Component::StartRoutine(Routine routine) {
  // Release hands the coroutine over to this function, so a refused one has to be destroyed here.
  auto handle = routine.Release();
  if (!handle) return {};
  if (!live_) {
    Log::Warning("Refusing to start a routine on " + TypeName() + " of '" + name() +
                 "': it is not active and enabled");
    handle.destroy();
    return {};
  }
  auto& s = GetSceneState();
  auto entry = std::make_unique<RoutineEntry>();
  entry->handle = handle;
  entry->host = this;
  entry->hostHandle = Handle<Component>(this);
  entry->id = s.nextRoutineId++;
  entry->slot = s.routines.size();
  ++routineCount_;
  handle.promise().entry = entry.get();
  // The entry lives on the heap, so this reference survives the vector growing when the routine
  // starts others.
  RoutineEntry& e = *entry;
  s.routines.push_back(std::move(entry));
  // Copied before the routine runs, so that the return value does not depend on the entry still
  // existing afterwards.
  RoutineId id{e.id};
  SceneInternals::Resume(e);  // runs to its first wait
  return id;
}

void Component::StopRoutine(RoutineId id) {
  if (!id) return;
  for (auto& e : GetSceneState().routines)
    if (e && e->id == id.value && e->host == this) {
      // A routine that stops itself is still executing, and its frame must not be destroyed under
      // it; it is only marked. One that is waiting is destroyed at once.
      e->stopped = true;
      if (!e->running) SceneInternals::DestroyRoutine(*e);
      return;
    }
}

void Component::StopAllRoutines() { SceneInternals::StopRoutinesOf(this); }

}  // namespace engine
