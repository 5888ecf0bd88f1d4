#pragma once
// The runtime handle of one portrait: the object whose children are the image layers
// (named after the part types, accessories "accessory1", "accessory2", ...), the record it
// shows and, for a leader's own portrait, the leader piece that owns it. Never saved.
//
// The record (`data()`) is the handle's own copy when it has one (detached portraits of
// saved records), else the owner's portrait record. Screens borrow a leader's portrait
// object and give it back with ReturnToOwner, or show a view of a copy (CreateView).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/records/PortraitData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace graft {

class WorldLeader;

class Portrait {
 public:
  std::shared_ptr<PortraitData> overrideData;
  engine::Handle<WorldLeader> owner;
  int accessoryCount = 0;

  PortraitData* data() const;
  void SetData(std::shared_ptr<PortraitData> portraitData) { overrideData = std::move(portraitData); }
  void SetOwner(WorldLeader* worldLeader);
  engine::GameObject* GetPortraitObject() const { return portraitObject_.get(); }
  void SetPortraitObject(engine::GameObject* object) { portraitObject_ = object; }

  // A handle on `viewObject` (a copy of this portrait's object) with the same owner.
  std::shared_ptr<Portrait> CreateView(engine::GameObject* viewObject) const;
  // Parks the object, inactive, under the owner piece. Without an owner the borrowed
  // object has nowhere to go and is destroyed, so it never lingers under a panel.
  void ReturnToOwner();
  void HideEyesClosed();
  void HideFrame();
  void ShowFrame();
  int UpAccessoryCount() { return ++accessoryCount; }
  void SetAccessory(const std::string& category, PortraitPartRef portraitPart);
  bool HasAccessory(const std::string& category) const;
  // Blinks every 5 to 9 s of real time for 0.15 s, until the object is inactive or gone.
  // However it ends (stopped by its host too), the eyes are left open and the closed eyes
  // hidden.
  engine::Routine BlinkRoutine() const;
  // The first object of that name in the hierarchy, the root and inactive ones included.
  engine::GameObject* FindChild(std::string_view name) const;

  void SetTransparency(float alpha);
  void SetLayerTransparency(std::string_view layerName, float alpha);
  void ResetLayerTransparency();
  void SetPortraitTransparencyExceptFrame(float alpha);
  void SetOverallTransparency(float alpha);
  // Composes every layer image into one texture on the processor, hides the layers and
  // shows the result on the portrait object itself.
  void FlattenToSingleTransparentImage(float alpha);
  bool HasBeenSetup() const;

  // Every change of a layer's picture takes the next draw number of that layer; a load
  // that finishes after a newer draw began is dropped, so the last request wins.
  std::uint64_t BeginLayerDraw(const std::string& layer) { return ++layerDraws_[layer]; }
  bool IsLatestLayerDraw(const std::string& layer, std::uint64_t draw) const;

 private:
  engine::Handle<engine::GameObject> portraitObject_;
  std::map<std::string, std::uint64_t> layerDraws_;
};

}  // namespace graft
