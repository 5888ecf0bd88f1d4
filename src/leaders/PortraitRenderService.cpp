/*
 * Draws a leader's chosen parts onto the image layers of its portrait and adds accessory layers to
 * it. State and mood changes first let PortraitPartService update the record, then load and show
 * the textures at the stored addresses. Each layer draw takes a number from the portrait, and a
 * draw that is no longer the latest when its texture arrives leaves the layer alone. Leaders,
 * layers and records can go during an await, so the flows hold handles and check again after
 * waiting.
 */
#include "leaders/PortraitRenderService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Graphic.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitPartService.h"
#include "leaders/WorldLeader.h"

namespace graft {
namespace {
using engine::GameObject;
using TexturePtr = std::shared_ptr<engine::Texture>;
using T = PortraitPartTypes;

// Superseded is kept apart from Failed because only a failure calls for a substitute; a superseded
// layer already belongs to a newer draw.
enum class Drawn { Yes, Failed, Superseded };

// DrawStored finds a layer by its type's enum name, so these names, the enum's and the scene
// objects' must be spelled alike.
constexpr std::string_view kLayers[] = {"bg",    "silhouette", "eyes",   "eyes_closed", "mouth",
                                        "nose",  "brows",      "facial", "hair",        "frame"};

engine::ui::RawImage* ImageOf(GameObject* layer) { return layer ? layer->GetComponent<engine::ui::RawImage>() : nullptr; }

// Loads `address` and shows it on the layer, unless a newer draw of the layer began while
// the texture was loading.
engine::Task<Drawn> DrawLayer(std::shared_ptr<Portrait> portrait, std::string layer, std::string address) {
  GameObject* object = portrait->FindChild(layer);
  if (!ImageOf(object)) co_return Drawn::Failed;
  engine::Handle<GameObject> target(object);
  // The number is taken before the wait, so a draw begun during the load makes this one outdated.
  const auto draw = portrait->BeginLayerDraw(layer);
  TexturePtr texture = co_await PortraitRenderService::LoadTextureCachedAsync(address);
  // This comes before the texture check, so an outdated draw whose load failed does not report
  // Failed and set off a search for another background.
  if (!portrait->IsLatestLayerDraw(layer, draw)) co_return Drawn::Superseded;
  // On failure the layer keeps its earlier image and visibility.
  if (!texture || !target) co_return Drawn::Failed;
  ImageOf(target.get())->SetTexture(texture);
  target->SetActive(true);
  co_return Drawn::Yes;
}

engine::Task<Drawn> DrawStored(std::shared_ptr<Portrait> portrait, T type, std::string address) {
  // A blank address counts as Failed, so a leader without a background also reaches the
  // substitutes in ChangeStatePortraitAsync.
  if (!portrait || !portrait->GetPortraitObject() || engine::IsBlank(address)) co_return Drawn::Failed;
  const std::string layer(engine::EnumName(type));
  Drawn drawn = co_await DrawLayer(portrait, layer, address);
  // The portrait's data takes the address only once the image is on the layer.
  if (drawn == Drawn::Yes) PortraitRenderService::SetPartOnPortraitRuntime(portrait.get(), type, address);
  co_return drawn;
}

// Each entry gets one random key before sorting; a comparison that drew random numbers itself
// would break the consistent order a sort needs. Repeated entries keep their own keys, so weighted
// parts tend to come up earlier.
std::vector<PortraitPartRef> RandomOrder(std::vector<PortraitPartRef> list) {
  std::vector<std::pair<float, PortraitPartRef>> keyed;
  keyed.reserve(list.size());
  for (auto& p : list) keyed.emplace_back(engine::Random::Value(), std::move(p));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PortraitPartRef> out;
  out.reserve(keyed.size());
  for (auto& [key, p] : keyed) out.push_back(std::move(p));
  return out;
}

bool HasTag(const PortraitPart& part, std::string_view tag) {
  return std::any_of(part.tags.begin(), part.tags.end(), [&](const std::string& t) { return engine::EqualsIgnoreCase(t, tag); });
}

// Null means there is nothing to draw on or from; the selection made before it stays in the
// record.
std::shared_ptr<Portrait> DrawablePortraitOf(WorldLeader* leader) {
  if (!leader || !leader->portrait || !leader->portrait->GetPortraitObject() || !leader->data ||
      !leader->data->portraitData)
    return nullptr;
  return leader->portrait;
}

void EnsureAccessoryMaps(WorldLeader* leader) {
  if (leader && leader->data && !leader->data->portraitData) leader->data->portraitData.emplace();
}

}  // namespace

bool PortraitRenderService::IsPortraitLayerName(std::string_view name) {
  return std::find(std::begin(kLayers), std::end(kLayers), name) != std::end(kLayers);
}

// The root itself counts as a match before its descendants are searched.
GameObject* PortraitRenderService::FindChild(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  return root->FindDescendant(name);
}

void PortraitRenderService::SetPartOnPortraitRuntime(Portrait* portrait, PortraitPartTypes type,
                                                     const std::string& address) {
  if (!portrait || engine::IsBlank(address) || type == T::accessory) return;
  // The address only: the resolved part stays the selection's business.
  if (std::string* field = PortraitPartService::MutableAddress(portrait->data(), type)) *field = address;
}

engine::Task<void> PortraitRenderService::ApplyPortraitTexturesAsync(std::shared_ptr<Portrait> portrait) {
  if (!portrait || !portrait->GetPortraitObject() || !portrait->data()) co_return;
  // Layers are gathered as handles first because the loop below waits between them, and the object
  // tree may change meanwhile.
  std::vector<engine::Handle<GameObject>> layers;
  portrait->GetPortraitObject()->Walk([&](GameObject* o) {
    if (ImageOf(o) && IsPortraitLayerName(o->name())) layers.emplace_back(o);
    return true;
  });
  for (const auto& layer : layers) {
    if (!layer || !portrait->data()) continue;
    const std::string name = layer->name();
    auto address = PortraitPartService::GetTextureAddressByName(name, portrait->data()).value_or("");
    if (engine::IsBlank(address)) {
      // A number is taken though nothing loads, so that a draw still in flight cannot show the
      // layer again after it is hidden.
      portrait->BeginLayerDraw(name);
      layer->SetActive(false);
      continue;
    }
    const auto draw = portrait->BeginLayerDraw(name);
    TexturePtr texture = co_await LoadTextureCachedAsync(address);
    if (!layer || !portrait->IsLatestLayerDraw(name, draw)) continue;
    // Here a failed load hides the layer, whereas DrawLayer leaves the earlier image standing.
    if (!texture) {
      layer->SetActive(false);
      continue;
    }
    ImageOf(layer.get())->SetTexture(texture);
    layer->SetActive(true);
  }
}

engine::Task<bool> PortraitRenderService::ApplyStoredAddressToLayerAsync(std::shared_ptr<Portrait> portrait,
                                                                        PortraitPartTypes type, std::string address) {
  co_return co_await DrawStored(std::move(portrait), type, std::move(address)) == Drawn::Yes;
}

engine::Task<bool> PortraitRenderService::TryApplyPartAsync(std::shared_ptr<Portrait> portrait, PortraitData* pd,
                                                           PortraitPartTypes type, PortraitPartRef part) {
  if (!portrait || !portrait->GetPortraitObject() || !pd || !part) co_return false;
  Drawn drawn = co_await DrawStored(portrait, type, part->address);
  // The record may have gone with its leader while the texture loaded.
  if (drawn != Drawn::Yes || portrait->data() != pd) co_return false;
  PortraitPartService::SetStoredPart(pd, type, part);
  co_return true;
}

engine::Task<void> PortraitRenderService::ChangeStatePortraitAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  co_await PortraitPartService::ApplyStateSelectionAsync(leader);
  auto portrait = DrawablePortraitOf(self.get());
  if (!portrait) co_return;
  Drawn bg = co_await DrawStored(portrait, T::bg, self->data->portraitData->bg);
  if (!self) co_return;
  if (bg == Drawn::Failed) {
    auto candidates = RandomOrder(
        PortraitPartService::GetAvailableParts(self.get(), T::bg, PortraitPartService::PortraitAlignmentMode::StateStrict, true));
    // At most five substitutes are tried: a shuffled list of twelve is cut to its first five, a
    // shorter one is used whole.
    if (candidates.size() > 5) candidates.resize(5);
    for (const auto& candidate : candidates) {
      // Each attempt waits for a texture, so leader and record are checked anew before the
      // record's address is taken.
      if (!self || !self->data || !self->data->portraitData) co_return;
      if (co_await TryApplyPartAsync(portrait, &*self->data->portraitData, T::bg, candidate)) break;
    }
  }
  if (!self || !self->data || !self->data->portraitData) co_return;
  co_await DrawStored(portrait, T::frame, self->data->portraitData->frame);
}

engine::Task<void> PortraitRenderService::ChangeMoodPortraitAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  co_await PortraitPartService::ApplyMoodSelectionAsync(leader);
  auto portrait = DrawablePortraitOf(self.get());
  if (!portrait) co_return;
  for (T type : PortraitPartService::MoodOrder()) {
    if (!self || !self->data || !self->data->portraitData) co_return;
    // The address is read just before each draw, so a change made during an earlier layer's load
    // is picked up.
    co_await DrawStored(portrait, type, PortraitPartService::GetPartAddress(&*self->data->portraitData, type));
  }
}

engine::Task<void> PortraitRenderService::ApplyTemporaryFrameAsync(std::shared_ptr<Portrait> portrait,
                                                                  std::string frameAddress) {
  if (!portrait || !portrait->GetPortraitObject() || engine::IsBlank(frameAddress)) co_return;
  // Going past DrawStored leaves the frame address in the data untouched, which is what
  // RestoreDataFrameAsync later draws from.
  co_await DrawLayer(portrait, "frame", frameAddress);
}

engine::Task<void> PortraitRenderService::RestoreDataFrameAsync(std::shared_ptr<Portrait> portrait) {
  if (!portrait || !portrait->GetPortraitObject() || !portrait->data()) co_return;
  std::string frame = portrait->data()->frame;
  if (engine::IsBlank(frame)) co_return;
  co_await DrawLayer(portrait, "frame", frame);
}

engine::Task<void> PortraitRenderService::AddAccessoriesAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader || !leader->portrait || !leader->portrait->GetPortraitObject()) co_return;
  auto portrait = leader->portrait;
  EnsureAccessoryMaps(leader);
  if (!leader->data) co_return;
  // Accessories already on record are drawn again as they are, with no new roll of chances.
  if (!leader->data->portraitData->accessories.empty()) {
    // A copy is walked because the record may change or go while a texture loads.
    const auto stored = leader->data->portraitData->accessories;  // map order: the layers' numbers
    for (const auto& [category, address] : stored) {
      TexturePtr texture = co_await LoadTextureCachedAsync(address);
      if (!self) co_return;
      if (texture) AddAccessoryObject(portrait.get(), texture);
    }
    co_return;
  }
  co_await PortraitPartService::EnsurePartsLoadedAsync();
  if (!self) co_return;
  auto candidates = PortraitPartService::GetAvailableParts(self.get(), T::accessory,
                                                           PortraitPartService::PortraitAlignmentMode::StateLoose, true);
  std::vector<PortraitPartRef> glasses, hats, others;
  // A part tagged both glasses and hat enters both lists; only parts with neither tag go to the
  // others.
  for (const auto& p : candidates) {
    const bool g = HasTag(*p, "glasses"), h = HasTag(*p, "hat");
    if (g) glasses.push_back(p);
    if (h) hats.push_back(p);
    if (!g && !h) others.push_back(p);
  }
  glasses = RandomOrder(std::move(glasses));
  hats = RandomOrder(std::move(hats));
  others = RandomOrder(std::move(others));
  // The categories are rolled one after another and independently. When all three have candidates
  // and none is worn yet, no roll succeeds in 0.95 × 0.92 × 0.88, about 77% of cases.
  co_await TryAddRandomAccessoryFromCategory(self.get(), portrait, std::move(glasses), "glasses", 0.05f);
  if (!self) co_return;
  co_await TryAddRandomAccessoryFromCategory(self.get(), portrait, std::move(hats), "hat", 0.08f);
  if (!self) co_return;
  co_await TryAddRandomAccessoryFromCategory(self.get(), portrait, std::move(others), "accessory", 0.12f);
}

engine::Task<void> PortraitRenderService::TryAddRandomAccessoryFromCategory(WorldLeader* leader,
                                                                           std::shared_ptr<Portrait> portrait,
                                                                           std::vector<PortraitPartRef> candidates,
                                                                           std::string type, float chance) {
  engine::Handle<WorldLeader> self(leader);
  // A category the portrait already has is skipped, which keeps it to one accessory per category.
  if (!leader || !portrait || candidates.empty() || portrait->HasAccessory(type)) co_return;
  if (!(engine::Random::Value() < chance)) co_return;
  PortraitPartRef part = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  TexturePtr texture = co_await LoadTextureCachedAsync(part->address);
  // The accessory is recorded only once its texture is there, so a failed load leaves no entry
  // behind.
  if (!texture || !self) co_return;
  EnsureAccessoryMaps(self.get());
  portrait->SetAccessory(type, part);
  AddAccessoryObject(portrait.get(), texture);
}

void PortraitRenderService::AddAccessoryObject(Portrait* portrait, std::shared_ptr<engine::Texture> texture) {
  if (!portrait || !portrait->GetPortraitObject() || !texture) return;
  GameObject* eyes = portrait->FindChild("eyes");
  if (!eyes) return;
  GameObject* root = portrait->GetPortraitObject();
  // Cloning the eyes layer gives the accessory an image component and the same placement; without
  // that layer nothing is added.
  GameObject* copy = engine::ui::Instantiate(eyes, root);
  // The new name is not a layer name, so ApplyPortraitTexturesAsync passes the copy over instead
  // of drawing eyes on it.
  copy->SetName("accessory" + std::to_string(portrait->UpAccessoryCount()));
  if (auto* image = ImageOf(copy)) image->SetTexture(std::move(texture));
  // The copy takes the frame's index among its siblings. Indexes compare only under one parent,
  // hence the check; otherwise the copy goes last.
  if (GameObject* frame = portrait->FindChild("frame"); frame && frame->parent() == root) {
    copy->SetSiblingIndex(frame->siblingIndex());
  } else {
    copy->SetAsLastSibling();
  }
  // The eyes layer may have been hidden when it was cloned, so the copy is switched on explicitly.
  copy->SetActive(true);
}

}  // namespace graft
