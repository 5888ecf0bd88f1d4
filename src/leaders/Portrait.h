#pragma once
// The handle of one leader portrait: its owner piece and the portrait object. (Stand-in
// until the portraits land: a handle with no object.)
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace graft {

class WorldLeader;

class Portrait {
 public:
  engine::Handle<WorldLeader> owner;
  engine::GameObject* GetPortraitObject() const { return portraitObject_.get(); }
  void SetPortraitObject(engine::GameObject* object) { portraitObject_ = object; }

 private:
  engine::Handle<engine::GameObject> portraitObject_;
};

}  // namespace graft
