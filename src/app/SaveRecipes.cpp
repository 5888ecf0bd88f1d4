#include "app/SaveRecipes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Record.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQService.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "narration/BountyService.h"
#include "operations/PoliceService.h"
#include "operations/Police.h"
#include "world/AllianceNameService.h"
#include "world/AllianceService.h"
#include "world/Country.h"
#include "world/MineralsService.h"
#include "world/NeighbourService.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::app {
namespace {
// The countries by their distance from `start` over land and sea borders, nearest first;
// countries out of reach follow in registry order.
std::vector<Country*> ByDistanceFrom(const std::string& start) {
  std::vector<Country*> order;
  std::set<std::string> seen{start};
  std::deque<std::string> queue{start};
  while (!queue.empty()) {
    const std::string f = queue.front();
    queue.pop_front();
    if (Country* c = WorldService::GetCountry(f)) order.push_back(c);
    for (Country* n : NeighbourService::GetNeighbourCountries(f))
      if (n && n->data && seen.insert(n->data->formatName).second) queue.push_back(n->data->formatName);
  }
  for (Country* c : WorldService::GetCountries())
    if (c->data && seen.insert(c->data->formatName).second) order.push_back(c);
  return order;
}

void Corrupt(Country* c) {
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  if (leader && leader->data && leader->data->state != PoliticalState::CORRUPTED)
    leader->ChangePoliticalState(PoliticalState::CORRUPTED);
}

void SetDate(int year) {
  if (WorldTimer* t = TimeService::GetWorldTimer()) {
    t->year = year;
    t->month = 1;
    t->day = 1;
  }
}

engine::Task<void> Frames(int n) {
  for (int i = 0; i < n; ++i) co_await engine::NextFrame();
}

engine::Task<void> Foothold(const std::string& home) {
  SetDate(1962);
  const auto near = ByDistanceFrom(home);
  for (std::size_t i = 0; i < near.size() && i < 5; ++i) Corrupt(near[i]);
  PlayerData* p = PlayerService::GetPlayerData();
  p->money = 1'500'000;
  if (std::find(p->buildingsUnlocked.begin(), p->buildingsUnlocked.end(), BuildingNames::PROPAGANDA_TOWER) ==
      p->buildingsUnlocked.end())
    p->buildingsUnlocked.push_back(BuildingNames::PROPAGANDA_TOWER);
  co_return;
}

engine::Task<void> Siege(const std::string& home) {
  SetDate(1968);
  const auto near = ByDistanceFrom(home);
  // The alliance: five democracies just beyond the homeland's own ring, at the door.
  std::vector<std::string> allies;
  for (std::size_t i = 4; i < near.size() && allies.size() < 5; ++i) {
    if (WorldLeader* l = near[i]->GetMyWorldLeader(); l && l->data && l->data->state != PoliticalState::DEMOCRATIC)
      l->ChangePoliticalState(PoliticalState::DEMOCRATIC);
    allies.push_back(near[i]->data->formatName);
  }
  // Then the 35 % of countries nearest the homeland corrupted, the allies left out.
  const std::size_t corrupted = static_cast<std::size_t>(std::ceil(0.35 * static_cast<double>(near.size())));
  std::size_t made = 0;
  for (std::size_t i = 0; i < near.size() && made < corrupted; ++i) {
    if (std::find(allies.begin(), allies.end(), near[i]->data->formatName) != allies.end()) continue;
    Corrupt(near[i]);
    ++made;
  }
  // Three veterans next to the homeland: leaders strong enough to be planted.
  for (std::size_t i = 1; i < near.size() && i < 4; ++i)
    if (WorldLeader* l = near[i]->GetMyWorldLeader(); l && l->data) l->data->rank = 7 + static_cast<int>(i);
  for (const std::string& f : allies) AllianceService::AddToAlliance(f);
  // Named as a founding names it, after its first two members' continents: the alliance's
  // messages and the guide show the name.
  if (World* w = WorldService::GetWorld(); w && w->data) {
    std::set<ContinentNames> founders;
    for (std::size_t i = 0; i < allies.size() && i < 2; ++i)
      if (Country* c = WorldService::GetCountry(allies[i]); c && c->data) founders.insert(c->data->continent);
    w->data->allianceName = AllianceNameService::GenerateAllianceName(founders, w->data->dissolvedAlliances).first;
    w->data->worldAggression = 70;
  }
  PlayerData* p = PlayerService::GetPlayerData();
  p->money = 4'000'000;
  if (std::find(p->upgradesUnlocked.begin(), p->upgradesUnlocked.end(), UpgradeNames::AUTO_MOVE) ==
      p->upgradesUnlocked.end())
    p->upgradesUnlocked.push_back(UpgradeNames::AUTO_MOVE);
  for (int i = 0; i < 3 && i < static_cast<int>(allies.size()); ++i) {
    Country* origin = WorldService::GetCountry(allies[static_cast<std::size_t>(i)]);
    if (!origin || !origin->data) continue;
    engine::GameObject* chopper = co_await PoliceService::CreateWorldPolice(
        origin->data->formatName, origin->data->militaryLevel, 2, 4, i, home, PoliceBehaviours::GUARDIAN);
    // A chopper writes its position on the steps it flies, and none runs while the recipe
    // holds the game paused: saved as it is, it would set out from the world's origin.
    if (Police* police = chopper ? chopper->GetComponent<Police>() : nullptr; police && police->data)
      police->data->currentPosition = SerializableVector3(chopper->transform().position());
  }
}

void Unlock(std::vector<BuildingNames>& list, BuildingNames kind) {
  if (std::find(list.begin(), list.end(), kind) == list.end()) list.push_back(kind);
}

// The HQ overview's test fixture: a game some years in, with buildings, upgrades (the
// relocator among them) and bounties to show.
engine::Task<void> Midgame(const std::string& home) {
  SetDate(1964);
  const auto near = ByDistanceFrom(home);
  // Where minerals may be found, read before the corruption rules its countries out.
  const auto candidates = MineralsService::GetMineralCandidates();
  std::vector<Country*> corrupted;
  for (std::size_t i = 0; i < near.size() && corrupted.size() < 8; ++i) {
    Corrupt(near[i]);
    corrupted.push_back(near[i]);
  }
  PhaseService::Unlock(Phases::PROPAGANDA);
  PhaseService::Unlock(Phases::MINERALS);
  PhaseService::Unlock(Phases::BOUNTIES);
  PlayerData* p = PlayerService::GetPlayerData();
  Unlock(p->buildingsUnlocked, BuildingNames::PROPAGANDA_TOWER);
  Unlock(p->buildingsUnlocked, BuildingNames::MINERAL_MINE);
  // The mine on the nearest corrupted country that may hold minerals, a tower on each of
  // the next two; never on the homeland.
  Country* mine = nullptr;
  for (Country* c : corrupted)
    if (c->data->formatName != home && std::find(candidates.begin(), candidates.end(), c) != candidates.end()) {
      mine = c;
      break;
    }
  if (mine) {
    StatusService::AddStatus(mine, CountryStatuses::HAS_MINERALS);
    co_await BuildingService::Build(mine, BuildingNames::MINERAL_MINE);
  }
  int towers = 0;
  for (Country* c : corrupted) {
    if (towers == 2) break;
    if (c == mine || c->data->formatName == home) continue;
    if (co_await BuildingService::Build(c, BuildingNames::PROPAGANDA_TOWER)) ++towers;
  }
  // Five upgrades bought, the relocator among them, and two more on offer.
  p->money = 10'000'000;
  for (UpgradeNames u : {UpgradeNames::AUTO_MOVE, UpgradeNames::HQ_PIPES_MK1, UpgradeNames::HQ_PIPES_MK2,
                         UpgradeNames::ASSASSINS_AIM_MK1, UpgradeNames::ASSASSINS_SPEED_MK1})
    if (ShopUpgrade* upgrade = HQUpgradesService::GetUpgrade(u)) {
      HQUpgradesService::UnlockUpgrade(u);
      HQUpgradesService::BuyUpgrade(upgrade);
    }
  HQUpgradesService::UnlockUpgrade(UpgradeNames::HQ_PIPES_MK3);
  HQUpgradesService::UnlockUpgrade(UpgradeNames::LEADER_ACADEMY);
  // Bounties on the two nearest democracies.
  int bounties = 0;
  for (Country* c : near) {
    if (bounties == 2) break;
    WorldLeader* leader = c->GetMyWorldLeader();
    if (!leader || !leader->data || leader->data->state != PoliticalState::DEMOCRATIC) continue;
    BountyService::StartBounty(leader, BountyService::GetBountyPrice(c, 1), HQService::GetBossBoss());
    ++bounties;
  }
  p->money = 2'400'000;
}

engine::Task<void> Endgame(const std::string& home) {
  SetDate(1976);
  const auto near = ByDistanceFrom(home);
  // All but the seven farthest countries corrupted: seven democracies left.
  const std::size_t keep = std::min<std::size_t>(7, near.size());
  for (std::size_t i = 0; i + keep < near.size(); ++i) Corrupt(near[i]);
  for (std::size_t i = near.size() - keep; i < near.size(); ++i)
    if (WorldLeader* l = near[i]->GetMyWorldLeader(); l && l->data && l->data->state != PoliticalState::DEMOCRATIC)
      l->ChangePoliticalState(PoliticalState::DEMOCRATIC);
  PlayerLogService::AddOrModifyStat(StatNames::Exposed, 25 - PlayerLogService::GetStat(StatNames::Exposed));
  PlayerService::GetPlayerData()->money = 12'000'000;
  co_return;
}
}  // namespace

const std::vector<std::string>& ScenarioRecipeNames() {
  static const std::vector<std::string> names{"Foothold", "Siege", "Endgame"};
  return names;
}

engine::Task<bool> MakeScenarioSave(std::string recipe, std::string outPath) {
  GameEngine* e = GameEngineService::Engine();
  if (!e || !e->CurrentGameState) co_return false;
  engine::Handle<GameEngine> engine(e);
  e->Pause();
  const std::string home = e->CurrentGameState->hqData->homelandFormatName;
  if (recipe == "Foothold") co_await Foothold(home);
  else if (recipe == "Siege") co_await Siege(home);
  else if (recipe == "Endgame") co_await Endgame(home);
  else if (recipe == "Midgame") co_await Midgame(home);
  else co_return false;
  // The world answers the changes (colours, pipes, statuses) before it is saved.
  co_await Frames(30);
  if (!engine || !engine->CurrentGameState) co_return false;
  GameState snapshot = GameStateService::SnapState(*engine->CurrentGameState);
  // Every play of a scenario is a session of its own, with its own seed and no event due.
  snapshot.sessionId.reset();
  snapshot.seed = 0;
  snapshot.pendingWorldEvent.reset();
  std::string error;
  if (!engine::Files::WriteTextAtomic(outPath, engine::ToJsonText(snapshot) + "\n", &error)) {
    engine::Log::Error("--make-save: could not write " + outPath + ": " + error);
    co_return false;
  }
  co_return true;
}

}  // namespace graft::app
