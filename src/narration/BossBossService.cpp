#include "narration/BossBossService.h"

#include "engine/core/Format.h"
#include "engine/scene/Handle.h"
#include "leaders/VIPWorldLeaderService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"

namespace graft {
namespace {

// The employer's announcement of a VIP leader taking power.
void AnnounceVip(WorldLeader* leader, Country* country, const VIPWorldLeaderSpecification* spec) {
  const std::string countryName = country->data ? country->data->name : "";
  const int rank = leader->data->rank;
  std::string text;
  if (spec && !spec->description.empty()) {
    text = "<b>\"" + spec->description + "\"</b>\n\n" +
           engine::Format(" <b>{1}</b> has received a superleader with the title <b>{2}</b> (Rank <b>{3}</b>). "
                          "Besides being a superleader <b>{4}</b> can be placed near democratic countries to "
                          "prevent bad influence.",
                          std::string(), countryName, leader->GetTitle(), rank, leader->GetFancyName());
  } else {
    text = engine::Format("The country has received a superleader (Rank <b>{0}</b>)", rank);
  }
  const std::string formatName = leader->data->countryFormatName;
  NotificationService::LeaderMessage(leader->GetFullName() + " takes power!", text,
                                     "vip_leader_" + leader->data->firstname + "_" + leader->data->lastname,
                                     formatName, formatName, 0, std::nullopt, true, 1,
                                     leader->GetFullName() + " joins " + countryName + "!", false,
                                     std::string("super_worldleader"));
}

}  // namespace

engine::Task<void> BossBossService::CreateWorldLeaderReplacement(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (country && VIPWorldLeaderService::ShouldCreateVIPLeader(country.get())) {
    if (co_await VIPWorldLeaderService::TryCreateVIPLeader(country.get())) {
      engine::Handle<WorldLeader> leader(country ? country->GetMyWorldLeader() : nullptr);
      if (!leader || !leader->data) co_return;
      auto spec = co_await VIPWorldLeaderService::GetSpecification(leader->data->firstname, leader->data->lastname);
      if (leader && leader->data && country) AnnounceVip(leader.get(), country.get(), spec.get());
      co_return;
    }
  }
  co_await WorldLeaderService::CreateWorldLeader(country.get(), PoliticalState::CORRUPTED, false);
}

}  // namespace graft

namespace graft {

void BossBossService::WarnIfHQMoveRecommended(Police*) {}

}  // namespace graft
