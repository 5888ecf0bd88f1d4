/*
 * Moves leader records between office and a country's prison list. A capture runs from
 * CaptureAndReplaceWorldLeader through TakePrisoner and AddPrisonerWithVisual to the portrait, and
 * a copy of the record joins the holder's list at the end. A release picks a country for each
 * prisoner and installs him through ReplaceWithLeader. Countries, leaders and scene objects can
 * vanish while a coroutine waits, so they are held by handles and tested again after a co_await.
 */
#include "operations/PrisonerService.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "leaders/PortraitTemplates.h"
#include "leaders/PrisonerPortrait.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderPrefab.h"
#include "leaders/WorldLeaderService.h"
#include "operations/Police.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct PrisonState {
  engine::Handle<engine::GameObject> holder;
  // Holds format names, each present from the insert in ReleasePrisoners until that coroutine
  // ends; IsReleasing reads the same set.
  std::set<std::string> releasing;  // prisons being opened
};
engine::StaticState<PrisonState> g_prison;

// An empty name for a missing country or record lets callers build their messages without testing
// first.
std::string DisplayName(const Country* c) { return c && c->data ? c->data->name : std::string(); }
}  // namespace

engine::GameObject* PrisonerService::GetPrisonerPortraitsHolder() {
  // The found object is kept, so the scene is searched again only when the handle no longer
  // resolves. A failed search is not remembered, and the next call tries again.
  if (g_prison->holder) return g_prison->holder.get();
  engine::GameObject* found = engine::Scene::Find("GameGUI/GameModals/PrisonerPortraits");
  if (!found) {
    engine::Log::Warning("PrisonerService: Could not find PrisonerPortraits holder.");
    return nullptr;
  }
  g_prison->holder = found;
  return found;
}

bool PrisonerService::IsReleasing(const Country* country) {
  return country && country->data && g_prison->releasing.count(country->data->formatName) > 0;
}

engine::Task<void> PrisonerService::CaptureAndReplaceWorldLeader(Country* country, Police* police) {
  if (!country || !police) co_return;
  WorldLeader* leader = country->GetMyWorldLeader();
  if (!leader) co_return;
  engine::Handle<WorldLeader> captured(leader);
  // The chopper's country is read out before the first wait, so the chopper itself is not needed
  // afterwards.
  engine::Handle<Country> holder(police->GetMyCountry());
  co_await TakePrisoner(leader, holder.get());
  // The leader may have left while the portrait flew: only one still in office is replaced.
  WorldLeader* still = captured.get();
  // If he is gone or dead there is nobody to replace, and the record already in the prison stays
  // there.
  if (!still || !still->data || !still->data->alive) co_return;
  if (still->IsCorrupt()) {
    still->ReplaceMeWithSameState();
    co_return;
  }
  // Toppled in office meanwhile: he rules on, so he is no prisoner.
  if (holder && holder->data) {
    // The capture appended his record at the end, so the search runs backwards and takes the
    // newest match. Names and country identify him, because other fields may have changed during
    // the flight.
    auto& prison = holder->data->prisoners;
    for (auto it = prison.rbegin(); it != prison.rend(); ++it)
      if (it->firstname == still->data->firstname && it->lastname == still->data->lastname &&
          it->countryFormatName == still->data->countryFormatName) {
        // A reverse iterator's base lies one element further on, hence the step before the
        // conversion: for the last element, next(it).base() is end() - 1, the element itself. The
        // erase invalidates the iterators, so the loop must stop here.
        prison.erase(std::next(it).base());
        break;
      }
  }
  engine::Log::Warning("PrisonerService: " + still->GetFullName() + " left corruption during the capture and stays in office.");
}

engine::Task<void> PrisonerService::TakePrisoner(WorldLeader* leader, Country* holder) {
  if (!leader) {
    engine::Log::Warning("PrisonerService: Tried to take null world leader prisoner.");
    co_return;
  }
  if (!holder) {
    engine::Log::Warning("PrisonerService: No police provided for prisoner " + leader->gameObject()->name() + ".");
    co_return;
  }
  Country* home = leader->GetMyCountry();
  const std::string homeName = DisplayName(home);
  const std::string holderName = DisplayName(holder);
  const std::string text = "I am being kidnapped by the filthy, freedom police from " +
                           ColorService::StateColoredText(holderName, holder->GetMyState(), true) +
                           "! This is an outrage!\n\n~ " + leader->GetFullName() + ", " +
                           (home ? ColorService::StateColoredText(homeName, home->GetMyState(), false) : homeName);
  NotificationService::LeaderMessage(
      holderName + " captured leader of " + homeName + "!", text, "PoliceCaptureWorldLeader",
      home && home->data ? std::optional<std::string>(home->data->formatName) : std::nullopt, "", 0, std::nullopt,
      true, 1, std::nullopt, false, std::nullopt);
  if (!leader->data) co_return;
  // The record is passed by value, so the prison gets the leader as he was at this moment,
  // whatever happens to him during the flight.
  co_await AddPrisonerWithVisual(holder, *leader->data);
}

engine::Task<void> PrisonerService::AddPrisonerWithVisual(Country* holder, WorldLeaderData record) {
  if (!holder || !holder->data) co_return;
  engine::Handle<Country> prison(holder);
  AudioService::PlaySFX("door_shut", 1.0f);
  PlayerLogService::AddOrModifyStat(StatNames::ImprisonedLeaders, 1);
  // A portrait that throws is only logged; the record must still reach the prison below. For the
  // same reason the portrait gets a copy and the original is moved only at the end.
  try {
    co_await CreatePrisonerPortrait(record, holder);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("PrisonerService: the prisoner portrait failed: ") + e.what());
  }
  // Into the prison after the flight, so a save during it never holds him twice.
  if (prison && prison->data) prison->data->prisoners.push_back(std::move(record));
}

engine::Task<void> PrisonerService::CreatePrisonerPortrait(WorldLeaderData record, Country* holder) {
  engine::Handle<engine::GameObject> parent = GetPrisonerPortraitsHolder();
  if (!parent) {
    engine::Log::Warning("PrisonerService: Could not find PrisonerPortraits holder.");
    co_return;
  }
  PortraitTemplates::EnsureRegistered();
  engine::Handle<engine::GameObject> object =
      co_await AssetService::LoadAtLeastOneObject(std::string(PortraitTemplates::kPrisonerTemplateKey), parent.get(), true);
  if (!object) {
    engine::Log::Warning("PrisonerService: Could not load prefab_prisoner_portrait.");
    co_return;
  }
  // An existing canvas group is reused, otherwise one is added. Alpha 0 keeps the portrait
  // invisible until Setup takes over.
  auto* group = object->GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = object->AddComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(0);
  auto* portrait = object->GetComponent<PrisonerPortrait>();
  if (!portrait) {
    engine::Log::Warning("PrisonerService: Prisoner portrait prefab is missing PrisonerPortrait component.");
    engine::Scene::Destroy(object.get());
    co_return;
  }
  // Setup is awaited to its end, so the object lives just as long as its showing. It may have been
  // destroyed meanwhile, hence the test before Destroy.
  co_await portrait->Setup(std::move(record), holder);
  if (object) engine::Scene::Destroy(object.get());
}

engine::Task<bool> PrisonerService::ReleasePrisoners(Country* country) {
  if (!country || !country->data || country->data->prisoners.empty()) co_return false;
  const std::string key = country->data->formatName;
  if (!g_prison->releasing.insert(key).second) co_return false;  // already being opened
  // The destructor takes the key out again on every way out, early returns and exceptions
  // included. It owns a copy of the key, so it works even if the country is gone by then.
  struct Opening {
    std::string key;
    ~Opening() { g_prison->releasing.erase(key); }
  } opening{key};
  engine::Handle<Country> prison(country);
  std::vector<std::string> lines;
  // The loop walks a copy, because the real list shrinks below and may change during each wait.
  const std::vector<WorldLeaderData> prisoners = country->data->prisoners;
  for (const WorldLeaderData& prisoner : prisoners) {
    // The candidate is looked up anew for each prisoner, so those installed earlier in this loop
    // count as ruling leaders.
    Country* candidate = FindCandidateToBeReplaced(prisoner);
    if (!candidate) continue;
    // Both names are taken before the wait, since the candidate may no longer exist after it.
    const std::string name = prisoner.firstname + " " + prisoner.lastname;
    const std::string where = DisplayName(candidate);
    engine::GameObject* made = co_await ReplaceWithLeader(candidate, prisoner);
    if (!made || !prison || !prison->data) continue;
    auto& list = prison->data->prisoners;
    // He leaves the list as soon as he rules, not at the end, so he is not held in both places
    // while the next prisoner is being installed.
    if (auto it = std::find(list.begin(), list.end(), prisoner); it != list.end()) list.erase(it);
    lines.push_back(engine::Format("<b>{0}</b> (Rank <b>{1}</b>) now leads <b>{2}</b>.", name, prisoner.rank, where));
    PlayerLogService::AddOrModifyStat(StatNames::FreedLeaders, 1);
  }
  if (!prison || !prison->data) co_return !lines.empty();
  if (!lines.empty())
    NotificationService::BossMessage("Prisoners Freed: " + prison->data->name, BuildPrisonersReleasedMessage(lines),
                                     "PrisonersReleased", "", 0.5f, prison->transform().position(), true, 1, true,
                                     nullptr, false, false);
  // Those still listed found no country or could not be installed; they go free without an office.
  prison->data->prisoners.clear();
  co_return !lines.empty();
}

Country* PrisonerService::FindCandidateToBeReplaced(const WorldLeaderData& prisoner) {
  const auto countries = WorldService::GetCountries();
  // His own country comes first. If it refuses him, the search below covers all countries.
  for (Country* c : countries)
    if (c->data && c->data->formatName == prisoner.countryFormatName) {
      if (CanReplaceLeader(c, prisoner)) return c;
      break;
    }
  // The weakest beatable leader is chosen, and the first one wins a tie. With leaders of rank 4, 2
  // and 2, a prisoner of rank 3 gets the first country of rank 2.
  Country* best = nullptr;
  int bestRank = 0;
  for (Country* c : countries) {
    if (!CanReplaceLeader(c, prisoner)) continue;
    // CanReplaceLeader has already proved that the leader and his record exist.
    const int rank = c->GetMyWorldLeader()->data->rank;
    if (!best || rank < bestRank) {
      best = c;
      bestRank = rank;
    }
  }
  return best;
}

bool PrisonerService::CanReplaceLeader(Country* country, const WorldLeaderData& prisoner) {
  if (!country || !country->data) return false;
  const PoliticalState state = country->GetMyState();
  if (state == PoliticalState::DEMOCRATIC || state == PoliticalState::LOST) return false;
  WorldLeader* leader = country->GetMyWorldLeader();
  // Equal rank is enough: a prisoner of rank 3 ousts a leader of rank 3, but not one of rank 4. A
  // country without a leader is refused.
  return leader && leader->data && prisoner.rank >= leader->data->rank;
}

engine::Task<engine::GameObject*> PrisonerService::ReplaceWithLeader(Country* country, WorldLeaderData record) {
  if (!country || !country->data) co_return nullptr;
  engine::Handle<Country> target(country);
  WorldLeaderPrefab::EnsureRegistered();
  engine::Handle<engine::GameObject> object = co_await AssetService::LoadAtLeastOneObject(kLeaderTemplateKey, nullptr, true);
  if (!object) co_return nullptr;
  if (!target) {
    engine::Scene::Destroy(object.get());
    co_return nullptr;
  }
  // The old leader goes only after the template has loaded and the country is known to exist, so a
  // failed load leaves him in office.
  target->RemoveMyWorldLeader();
  object->SetActive(false);
  auto* leader = object->GetComponent<WorldLeader>();
  target->SetMyWorldLeader(leader);
  auto data = std::make_shared<WorldLeaderData>(std::move(record));
  // The record still names the country he came from. It must name the new one, because captures
  // and releases match leaders by this field.
  data->countryFormatName = target->data->formatName;
  // Whatever the record carried from his earlier term is reset, so he starts alive and with no
  // successor state pending.
  data->alive = true;
  data->successorState = PoliticalState::NONE;
  engine::GameObject* made = co_await WorldLeaderService::SetupWorldLeader(leader, data, target.get());
  if (made)
    if (auto* piece = made->GetComponent<WorldLeader>()) StatusService::Refresh(piece);
  co_return made;
}

std::string PrisonerService::BuildPrisonersReleasedMessage(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  static const char* const kOne[] = {"We have released one leader back into the world:",
                                     "A prisoner has been granted freedom and a second chance at leadership:",
                                     "One former captive walks free, returning to power:"};
  static const char* const kMany[] = {
      "We have opened the gates and released innocent prisoners back into the world:",
      "Several leaders have been granted their freedom and returned to power:",
      "Former prisoners have been released, each reclaiming their place in the world:"};
  // The upper bound is exclusive, so the pick is 0 to 2 and fits both tables.
  const int pick = engine::Random::Range(0, 3);
  std::string text = lines.size() == 1 ? kOne[pick] : kMany[pick];
  text += "\n\n";
  // The break goes before each line but the first, so the text has no trailing newline.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// Gives one line per prisoner in list order, oldest capture first.
std::string PrisonerService::GetPrisonersText(Country* country) {
  if (!country || !country->data || country->data->prisoners.empty()) return "No prisoners yet";
  std::string text;
  for (std::size_t i = 0; i < country->data->prisoners.size(); ++i) {
    const auto& p = country->data->prisoners[i];
    text += (i ? "\n" : "") + engine::Format("<b>{0} (Rank {1})</b>", p.lastname, p.rank);
  }
  return text;
}

}  // namespace graft
