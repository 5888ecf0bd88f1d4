// The world, leader and police lookups the message panels, toasts and music make
// (presentation/MessageLinks.h), defined up here where those subsystems are.
#include "presentation/MessageLinks.h"

#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "operations/CovertServices.h"
#include "core/records/PoliceConfig.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Either function may be empty. The lookups below test before calling, so installing an empty
// function brings back the game's own leaders and police records.
struct LinksState {
  MessageLinks::PortraitSource portraitSource;
  std::function<int()> policeCount;
};
engine::StaticState<LinksState> g_links;
}  // namespace

void MessageLinks::SetPortraitSource(PortraitSource source) { g_links->portraitSource = std::move(source); }

// A blank name is turned away before the world is asked, and an unknown one gives nullopt as well.
// A country without a data record still yields a view, named by the text that was asked for.
std::optional<MessageLinks::CountryView> MessageLinks::FindCountry(const std::string& formatName) {
  if (engine::IsBlank(formatName)) return std::nullopt;
  Country* country = WorldService::GetCountry(formatName);
  if (!country) return std::nullopt;
  CountryView view;
  view.name = country->data ? country->data->name : formatName;
  view.stateColor = ColorService::GetColor(country, false);
  view.position = country->transform().position();
  return view;
}

bool MessageLinks::DisplayCountry(const std::string& formatName) {
  Country* country = engine::IsBlank(formatName) ? nullptr : WorldService::GetCountry(formatName);
  if (!country) return false;
  // The display task is given to Forget instead of being awaited, so a true result means that the
  // country was found, not that its display has finished.
  engine::Forget(country->DisplayCountry());
  return true;
}

// The name is taken by value because the coroutine can suspend, and a reference to the caller's
// string might not last that long.
engine::Task<std::shared_ptr<Portrait>> MessageLinks::GetPortraitByWorldLeaderFormatName(std::string formatName) {
  if (g_links->portraitSource) co_return co_await g_links->portraitSource(formatName);
  WorldLeader* leader = WorldLeaderService::GetWorldLeader(formatName);
  if (!leader) co_return nullptr;
  co_return co_await leader->GetPortrait();
}

engine::Task<std::shared_ptr<Portrait>> MessageLinks::GetMessageLeaderPortrait(std::string formatName,
                                                                               std::shared_ptr<bool> hadLeader) {
  // An installed source counts as having a leader whatever portrait it returns. The flag is
  // written before the await, so it is already set while the portrait loads, and being shared it
  // outlives a caller that goes away.
  if (g_links->portraitSource) {
    if (hadLeader) *hadLeader = true;
    co_return co_await g_links->portraitSource(formatName);
  }
  WorldLeader* leader = nullptr;
  if (!engine::IsBlank(formatName)) leader = WorldLeaderService::GetWorldLeader(formatName);
  // A blank or unknown name falls back to any leader, so hadLeader is false only when the service
  // offers none at all.
  if (!leader) leader = WorldLeaderService::GetAnyWorldLeader();
  if (hadLeader) *hadLeader = leader != nullptr;
  if (!leader) co_return nullptr;
  co_return co_await leader->GetPortrait();
}

engine::GameObject* MessageLinks::PortraitObject(const Portrait& portrait) { return portrait.GetPortraitObject(); }

void MessageLinks::ReturnPortraitToOwner(Portrait& portrait) {
  engine::GameObject* object = portrait.GetPortraitObject();
  WorldLeader* owner = portrait.owner.get();
  // Without an owner the object stays where it is, unlike Portrait::ReturnToOwner, which destroys
  // it.
  if (!object || !owner) return;
  object->SetActive(false);
  object->SetParent(owner->gameObject(), false);
}

void MessageLinks::HidePortraitEyesAndFrame(Portrait& portrait) {
  engine::GameObject* object = portrait.GetPortraitObject();
  if (!object) return;
  for (const char* layer : {"eyes_closed", "frame"}) {
    // The object's own name is tested before its descendants, so a portrait object that is itself
    // the layer is hidden too.
    engine::GameObject* found = object->name() == layer ? object : object->FindDescendant(layer);
    if (found) found->SetActive(false);
  }
}

std::shared_ptr<Portrait> MessageLinks::CreatePortraitView(const Portrait& portrait, engine::GameObject* copy) {
  auto view = std::make_shared<Portrait>();
  // Only the owner and the object are carried over, not overrideData, so the view's data() reads
  // the owner's record.
  view->owner = portrait.owner;
  view->SetPortraitObject(copy);
  return view;
}

void MessageLinks::SetLivePoliceCountSource(std::function<int()> source) { g_links->policeCount = std::move(source); }
int MessageLinks::LivePoliceCount() {
  if (g_links->policeCount) return g_links->policeCount();
  return static_cast<int>(PoliceService::GetPolicesData().size());
}
int MessageLinks::PoliceMusicThreshold() { return PoliceConfig::CountryPoliceMusicThreshold(); }
int MessageLinks::CorruptedCountriesPercent() { return WorldService::GetCorruptedCountriesPercent(false); }

}  // namespace graft
