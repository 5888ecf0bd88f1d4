/*
 * Keeps the continents and compares each one's leaders with what the player has on record.
 * ContinentCheck is the way in for changes: it finds the continent through GetContinent, which
 * builds and fills the list when needed, then records a gain or loss and announces it. A gain
 * leads on to the memo, whose callback shows the final message.
 */
#include "world/ContinentService.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Statics.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// The owned pointers keep the continents alive at fixed addresses while the vector grows, so the
// raw pointers in list stay valid and can be handed out.
struct ContinentState {
  std::vector<std::unique_ptr<Continent>> owned;
  std::vector<Continent*> list;
  bool countriesFilled = false;
};
engine::StaticState<ContinentState> g_continents;

template <class Kind>
void Add(ContinentState& state) {
  state.owned.push_back(std::make_unique<Kind>());
  state.list.push_back(state.owned.back().get());
}

// The countries are known once the registry holds them all with their records. Asked
// earlier (a screen opened before the world build), the continents stay empty for now
// rather than for good: an empty continent would count as taken at its first check.
void FillCountriesOnceTheyExist(ContinentState& state) {
  // Filling appends, so a second pass would list every country twice.
  if (state.countriesFilled) return;
  const std::vector<Country*> countries = WorldService::GetCountries();
  // It is all or nothing: one country without its record leaves every continent unfilled until a
  // later call.
  if (countries.empty() || std::any_of(countries.begin(), countries.end(), [](Country* c) { return !c->data; }))
    return;
  for (Continent* continent : state.list)
    for (Country* country : countries)
      if (country->data->continent == continent->continentName) continent->Countries.emplace_back(country);
  state.countriesFilled = true;
}
}  // namespace

const std::vector<Continent*>& ContinentService::GetContinents() {
  auto& state = *g_continents;
  if (state.list.empty()) {
    Add<Africa>(state);
    Add<Asia>(state);
    Add<Europe>(state);
    Add<NorthAmerica>(state);
    Add<SouthAmerica>(state);
    Add<SouthEastAsia>(state);
    Add<WestAsia>(state);
  }
  // This runs on every call, not just the first, because the continents may have been made before
  // the countries were ready.
  FillCountriesOnceTheyExist(state);
  return state.list;
}

Continent* ContinentService::GetContinent(ContinentNames name) {
  for (Continent* continent : GetContinents())
    if (continent->continentName == name) return continent;
  throw std::runtime_error(engine::Format("Continent '{0}' was not found. This is bad!", engine::EnumName(name)));
}

void ContinentService::ContinentCheck(ContinentNames name) {
  Player* player = PlayerService::GetPlayer();
  // The lookup comes before the player check, so an unknown name throws even when there is no
  // player.
  Continent* continent = GetContinent(name);
  if (!player || !player->data) return;
  bool taken = true;
  for (const auto& handle : continent->Countries) {
    Country* country = handle.get();
    if (!country) continue;
    // Returning here keeps the player's record as it is, since a country between two leaders
    // proves neither a gain nor a loss.
    if (!country->GetMyWorldLeader()) return;
    // One leader who is not corrupt settles the answer, so the countries after him are not looked
    // at, even one without a leader.
    if (!country->HasCorruptLeader()) {
      taken = false;
      break;
    }
  }
  const bool held = player->HasContinent(name);
  // Only a difference between record and finding acts, so checking again without a change plays no
  // sound and shows no message.
  if (held && !taken) {
    std::erase(player->data->takenContinents, name);
    BubbleService::CreateMegaMessage(engine::ToUpperAscii(continent->displayName) + " LOST",
                                     ColorService::GetColor(PoliticalState::DEMOCRATIC, false), true);
    AudioService::PlayContinentLoss();
  } else if (!held && taken) {
    player->data->takenContinents.push_back(name);
    AudioService::PlayContinentWin();
    ShowContinentTakenMessages(continent);
  }
}

void ContinentService::ShowContinentTakenMessages(Continent* continent) {
  if (!continent) return;
  const std::string display = continent->displayName;
  // Rounding is needed because 1.3f - 1 falls just under 0.3: times 100 it gives 29.99999, which a
  // plain cast would turn into 29 instead of 30.
  const auto percent = static_cast<int>(std::nearbyint((continent->bonus - 1.0f) * 100.0f));
  const std::string text = "Every country in <b>" + display +
                           "</b> now answers to us. Owning this entire continent means it will pay " +
                           engine::Format("<color=#{0}><b>{1}% more</b></color>.\n\n",
                                          ColorService::ToHex(ColorService::CashColor), percent) +
                           "Keep the countries under control. Lose one, and we lose the bonus.";
  const std::string key = "continent_taken_" + engine::ToLowerAscii(engine::EnumName(continent->continentName));
  // The callback holds its own copy of the display name, because it runs after this function has
  // returned.
  NotificationService::BossMessage(
      display + " Is Ours", text, key, "", 0, std::nullopt, true, 1, true,
      [display] {
        BubbleService::CreateMegaMessage(engine::ToUpperAscii(display) + " TAKEN",
                                         ColorService::GetColor(PoliticalState::CORRUPTED, false), true);
      },
      false, false);
}

}  // namespace graft
