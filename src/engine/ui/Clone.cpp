/*
 * Copies an object tree in two passes. Copy recreates objects and components from the top down and
 * records each original with its copy in a CloneMap; Instantiate then has the cloneable copies
 * translate their references through that map. Both passes run inside one build batch, so first
 * callbacks wait until the references are in place.
 */
#include "engine/ui/Clone.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine::ui {

namespace {
GameObject* Copy(const GameObject* o, GameObject* parent, CloneMap& map, std::vector<ICloneable*>& made) {
  GameObject* go = GameObject::Create(o->name(), parent);
  go->SetTag(o->tag());
  go->SetLayer(o->layer());
  const Transform& t = o->transform();
  go->transform().SetLocalPosition(t.localPosition());
  go->transform().SetLocalRotation(t.localRotation());
  go->transform().SetLocalScale(t.localScale());
  go->SetActive(o->activeSelf());
  map.Add(o, go);
  for (Component* c : o->GetComponents<Component>()) {
    if (auto* cl = dynamic_cast<const ICloneable*>(c)) {
      if (Component* copy = cl->CloneInto(go)) {
        // Only components that were really made enter the map; a null from CloneInto leaves no
        // entry.
        map.Add(c, copy);
        if (auto* cc = dynamic_cast<ICloneable*>(copy)) made.push_back(cc);
      }
    } else {
      static std::set<std::string> warned;
      if (warned.insert(c->TypeName()).second)
        Log::Warning("UI: " + c->TypeName() + " cannot be copied; copies of '" + o->name() + "' go without it");
    }
  }
  for (std::size_t i = 0; i < o->childCount(); ++i) Copy(o->child(i), go, map, made);
  return go;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  CloneMap map;
  std::vector<ICloneable*> made;
  GameObject* root = nullptr;
  {
    Scene::BuildBatch batch;
    root = Copy(original, parent, map, made);
    root->SetName(original->name() + "(Clone)");
    // Needs the full map, since a reference may point to an object copied later than its holder.
    for (ICloneable* c : made) c->RemapReferences(map);
  }
  return root;
}

}  // namespace engine::ui
