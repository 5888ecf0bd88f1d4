/*
 * Prices and performs the exchange of two countries' leaders. The swap first changes the records
 * and the links between country and leader, then refreshes status and names, then moves the pieces
 * one after the other, and last updates scale, colours and facing. Moving a piece suspends the
 * coroutine, so all four objects are held by handles and checked again after each move.
 */
#include "operations/MoveLeaderService.h"

#include <algorithm>

#include "core/SceneUtilities.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "world/Country.h"
#include "world/CountryService.h"

namespace graft {
namespace {
// A leader without a data record counts as no leader, so callers may read `data` freely.
WorldLeader* LeaderOf(Country* c) {
  WorldLeader* l = c ? c->GetMyWorldLeader() : nullptr;
  return l && l->data ? l : nullptr;
}
}  // namespace

int MoveLeaderService::GetSwapPrice(Country* source, Country* target) {
  WorldLeader* a = LeaderOf(source);
  WorldLeader* b = LeaderOf(target);
  if (!a || !b) return 0;
  // Payments of 1000 and 4000 with ranks 3 and 5 cost 400 plus five times the rank cost. The
  // product is computed in 64 bits and clamped, so it cannot overflow the int result.
  const long long price = std::max(source->GetPayment(), target->GetPayment()) / 10 +
                          static_cast<long long>(std::max(a->data->rank, b->data->rank)) *
                              WorldLeaderConfig::MovementCostPerRank();
  return static_cast<int>(std::clamp<long long>(price, 0, INT32_MAX));
}

engine::Task<void> MoveLeaderService::SwapCountries(Country* countryA, Country* countryB) {
  engine::Handle<Country> a(countryA), b(countryB);
  engine::Handle<WorldLeader> la(LeaderOf(countryA)), lb(LeaderOf(countryB));
  if (!a || !b || !la || !lb || !a->data || !b->data) co_return;
  engine::Log::Info("SWAPPING " + la->GetFullName() + " from " + a->data->name + " with " + lb->GetFullName() +
                    " from " + b->data->name);
  // Only the records' country names are exchanged here; `a` and `b` keep their own data, so the
  // later steps can still read both.
  la->data->countryFormatName = b->data->formatName;
  lb->data->countryFormatName = a->data->formatName;
  a->SetMyWorldLeader(lb.get());
  b->SetMyWorldLeader(la.get());
  for (WorldLeader* l : {la.get(), lb.get()}) {
    StatusService::Refresh(l);
    if (auto* outline = l->gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true)) outline->SetOn(false);
  }
  la->gameObject()->SetName(WorldLeaderService::GenerateWorldLeaderObjectName(b.get(), la.get()));
  lb->gameObject()->SetName(WorldLeaderService::GenerateWorldLeaderObjectName(a.get(), lb.get()));
  co_await WorldLeaderService::PositionLeader(la->gameObject(), b.get());
  if (!la || !lb || !a || !b) co_return;
  co_await WorldLeaderService::PositionLeader(lb->gameObject(), a.get());
  if (!la || !lb || !a || !b) co_return;
  for (WorldLeader* l : {la.get(), lb.get()}) {
    l->FigureOutMyScale();
    WorldLeaderService::UpdatePieceColor(l, true);
  }
  CountryService::UpdateColor(a.get(), true);
  CountryService::UpdateColor(b.get(), true);
  for (WorldLeader* l : {la.get(), lb.get()})
    if (engine::GameObject* v = l->Visual())
      v->transform().SetLocalEulerAngles(glm::vec3(0, engine::Random::Range(-35.0f, 35.0f), 0));
  // Sorting has to follow the renaming above, since it goes by name.
  SceneObjectService::SortChildrenAlphabetically(la->gameObject()->parent());
}

}  // namespace graft
