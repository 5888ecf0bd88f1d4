/*
 * Works on the image layers under a portrait object: finding, hiding and fading them, blinking the
 * eyes and merging the layers into one texture. Record access goes through data(), which prefers
 * the handle's own copy to the owner's record, and layer access goes through FindChild or a walk
 * over the RawImage children. Both the object and the owner are held by handles that can become
 * empty, so the methods test them before use and do nothing, or return an empty result, when they
 * are gone.
 */
#include "leaders/Portrait.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "leaders/PortraitRenderService.h"
#include "leaders/WorldLeader.h"

namespace graft {
namespace {
using engine::GameObject;
using engine::ui::RawImage;

float Clamp01(float a) { return std::clamp(a, 0.0f, 1.0f); }

void SetAlpha(engine::ui::Graphic* g, float alpha) {
  auto c = g->color();
  c.a = Clamp01(alpha);
  g->SetColor(c);
}

// Leaves the eyes open whenever the blink ends, stopped by its host or not.
struct OpenEyesOnExit {
  // These are handles and not plain pointers because a layer can be destroyed while the blink is
  // waiting, and the destructor still runs after that.
  engine::Handle<GameObject> eyes, closed;
  ~OpenEyesOnExit() {
    if (eyes) eyes->SetActive(true);
    if (closed) closed->SetActive(false);
  }
};

engine::Routine Blink(engine::Handle<GameObject> root, engine::Handle<GameObject> eyes,
                      engine::Handle<GameObject> closed) {
  OpenEyesOnExit guard{eyes, closed};
  while (true) {
    if (eyes) eyes->SetActive(true);
    if (closed) closed->SetActive(false);
    // The object is tested again after each wait as well, since a screen may have hidden or
    // destroyed it meanwhile. Once the routine ends it does not resume by itself; showing the
    // portrait again needs a new BlinkRoutine.
    if (!root || !root->activeInHierarchy()) co_return;
    co_await engine::wait::RealSeconds{engine::Random::Range(5.0f, 9.0f)};
    if (!root || !root->activeInHierarchy()) co_return;
    if (eyes) eyes->SetActive(false);
    if (closed) closed->SetActive(true);
    co_await engine::wait::RealSeconds{0.15};
    if (!root || !root->activeInHierarchy()) co_return;
  }
}

// Gives the host a valid routine that ends at once when a portrait lacks one of the two eye
// layers.
engine::Routine NoBlink() { co_return; }

}  // namespace

void Portrait::SetOwner(WorldLeader* worldLeader) { owner = worldLeader; }

// The result points into the override or the owner's record and is not a copy, so writes through
// it change that record, and it must not be kept beyond the life of either.
PortraitData* Portrait::data() const {
  if (overrideData) return overrideData.get();
  WorldLeader* leader = owner.get();
  if (!leader || !leader->data || !leader->data->portraitData) return nullptr;
  return &*leader->data->portraitData;
}

std::shared_ptr<Portrait> Portrait::CreateView(GameObject* viewObject) const {
  auto view = std::make_shared<Portrait>();
  view->owner = owner;
  view->SetPortraitObject(viewObject);
  return view;
}

void Portrait::ReturnToOwner() {
  GameObject* object = GetPortraitObject();
  if (!object) return;
  WorldLeader* leader = owner.get();
  if (!leader) {
    engine::Scene::Destroy(object);
    // The handle is cleared along with the object, so a second ReturnToOwner finds nothing to do.
    portraitObject_.Reset();
    return;
  }
  object->SetActive(false);
  object->SetParent(leader->gameObject(), false);
}

GameObject* Portrait::FindChild(std::string_view name) const {
  return PortraitRenderService::FindChild(GetPortraitObject(), name);
}

void Portrait::HideEyesClosed() {
  if (GameObject* o = FindChild("eyes_closed")) o->SetActive(false);
}
void Portrait::HideFrame() {
  if (GameObject* o = FindChild("frame")) o->SetActive(false);
}
void Portrait::ShowFrame() {
  if (GameObject* o = FindChild("frame")) o->SetActive(true);
}

void Portrait::SetAccessory(const std::string& category, PortraitPartRef portraitPart) {
  PortraitData* pd = data();
  if (!pd || engine::IsBlank(category) || !portraitPart) return;
  // The address must be read before the next line moves the part away, because the moved-from
  // pointer is null. Both maps are written under the same category, and an earlier accessory there
  // is replaced.
  pd->accessories[category] = portraitPart->address;
  pd->accessoryParts[category] = std::move(portraitPart);
}

bool Portrait::HasAccessory(const std::string& category) const {
  const PortraitData* pd = data();
  return pd && !engine::IsBlank(category) && pd->accessories.count(category) > 0;
}

engine::Routine Portrait::BlinkRoutine() const {
  GameObject* eyes = FindChild("eyes");
  GameObject* closed = FindChild("eyes_closed");
  if (!eyes || !closed) return NoBlink();
  // The free coroutine receives only handles and never this, so a running blink does not depend on
  // the Portrait that started it.
  return Blink(GetPortraitObject(), eyes, closed);
}

void Portrait::SetTransparency(float alpha) {
  if (GameObject* root = GetPortraitObject())
    for (auto* image : root->GetComponentsInChildren<RawImage>(true)) SetAlpha(image, alpha);
}

void Portrait::SetLayerTransparency(std::string_view layerName, float alpha) {
  if (engine::IsBlank(layerName)) return;
  if (GameObject* layer = FindChild(layerName))
    if (auto* image = layer->GetComponent<RawImage>()) SetAlpha(image, alpha);
}

void Portrait::ResetLayerTransparency() { SetTransparency(1); }

void Portrait::SetPortraitTransparencyExceptFrame(float alpha) {
  GameObject* root = GetPortraitObject();
  if (!root) return;
  for (auto* image : root->GetComponentsInChildren<RawImage>(true))
    if (image->gameObject()->name() != "frame") SetAlpha(image, alpha);
  // The frame is set to full alpha, not merely skipped, so a fade applied to it earlier is undone.
  SetLayerTransparency("frame", 1);
}

void Portrait::SetOverallTransparency(float alpha) {
  GameObject* root = GetPortraitObject();
  if (!root) return;
  auto* group = root->GetComponent<engine::ui::CanvasGroup>();
  // The group is added on first use and reused afterwards. Fading through it leaves the alpha of
  // each layer's own colour untouched, so this fade and SetLayerTransparency can be combined.
  if (!group) group = root->AddComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(Clamp01(alpha));
}

void Portrait::FlattenToSingleTransparentImage(float alpha) {
  GameObject* root = GetPortraitObject();
  if (!root) return;
  std::vector<RawImage*> layers;
  for (auto* image : root->GetComponentsInChildren<RawImage>(true))
    if (image->texture() && image->gameObject() != root) layers.push_back(image);
  // Lower sibling indices are drawn first and so end up underneath. The sort is stable, so layers
  // with equal indices keep the order in which they were found.
  std::stable_sort(layers.begin(), layers.end(), [](RawImage* a, RawImage* b) {
    return a->gameObject()->siblingIndex() < b->gameObject()->siblingIndex();
  });
  if (layers.empty()) return;
  // The lowest layer sets the size of the result. A layer of another size is not drawn into it,
  // since the loop below pairs pixels by index without scaling.
  const int w = layers.front()->texture()->width(), h = layers.front()->texture()->height();
  const std::size_t n = static_cast<std::size_t>(w) * h;
  std::vector<float> buffer(n * 4, 0.0f);
  float unit[256];
  for (int v = 0; v < 256; ++v) unit[v] = v / 255.0f;
  for (RawImage* layer : layers) {
    const auto& tex = *layer->texture();
    if (tex.width() != w || tex.height() != h) continue;
    const std::uint8_t* src = tex.pixels().data();
    const auto tint = layer->color();
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* sp = src + i * 4;
      if (sp[3] == 0) continue;  // a = 0 leaves the pixel as it is
      float* d = &buffer[i * 4];
      const float a = unit[sp[3]] * tint.a;
      const float r = unit[sp[0]] * tint.r, g = unit[sp[1]] * tint.g, b = unit[sp[2]] * tint.b;
      if (a >= 1) {  // k = 0: the source covers what was there
        d[0] = r, d[1] = g, d[2] = b, d[3] = 1;
        continue;
      }
      // Source-over blending with colours kept unmultiplied. White at alpha 0.5 over black at
      // alpha 0.5 gives k = 0.5 and outA = 0.5 + 0.5 * 0.5 = 0.75; kept is 0.25, so each colour is
      // (0.5 + 0) / 0.75 = 0.667, stored below as 170 with alpha 191.
      const float k = 1 - a, outA = a + k * d[3];
      if (outA <= 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      const float kept = d[3] * k;
      d[0] = (r * a + d[0] * kept) / outA;
      d[1] = (g * a + d[1] * kept) / outA;
      d[2] = (b * a + d[2] * kept) / outA;
      d[3] = outA;
    }
  }
  auto flat = engine::Texture::Create(w, h, "PortraitFlattened");
  auto& px = flat->MutablePixels();
  // Clamping comes before the conversion because a tint above 1 could push a value past 255, which
  // does not fit the byte.
  for (std::size_t i = 0; i < n * 4; ++i)
    px[i] = static_cast<std::uint8_t>(std::nearbyint(std::clamp(buffer[i], 0.0f, 1.0f) * 255.0f));
  for (RawImage* layer : layers) layer->gameObject()->SetActive(false);
  auto* own = root->GetComponent<RawImage>();
  if (!own) own = root->AddComponent<RawImage>();
  own->SetTexture(flat);
  // The layer tints are already in the pixels, so the image is drawn white and only the requested
  // alpha is applied on top.
  own->SetColor({1, 1, 1, Clamp01(alpha)});
  own->SetRaycastTarget(false);
}

// One non-blank layer address is enough. Accessories do not count, so a record holding nothing
// else is reported as not set up.
bool Portrait::HasBeenSetup() const {
  const PortraitData* pd = data();
  if (!pd) return false;
  for (const std::string* a : {&pd->bg, &pd->frame, &pd->silhouette, &pd->hair, &pd->facial, &pd->brows, &pd->nose,
                               &pd->mouth, &pd->eyes, &pd->eyes_closed})
    if (!engine::IsBlank(*a)) return true;
  return false;
}

// If draws 1 and 2 of a layer have begun and the load for draw 1 finishes last, the stored number
// is 2 and draw 1 is refused. A layer that never began a draw gives false, and asking adds no
// entry.
bool Portrait::IsLatestLayerDraw(const std::string& layer, std::uint64_t draw) const {
  auto it = layerDraws_.find(layer);
  return it != layerDraws_.end() && it->second == draw;
}

}  // namespace graft
