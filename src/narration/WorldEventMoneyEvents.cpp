// The kinds that trade money against damage to the player's corrupted countries: a
// democratic wave halved for a price, money for lower development, discipline lost unless
// paid for, and oligarchs' money at the cost of suspicion.
#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "core/EconomyService.h"
#include "engine/async/Task.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "narration/WorldEventConfig.h"
#include "narration/WorldEventKinds.h"
#include "narration/WorldEventService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
std::string Money(long long amount) { return EconomyService::ProperFormat(amount, true); }

// Used when an event found no target. The secondary text copied from the definition is cleared
// along with hiding the button, and the matching ApplyPrimaryChoice returns early, so the
// remaining button just closes the modal.
void OneButton(WorldEventPresentation& p, const std::string& label) {
  p.primaryButtonText = label;
  p.secondaryButtonText.clear();
  p.showSecondaryButton = false;
}

// Scaled money of a 64-bit base, held at the 32-bit range the amounts are kept in.
int ScaledSum(long long base) { return WorldEventConfig::ScaleMoneyAmount(static_cast<int>(std::min(base, 2147483647LL))); }

// Reads data without a check, so the list may hold only countries with a record; the eligibility
// filters of the callers ensure that.
void SortByName(std::vector<Country*>& list) {
  std::stable_sort(list.begin(), list.end(), [](Country* a, Country* b) { return a->data->name < b->data->name; });
}

const char* Countries(std::size_t n) { return n == 1 ? "country" : "countries"; }
}  // namespace

// ---- DemocraticBomb ----------------------------------------------------------------------

std::vector<Country*> DemocraticBomb::GetEligibleCountries() {
  const std::string homeland = HQService::GetHomelandFormatName();
  std::vector<Country*> out;
  for (Country* c : WorldService::GetCountries(PoliticalState::CORRUPTED)) {
    // The homeland is left out by name here, and CanWorldEventConvertCountry checks for the
    // headquarters again when the wave is applied.
    if (!c || !c->data || c->data->formatName == homeland) continue;
    WorldLeader* leader = c->GetMyWorldLeader();
    // A country qualifies only through a living leader of rank 7 or lower. Rank 8 and above
    // resists the wave, and a country without a leader is not eligible either.
    if (!leader || !leader->data || !leader->data->alive || leader->data->rank >= 8) continue;
    out.push_back(c);
  }
  return out;
}

int DemocraticBomb::DetermineRandomAmount(const WorldEventSpecification* specification,
                                          const std::vector<Country*>& eligible) const {
  // The wave is limited by both the definition and the eligible countries. With 12 eligible and a
  // limit of 10, m is 10 and the bounds passed are 4 and 11; with 3 eligible they are 1 and 4.
  // Setup makes sure m is at least 1, so the lower bound stays below the upper one.
  const int m = std::min(_maxAffected, static_cast<int>(eligible.size()));
  if (m >= 4) return WorldEventService::GetDeterministicRange(specification, "democratic-bomb-amount", 4, m + 1);
  return WorldEventService::GetDeterministicRange(specification, "democratic-bomb-amount-small", 1, m + 1);
}

// Rounds down, so 7 countries with a divider of 2 leave 3, and a single country leaves 0, which
// means paying spares it. Setup holds the divider at 1 or more, so the result never exceeds count.
int DemocraticBomb::GetReducedCount(int count) const {
  if (count <= 0) return 0;
  return static_cast<int>(std::floor(static_cast<float>(count) / static_cast<float>(_reductionDivider)));
}

int DemocraticBomb::CalculateReductionPrice(const std::vector<Country*>& countries) {
  // Five payments per country, summed in 64 bits so that many large payments cannot overflow
  // before ScaledSum caps them. Payments of 1000 and 3000 give 20000, which the first-year factor
  // of 1.15 turns into 23000. An empty list costs 0.
  long long sum = 0;
  for (Country* c : countries)
    if (c) sum += 5LL * c->GetPayment();
  return ScaledSum(sum);
}

// Moves the camera to one country only, the first with a record, instead of starting a focus for
// each. DevelopmentDecrease uses it as well.
void DemocraticBomb::FocusFirstCountry(const std::vector<Country*>& countries) {
  for (Country* c : countries)
    if (c && c->data) {
      FocusCountry(c);
      return;
    }
}

void DemocraticBomb::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  // Stores the specification first, because the Spec() calls below dereference it; the argument
  // must therefore not be null.
  WorldEventBase::Setup(std::move(specification));
  // A definition without this data keeps the field defaults, a limit of 10 and a divider of 2.
  if (auto d = Spec()->GetData<DemocraticBombData>()) {
    _maxAffected = d->maxAffected;
    _reductionDivider = d->reductionDivider;
  }
  // A divider of 0 or less would divide by zero; a limit of 0 or less would still convert
  // one country. Both are held at 1.
  if (_reductionDivider < 1 || _maxAffected < 1) {
    engine::Log::Warning("DemocraticBomb: '" + Spec()->identifier +
                         "' has maxAffected or reductionDivider below 1; using 1.");
    _reductionDivider = std::max(1, _reductionDivider);
    _maxAffected = std::max(1, _maxAffected);
  }
  const auto eligible = GetEligibleCountries();
  // Leaves both lists empty and the price at 0. BuildPresentation and both choices take an empty
  // candidate list as nothing to convert.
  if (eligible.empty()) return;
  auto ordered = WorldEventService::OrderDeterministically(eligible, Spec(), "democratic-bomb-candidates");
  const int n = DetermineRandomAmount(Spec(), ordered);
  // The seeded order decides who is hit, and sorting by name comes only after the cut. Sorting
  // earlier would favour countries early in the alphabet. The min keeps the end iterator inside
  // the list.
  _candidateCountries.assign(ordered.begin(), ordered.begin() + std::min<std::size_t>(n, ordered.size()));
  SortByName(_candidateCountries);
  const int r = GetReducedCount(static_cast<int>(_candidateCountries.size()));
  // The reduced list is the front of the sorted candidates, so the countries that still convert
  // after payment are a subset of those named in the text.
  _reducedCountries.assign(_candidateCountries.begin(), _candidateCountries.begin() + r);
  // Priced on all candidates, not just the spared ones, and fixed at set-up, so the sum shown is
  // the sum charged.
  _reductionPrice = CalculateReductionPrice(_candidateCountries);
}

std::unique_ptr<WorldEventPresentation> DemocraticBomb::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (_candidateCountries.empty()) {
    p->descriptionLeft += "\n\nDemocratic pressure is rising, but red leadership is too strong.";
    OneButton(*p, "Splendid!");
    return p;
  }
  const std::size_t n = _candidateCountries.size(), r = _reducedCountries.size();
  // Paying is offered only if it spares at least one country and the money is there. With a
  // divider of 1, r equals n and the offer disappears.
  const bool offered = r < n && EconomyService::CanAfford(_reductionPrice);
  // Zero takes the plural, so a lone candidate reads "reduce to 0 countries".
  const char* word = r == 1 ? "country" : "countries";
  p->primaryButtonText = engine::Format("Let {0} turn democratic", n);
  p->showSecondaryButton = offered;
  p->secondaryButtonText = offered ? engine::Format("Pay {0} to reduce to {1} {2}", Money(_reductionPrice), r, word) : "";
  p->descriptionLeft += "\n\nA democratic wave is sweeping through corrupted regions.\n\nThe following countries can "
                        "convert: <b>" + JoinCountryNames(_candidateCountries) + "</b>.";
  if (offered)
    p->descriptionLeft +=
        engine::Format("\n\nYou can pay <b>{0}</b> to reduce the damage to <b>{1}</b> {2}.", Money(_reductionPrice), r, word);
  return p;
}

void DemocraticBomb::ApplyPrimaryChoice(WorldEventModal*) {
  if (_candidateCountries.empty()) return;
  // The camera request and the conversions are started without waiting for them, so the modal can
  // close at once.
  FocusFirstCountry(_candidateCountries);
  for (Country* c : _candidateCountries)
    if (CanWorldEventConvertCountry(c, PoliticalState::DEMOCRATIC)) engine::Forget(c->ConvertToDemocracy());
}

void DemocraticBomb::ApplySecondaryChoice(WorldEventModal*) {
  if (_candidateCountries.empty()) return;
  // Payment precedes the conversions. The balance is tested here again through Pay, since the
  // offer was based on what could be afforded when the text was built.
  if (!EconomyService::Pay(_reductionPrice, CostCategories::WORLD_EVENT_DEMOCRATIC_SPREAD)) return;
  // The reduced list can be empty, as with a single candidate and a divider of 2; then nothing is
  // focused and nothing converts.
  FocusFirstCountry(_reducedCountries);
  for (Country* c : _reducedCountries)
    if (CanWorldEventConvertCountry(c, PoliticalState::DEMOCRATIC)) engine::Forget(c->ConvertToDemocracy());
}

// ---- DevelopmentDecrease -----------------------------------------------------------------

std::vector<Country*> DevelopmentDecrease::GetCandidateSource(const WorldEventSpecification* specification) {
  // A definition that names no countries draws on the whole world. One that names only blank or
  // unknown countries gives an empty list instead, not the world.
  if (!specification || specification->countryFormatNames.empty()) return WorldService::GetCountries();
  std::vector<Country*> out;
  for (const auto& name : specification->countryFormatNames)
    if (!engine::IsBlank(name))
      if (Country* c = WorldService::GetCountry(name)) out.push_back(c);
  return out;
}

// Only corrupted countries above level 1 qualify, so each one has at least one level to lose. The
// result is in seeded order, which Setup relies on when it cuts the list to size.
std::vector<Country*> DevelopmentDecrease::GetEligibleCountries(const WorldEventSpecification* specification) const {
  std::vector<Country*> eligible;
  for (Country* c : GetCandidateSource(specification))
    if (c && c->data && c->GetMyState() == PoliticalState::CORRUPTED &&
        c->data->developmentLevel > MinimumDevelopmentLevel)
      eligible.push_back(c);
  return WorldEventService::OrderDeterministically(eligible, specification, "development-decrease-candidates");
}

// Adds up the scaled increase per country for the text. It must use the same constant as
// ApplyPrimaryChoice, or the number shown would not match the deal.
int DevelopmentDecrease::GetAggressionIncrease() const {
  int sum = 0;
  for (Country* c : _affectedCountries)
    sum += WorldService::GetCountryScaledAggressionIncrease(c, WorldAggressionIncreasePerCountry);
  return sum;
}

void DevelopmentDecrease::FocusFirstCountry() const { DemocraticBomb::FocusFirstCountry(_affectedCountries); }

void DevelopmentDecrease::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  const auto d = Spec()->GetData<DevelopmentDecreaseData>();
  // The amount is scaled once, at set-up, and the same value is shown and later paid. Without data
  // the base of 3000000 becomes 3450000 in the first year.
  _moneyAmount = WorldEventConfig::ScaleMoneyAmount(d ? d->moneyAmount : 3000000);
  // Held at 1 or more: a count of 0 would leave no country affected, and a negative decrease would
  // raise development.
  _affectedCountryCount = std::max(1, d ? d->affectedCountries : 3);
  _developmentDecrease = std::max(1, d ? d->developmentDecrease : 1);
  auto eligible = GetEligibleCountries(Spec());
  // Cut while still in seeded order; the sort by name below then affects only how the names are
  // listed.
  if (eligible.size() > static_cast<std::size_t>(_affectedCountryCount)) eligible.resize(_affectedCountryCount);
  _affectedCountries = std::move(eligible);
  SortByName(_affectedCountries);
}

std::unique_ptr<WorldEventPresentation> DevelopmentDecrease::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (_affectedCountries.empty()) {
    p->descriptionLeft += "\n\nThere are no corrupted countries with enough development to exploit.";
    OneButton(*p, "Nothing happens");
    return p;
  }
  const std::string money = Money(_moneyAmount), names = JoinCountryNames(_affectedCountries);
  p->primaryButtonText = "Take " + money;
  // The second button stays visible here, since the presentation shows it by default, and its
  // choice has an empty body.
  p->secondaryButtonText = "Nothing happens";
  // The text says "up to" because the loss stops at the minimum level: a country at level 2 with a
  // decrease of 3 loses just one.
  p->descriptionLeft += "\n\nA \"no education for everyone\"-deal can bring <b>" + money +
                        "</b> into your wallet, but <b>" + names + "</b> will lose up to " +
                        engine::Format("<b>{0}</b> development {1}.", _developmentDecrease,
                                       _developmentDecrease == 1 ? "level" : "levels") +
                        "\n\nAffected " + Countries(_affectedCountries.size()) + ": <b>" + names + "</b>." +
                        engine::Format(" Taking the deal will also increase world aggression by <b>{0}</b>.",
                                       GetAggressionIncrease());
  return p;
}

void DevelopmentDecrease::ApplyPrimaryChoice(WorldEventModal*) {
  if (_affectedCountries.empty()) return;
  FocusFirstCountry();
  // The money is paid once for the whole deal, while aggression and the development loss apply per
  // country in the loop.
  EconomyService::Collect(_moneyAmount);
  EconomyService::CreateIncomeStatement(_moneyAmount);
  for (Country* c : _affectedCountries) {
    if (!c || !c->data) continue;
    WorldService::IncreaseWorldAggression(c, WorldAggressionIncreasePerCountry);
    // Clamped at level 1, so level 2 with a decrease of 3 ends at 1 rather than -1.
    c->data->developmentLevel = std::max(MinimumDevelopmentLevel, c->data->developmentLevel - _developmentDecrease);
  }
}

// ---- DisciplineChaos ---------------------------------------------------------------------

int DisciplineChaos::CalculateProtectionPrice(Country* country, const std::vector<Country*>& neighbours) {
  // Two payments for each affected country, the target included. A neighbour paying 1500 and a
  // target paying 2500 make 8000, or 9200 after the first-year factor of 1.15. Without any country
  // the price is 0.
  long long sum = 0;
  for (Country* n : neighbours)
    if (n && n->data) sum += 2LL * n->GetPayment();
  if (country && country->data) sum += 2LL * country->GetPayment();
  return ScaledSum(sum);
}

// The target comes first, so it also leads the list of names in the text; the neighbours follow in
// name order.
std::vector<Country*> DisciplineChaos::GetAffectedCountries() const {
  std::vector<Country*> out;
  if (_targetCountry) out.push_back(_targetCountry);
  out.insert(out.end(), _neighbourCountries.begin(), _neighbourCountries.end());
  return out;
}

void DisciplineChaos::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  if (auto d = Spec()->GetData<DisciplineChaosData>()) {
    _disciplineLoss = d->disciplineLoss;
    _disciplineLossWithPayment = d->disciplineLossWithPayment;
  }
  // The HQ country may be picked here and among the neighbours, because this event lowers
  // discipline and leaves the political state alone.
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::CORRUPTED, false);
  // A null target is fine: it yields no neighbours, and the price then comes out as 0.
  _neighbourCountries = GetNeighbourCandidates(_targetCountry, false, {PoliticalState::CORRUPTED});
  _protectionPrice = CalculateProtectionPrice(_targetCountry, _neighbourCountries);
}

std::unique_ptr<WorldEventPresentation> DisciplineChaos::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (!_targetCountry || !_targetCountry->data) {
    p->descriptionLeft += "\n\nFortunately, this chaos could not find a foothold.";
    OneButton(*p, "Good");
    return p;
  }
  const std::string money = Money(_protectionPrice);
  // Read once, so the button and the paragraph below agree on whether paying is possible.
  const bool affordable = EconomyService::CanAfford(_protectionPrice);
  p->primaryButtonText = engine::Format("Do not pay - lose {0} discipline", _disciplineLoss);
  p->showSecondaryButton = affordable;
  p->secondaryButtonText = affordable ? "Pay " + money + " to reduce damage" : "";
  p->descriptionLeft +=
      "\n\nDiscipline loss is spreading from <b>" + NameOf(_targetCountry) + "</b>. " +
      (_neighbourCountries.empty() ? "The country affected by more chaos and less discipline is"
                                   : "Countries affected by more chaos and less discipline are") +
      " <b>" + JoinCountryNames(GetAffectedCountries()) + "</b>." +
      engine::Format("\n\nIf you do nothing, they will lose <b>{0}</b> discipline.", _disciplineLoss);
  p->descriptionLeft +=
      affordable ? "\n\nYou can pay <b>" + money + "</b> " +
                       engine::Format("to reduce the discipline loss to <b>{0}</b>.", _disciplineLossWithPayment)
                 : "\n\nYou cannot afford the <b>" + money + "</b> required to reduce the damage.";
  return p;
}

// Both choices end here and differ only in the amount. The target and its neighbours lose the
// same, with a floor of 0: discipline 15 less 20 becomes 0, while 50 becomes 30.
void DisciplineChaos::ApplyDisciplineLoss(int amount) {
  if (!_targetCountry || !_targetCountry->data) return;
  FocusCountry(_targetCountry);
  _targetCountry->data->discipline = std::max(0, _targetCountry->data->discipline - amount);
  for (Country* n : _neighbourCountries)
    if (n && n->data) n->data->discipline = std::max(0, n->data->discipline - amount);
}

void DisciplineChaos::ApplyPrimaryChoice(WorldEventModal*) { ApplyDisciplineLoss(_disciplineLoss); }

void DisciplineChaos::ApplySecondaryChoice(WorldEventModal*) {
  // Tested before Pay, so the player is not charged when there is no target to protect.
  if (!_targetCountry || !_targetCountry->data) return;
  if (EconomyService::Pay(_protectionPrice, CostCategories::WORLD_EVENT_DEMOCRATIC_SPREAD))
    ApplyDisciplineLoss(_disciplineLossWithPayment);
}

// ---- OligarchMoney -----------------------------------------------------------------------

void OligarchMoney::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  // The HQ country is allowed, since taking the money does not change the target's state.
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::CORRUPTED, false);
  const auto d = Spec()->GetData<OligarchMoneyData>();
  // Without data the base is 1000000 and the strength 1. The amount is scaled once here, so the
  // sum offered is the sum collected.
  _moneyAmount = WorldEventConfig::ScaleMoneyAmount(d ? d->moneyAmount : 1000000);
  _suspicionSteps = SuspicionSpreadSteps;
  _suspicionStrength = d ? d->suspicionStrength : 1;
}

// Only a democratic country with a living leader can grow suspicious; a country whose leader is
// missing or dead does not count.
bool OligarchMoney::CanReceiveSuspicion(const Country* c) {
  if (!c || !c->data || c->GetMyState() != PoliticalState::DEMOCRATIC) return false;
  WorldLeader* leader = c->GetMyWorldLeader();
  return leader && leader->data && leader->data->alive;
}

// Looks at the state in the leader's own record, not the country's. A country without a leader
// lets suspicion pass through, while a null country stops it.
bool OligarchMoney::BlocksSuspicionSpread(const Country* c) {
  if (!c) return true;
  WorldLeader* leader = c->GetMyWorldLeader();
  return leader && leader->data && leader->data->state == PoliticalState::LOST;
}

// Searches outwards from the target, breadth first, for a country that could become suspicious. It
// changes nothing and serves only to choose the wording; the spreading itself is left to
// NeighbourService in ApplyPrimaryChoice.
bool OligarchMoney::HasSuspicionReceiver() const {
  if (!_targetCountry || !_targetCountry->data || _suspicionSteps <= 0) return false;
  std::deque<std::pair<Country*, int>> queue{{_targetCountry, 0}};
  // The target is marked from the start, so the search cannot come back to it and count it as a
  // receiver.
  std::set<std::string> visited{_targetCountry->data->formatName};
  while (!queue.empty()) {
    auto [country, depth] = queue.front();
    queue.pop_front();
    if (depth > 0) {
      // Receiving is tested before the depth limit, so countries at the last step still count
      // although the search does not go past them. With 2 steps, neighbours and their neighbours
      // are examined, but nothing further out.
      if (CanReceiveSuspicion(country)) return true;
      if (depth >= _suspicionSteps || BlocksSuspicionSpread(country)) continue;
    } else if (depth >= _suspicionSteps) {
      continue;
    }
    for (Country* n : NeighbourService::GetNeighbourCountries(country->data->formatName))
      if (n && n->data && visited.insert(n->data->formatName).second) queue.push_back({n, depth + 1});
  }
  return false;
}

std::unique_ptr<WorldEventPresentation> OligarchMoney::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (!_targetCountry || !_targetCountry->data) {
    p->descriptionLeft += "\n\nUnfortunately, none of the involved countries are under your control.";
    OneButton(*p, "Too bad");
    return p;
  }
  const std::string name = NameOf(_targetCountry), money = Money(_moneyAmount);
  // Uses the same constant as ApplyPrimaryChoice; keep the two together so that the text matches
  // the effect.
  const int aggression = WorldService::GetCountryScaledAggressionIncrease(_targetCountry, WorldAggressionIncrease);
  p->primaryButtonText = "Take " + money;
  p->secondaryButtonText = "Stay quiet";
  p->descriptionLeft += "\n\nOligarchs from <b>" + name + "</b> are ready to move <b>" + money + "</b> into your operation.";
  // Only the part about suspicion depends on the search; aggression rises in both cases, so both
  // texts state it.
  if (HasSuspicionReceiver())
    p->descriptionLeft += "\n\nTaking the money will raise suspicion around <b>" + name + "</b> " +
                          engine::Format("and increase world aggression by <b>{0}</b>. Saying no keeps everything quiet.",
                                         aggression);
  else
    p->descriptionLeft += "\n\nNo suspicion will be raised since there are no " +
                          ColorService::StateColoredText("democratic", PoliticalState::DEMOCRATIC, false) +
                          " countries close enough to notice. " +
                          engine::Format("However, accepting the funds will still increase world aggression by <b>{0}</b>.",
                                         aggression);
  return p;
}

void OligarchMoney::ApplyPrimaryChoice(WorldEventModal*) {
  if (!_targetCountry || !_targetCountry->data) return;
  FocusCountry(_targetCountry);
  EconomyService::Collect(_moneyAmount);
  EconomyService::CreateIncomeStatement(_moneyAmount);
  WorldService::IncreaseWorldAggression(_targetCountry, WorldAggressionIncrease);
  // Called whether or not HasSuspicionReceiver found anyone, with the steps and strength fixed at
  // set-up.
  NeighbourService::SpreadSuspicionToNeighbours(_targetCountry->data->formatName, HQService::GetHomelandFormatName(),
                                                _suspicionSteps, _suspicionStrength, true);
}

// ---- the kind table ----------------------------------------------------------------------

std::unique_ptr<WorldEventBase> MakeWorldEvent(WorldEventTypes type) {
  // Returns a new object without a specification, so Setup must run before BuildPresentation,
  // which would otherwise return null. A new kind needs its own case here, or its definitions get
  // no event.
  switch (type) {
    case WorldEventTypes::CorruptedNeighbourSpread: return std::make_unique<CorruptedNeighbourSpread>();
    case WorldEventTypes::CorruptedTakeover: return std::make_unique<CorruptedTakeover>();
    case WorldEventTypes::DemocraticNeighbourSpread: return std::make_unique<DemocraticNeighbourSpread>();
    case WorldEventTypes::DemocraticBomb: return std::make_unique<DemocraticBomb>();
    case WorldEventTypes::DemocraticTakeover: return std::make_unique<DemocraticTakeover>();
    case WorldEventTypes::DevelopmentDecrease: return std::make_unique<DevelopmentDecrease>();
    case WorldEventTypes::DisciplineChaos: return std::make_unique<DisciplineChaos>();
    case WorldEventTypes::LunaticInspiration: return std::make_unique<LunaticInspiration>();
    case WorldEventTypes::OligarchMoney: return std::make_unique<OligarchMoney>();
  }
  // Reached for a value with no case above, so callers must check for null.
  return nullptr;
}

}  // namespace graft
