// The kinds that turn countries' political states: corruption spreading to neighbours, a
// country offered for free, democratic pressure on neighbours, an uprising that money
// stops, and a leader willing to defect.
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
#include "operations/PrisonerService.h"
#include "world/Continent.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
std::string Money(long long amount) { return EconomyService::ProperFormat(amount, true); }

// Leaves the player a single button. The secondary label is emptied as well as hidden, so no text
// set earlier can remain on the presentation.
void OneButton(WorldEventPresentation& p, const std::string& label) {
  p.primaryButtonText = label;
  p.secondaryButtonText.clear();
  p.showSecondaryButton = false;
}

// Gives false for a null country, an office with no leader, a leader without a record and a dead
// leader, so a true result also means that GetMyWorldLeader can be dereferenced.
bool LeaderAlive(const Country* c) {
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  return leader && leader->data && leader->data->alive;
}
}  // namespace

// ---- CorruptedNeighbourSpread ------------------------------------------------------------

void CorruptedNeighbourSpread::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  // The specification is moved into the base here, so the parameter must not be read afterwards;
  // the lines below go through Spec(). The same order holds in each Setup of this file.
  WorldEventBase::Setup(std::move(specification));
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::CORRUPTED, false);
  // The neighbours are chosen once, at setup, and kept. The text, the quoted aggression and the
  // conversion therefore all work from the same list. Both democratic and lost neighbours qualify,
  // while corrupted ones have nothing to change.
  _candidateCountries =
      GetNeighbourCandidates(_targetCountry, true, {PoliticalState::DEMOCRATIC, PoliticalState::LOST});
}

// Scales the increase for each candidate separately and then adds up, because the amount depends
// on the country. Three candidates scaled to 2, 3 and 1 give 6, and an empty list gives 0. The sum
// covers the whole list, before the checks that ApplyPrimaryChoice makes country by country.
int CorruptedNeighbourSpread::GetAggressionIncrease() const {
  int sum = 0;
  for (Country* c : _candidateCountries)
    sum += WorldService::GetCountryScaledAggressionIncrease(c, WorldAggressionIncreasePerCountry);
  return sum;
}

std::unique_ptr<WorldEventPresentation> CorruptedNeighbourSpread::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  // Three cases: no source country, a source with nobody left to convert, and a real offer. Only
  // the last one has two buttons. In the first two ApplyPrimaryChoice returns at its first line,
  // so the single button changes nothing.
  if (!_targetCountry) {
    p->descriptionLeft += "\n\nUnfortunately you do not have this country.";
    OneButton(*p, "Too bad");
  } else if (_candidateCountries.empty()) {
    p->descriptionLeft += "\n\nCorrupted pressure is spreading from <b>" + NameOf(_targetCountry) +
                          "</b>.\n\nThere are no neighbours left to corrupt.";
    OneButton(*p, "Too bad");
  } else {
    // Selects singular or plural wording throughout the sentence below; the list is known to be
    // non-empty in this branch.
    const bool one = _candidateCountries.size() == 1;
    p->primaryButtonText = "Corrupt them all!";
    p->secondaryButtonText = "No thanks";
    p->descriptionLeft += "\n\nCorrupted pressure is spreading from <b>" + NameOf(_targetCountry) + "</b>. " +
                          (one ? "A nearby country willing to go corrupt is" : "Countries willing to go corrupt include") +
                          " <b>" + JoinCountryNames(_candidateCountries) + "</b>. " +
                          (one ? "Convert it for free, however it will make a lot of noise."
                               : "Convert them for free, however it will make a lot of noise.") +
                          engine::Format(" Accepting will increase world aggression by <b>{0}</b>.", GetAggressionIncrease());
  }
  return p;
}

void CorruptedNeighbourSpread::ApplyPrimaryChoice(WorldEventModal*) {
  if (!_targetCountry || _candidateCountries.empty()) return;
  FocusCountry(_targetCountry);
  const std::string homeland = HQService::GetHomelandFormatName();
  for (Country* c : _candidateCountries) {
    // Checked again for each country because its state or its leader may have changed since Setup
    // made the list. A country that fails is skipped alone and the rest are still converted.
    // LeaderAlive also protects the leader call at the end of the loop body.
    if (!CanWorldEventConvertCountry(c, PoliticalState::CORRUPTED) || !LeaderAlive(c)) continue;
    // Aggression and suspicion are raised while the country still has its old state; the change of
    // state comes last. Keep this order if either of them is to see the country as it was before
    // turning.
    WorldService::IncreaseWorldAggression(c, WorldAggressionIncreasePerCountry);
    NeighbourService::SpreadSuspicionToNeighbours(c->data->formatName, homeland, 2, 1, false);
    // The sitting leader stays in office and changes sides, unlike in CorruptedTakeover, where the
    // leader is replaced.
    c->GetMyWorldLeader()->ChangePoliticalState(PoliticalState::CORRUPTED);
  }
}

// ---- CorruptedTakeover -------------------------------------------------------------------

void CorruptedTakeover::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  // Only a democratic country can be the target. The result may be null, which BuildPresentation
  // and ApplyPrimaryChoice both handle.
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::DEMOCRATIC, true);
}

std::unique_ptr<WorldEventPresentation> CorruptedTakeover::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  // The record is tested along with the pointer, so a target without one gets the same text as no
  // target at all.
  if (_targetCountry && _targetCountry->data) {
    const std::string name = NameOf(_targetCountry);
    p->primaryButtonText = "Get " + name;
    p->secondaryButtonText = "No thanks";
    // The quoted figure is scaled for this particular country from WorldAggressionIncrease, the
    // same constant that ApplyPrimaryChoice hands to IncreaseWorldAggression. Change the constant
    // and both follow.
    p->descriptionLeft +=
        "\n\nYou are being offered <b>" + name + "</b> on a silver plate." +
        engine::Format(
            "\n\nIf you accept, the country will fall into your grip, increasing world aggression by <b>{0}</b>. ",
            WorldService::GetCountryScaledAggressionIncrease(_targetCountry, WorldAggressionIncrease)) +
        "If you refuse, it remains democratic.";
  } else {
    p->descriptionLeft += "\n\nCorrupted pressure is rising, but no valid target could be found.";
    OneButton(*p, "Nothing happens");
  }
  return p;
}

void CorruptedTakeover::ApplyPrimaryChoice(WorldEventModal*) {
  Country* t = _targetCountry;
  if (!t || !t->data || !t->GetMyWorldLeader()) return;  // between two leaders: left as it is
  // The country may have changed between the offer and the answer, so eligibility is decided now.
  // Returning here comes before any effect: no camera move, no aggression, no new leader.
  if (!CanWorldEventConvertCountry(t, PoliticalState::CORRUPTED)) return;
  FocusCountry(t);
  // Raised before the leader is replaced, so the increase is worked out for the country as it
  // stood when the offer was accepted.
  WorldService::IncreaseWorldAggression(t, WorldAggressionIncrease);
  t->ReplaceLeader(PoliticalState::CORRUPTED);
}

// ---- DemocraticNeighbourSpread -----------------------------------------------------------

Country* DemocraticNeighbourSpread::PickOneCountry(const std::vector<std::string>& names) const {
  // Unlike the other kinds here, this one takes a source country in any political state. Blank
  // names and names without a country or record are dropped, then the seeded order decides and its
  // first entry wins. The same seed and date thus give the same country. A name listed twice gets
  // the same key twice, which does not alter who comes first.
  std::vector<Country*> candidates;
  for (const auto& name : names) {
    if (engine::IsBlank(name)) continue;
    Country* c = WorldService::GetCountry(name);
    if (c && c->data) candidates.push_back(c);
  }
  // The label is part of the hashed key, so changing it changes which country is picked for an
  // existing seed and date.
  const auto ordered = WorldEventService::OrderDeterministically(candidates, Spec(), "target-country:any-state");
  return ordered.empty() ? nullptr : ordered.front();
}

void DemocraticNeighbourSpread::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  _targetCountry = PickOneCountry(Spec()->countryFormatNames);
  // Only corrupted neighbours can be lost to democracy. The list may be empty even when a source
  // was found, and BuildPresentation has its own text for that.
  _candidateCountries = GetNeighbourCandidates(_targetCountry, true, {PoliticalState::CORRUPTED});
}

std::unique_ptr<WorldEventPresentation> DemocraticNeighbourSpread::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (!_targetCountry) {
    p->descriptionLeft += "\n\nDemocratic pressure is increasing in nearby regions.";
    OneButton(*p, "Nothing happens");
    return p;
  }
  const std::string name = NameOf(_targetCountry);
  // Decides whether the player has a real choice. Only a corrupted source that is not the
  // headquarters country can be given up in place of its neighbours; with any other source the
  // neighbours are all there is to lose.
  const bool corruptedSource = _targetCountry->GetMyState() == PoliticalState::CORRUPTED && !IsHQCountry(_targetCountry);
  if (_candidateCountries.empty()) {
    OneButton(*p, "Allright");
    p->descriptionLeft += "\n\nDemocratic pressure is building in <b>" + name +
                          "</b>.\n\nThere are no nearby corrupted neighbours to influence right now.";
    // With no neighbours to convert, the single button can still cost the player the source:
    // ApplyPrimaryChoice tries a corrupted source first. This line announces that loss.
    if (corruptedSource) p->descriptionLeft += "\n\n<b>" + name + "</b> will be poisoned by the green.";
    return p;
  }
  const bool one = _candidateCountries.size() == 1;
  const std::string lose = one ? "Lose Neighbour" : "Lose Neighbours";
  const std::string turncoats = one ? "A nearby turncoat country is" : "Nearby turncoat countries include";
  const std::string names = JoinCountryNames(_candidateCountries);
  // The meaning of the primary button differs by branch. Here it is the only button and stands for
  // losing the neighbours. In the other branch primary gives up the source and secondary gives up
  // the neighbours. ApplyPrimaryChoice tells the two apart by the state of the source.
  if (!corruptedSource) {
    OneButton(*p, lose);
    const bool democratic = _targetCountry->GetMyState() == PoliticalState::DEMOCRATIC;
    p->descriptionLeft += "\n\nDemocratic pressure is spreading from " + std::string(democratic ? "democratic " : "") +
                          "<b>" + name + "</b>. " + turncoats + " <b>" + names + "</b>.\n\nThe neighbouring " +
                          (one ? "country" : "countries") + " will turn democratic.";
  } else {
    p->primaryButtonText = "Lose <b>" + name + "</b>";
    p->secondaryButtonText = lose;
    p->descriptionLeft += "\n\nDemocratic pressure is spreading from <b>" + name + "</b>. " + turncoats + " <b>" +
                          names + "</b>.\n\n" +
                          (one ? "The source or the neighbouring country will turn democratic, you pick."
                               : "The source or the neighbouring countries will turn democratic, you pick.");
  }
  return p;
}

// Shared by both choices. Each neighbour is checked again at this point and an ineligible one is
// passed over. ConvertToDemocracy returns a task that is handed to Forget, so nothing here waits
// for it or reads its outcome.
void DemocraticNeighbourSpread::ConvertNeighbourCountries() {
  for (Country* c : _candidateCountries)
    if (CanWorldEventConvertCountry(c, PoliticalState::DEMOCRATIC)) engine::Forget(c->ConvertToDemocracy());
}

void DemocraticNeighbourSpread::ApplyPrimaryChoice(WorldEventModal*) {
  if (!_targetCountry) return;
  // A corrupted, convertible source is converted alone and the neighbours are spared by the
  // return. Otherwise control falls through to the neighbours: a democratic source with two
  // corrupted neighbours keeps its state and both neighbours are tried.
  if (_targetCountry->GetMyState() == PoliticalState::CORRUPTED &&
      CanWorldEventConvertCountry(_targetCountry, PoliticalState::DEMOCRATIC)) {
    FocusCountry(_targetCountry);
    engine::Forget(_targetCountry->ConvertToDemocracy());
    return;
  }
  ConvertNeighbourCountries();
}

void DemocraticNeighbourSpread::ApplySecondaryChoice(WorldEventModal*) {
  // An empty list returns before the focus moves, so the view does not jump to a country when
  // nothing would happen.
  if (!_targetCountry || _candidateCountries.empty()) return;
  FocusCountry(_targetCountry);
  ConvertNeighbourCountries();
}

// ---- DemocraticTakeover ------------------------------------------------------------------

int DemocraticTakeover::CalculateProtectionPrice(Country* country) {
  // The price is twenty times the country's payment, then scaled. The product is formed in 64 bits
  // and capped at the largest int before the cast, since it may not fit: a payment of 1,000 gives
  // 20,000, while 200,000,000 would give 4,000,000,000 and is cut to 2,147,483,647. The cap comes
  // before ScaleMoneyAmount. No country means a price of 0.
  if (!country) return 0;
  const long long base = static_cast<long long>(country->GetPayment()) * 20;
  return WorldEventConfig::ScaleMoneyAmount(static_cast<int>(std::min<long long>(base, 2147483647LL)));
}

void DemocraticTakeover::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::CORRUPTED, true);
  // Fixed at setup, so the sum shown in the text is the sum later charged, even if the country's
  // payment changes in between.
  _protectionPrice = CalculateProtectionPrice(_targetCountry);
}

std::unique_ptr<WorldEventPresentation> DemocraticTakeover::BuildPresentation() {
  auto p = WorldEventBase::BuildPresentation();
  if (!p) return p;
  if (!_targetCountry || !_targetCountry->data) {
    p->descriptionLeft += "\n\nDemocratic pressure is rising, but no valid target could be found.";
    OneButton(*p, "Splendid!");
    return p;
  }
  const std::string name = NameOf(_targetCountry);
  const std::string money = Money(_protectionPrice);
  const bool affordable = EconomyService::CanAfford(_protectionPrice);
  // Here the primary button is the loss and the secondary one the rescue. Without enough money
  // only the loss remains: the second button is hidden and its label left empty.
  p->primaryButtonText = "Do not pay - lose " + name;
  p->showSecondaryButton = affordable;
  p->secondaryButtonText = affordable ? "Pay " + money + " to protect " + name : std::string();
  p->descriptionLeft += "\n\nA democratic uprising is gathering strength in <b>" + name +
                        "</b> from this. If left unchecked, the country will break free from your grip and return to "
                        "democracy.";
  p->descriptionLeft += affordable ? "\n\nYou can pay <b>" + money + "</b> to stop the movement and keep <b>" + name +
                                         "</b> under control."
                                   : "\n\nYou cannot afford the <b>" + money + "</b> required to stop the takeover.";
  return p;
}

void DemocraticTakeover::ApplyPrimaryChoice(WorldEventModal*) {
  Country* t = _targetCountry;
  if (!t || !t->data) return;
  // Between two leaders there is nobody to imprison or replace: the country is left as it is.
  WorldLeader* leader = t->GetMyWorldLeader();
  if (!leader) {
    engine::Log::Warning("DemocraticTakeover: " + t->data->formatName + " has no leader in office; nothing changes.");
    return;
  }
  // Tested before anything is done, so a country that can no longer turn keeps its leader and
  // nobody is imprisoned.
  if (!CanWorldEventConvertCountry(t, PoliticalState::DEMOCRATIC)) return;
  FocusCountry(t);
  // Uses the leader fetched at the top and runs before ReplaceLeader. Once the replacement is
  // made, asking the country for its leader would no longer give the one to imprison.
  engine::Forget(PrisonerService::TakePrisoner(leader, t));
  t->ReplaceLeader(PoliticalState::DEMOCRATIC);
}

void DemocraticTakeover::ApplySecondaryChoice(WorldEventModal*) {
  if (!_targetCountry || !_targetCountry->data) return;
  // Protection consists of not converting the country, so a successful payment needs no further
  // change. Pay has the last word on the money: when it fails, the focus stays where it was.
  if (EconomyService::Pay(_protectionPrice, CostCategories::WORLD_EVENT_DEMOCRATIC_SPREAD)) FocusCountry(_targetCountry);
}

// ---- LunaticInspiration ------------------------------------------------------------------

void LunaticInspiration::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  WorldEventBase::Setup(std::move(specification));
  _targetCountry = PickOneCountry(Spec()->countryFormatNames, PoliticalState::DEMOCRATIC, true);
  // Remembers the leader and not just the country, so the offer and the conversion concern the
  // person found at setup. The handle is empty when no country was picked or its office is vacant.
  _targetLeader = engine::Handle<WorldLeader>(_targetCountry ? _targetCountry->GetMyWorldLeader() : nullptr);
}

std::unique_ptr<WorldEventPresentation> LunaticInspiration::BuildPresentation() {
  // Builds the presentation itself instead of extending the base one, so each field it needs has
  // to be filled here. When the offer is valid, both button labels come from the definition.
  if (!Spec()) return nullptr;
  auto p = std::make_unique<WorldEventPresentation>();
  p->title = Spec()->title;
  p->pictureKey = Spec()->picture;
  p->descriptionLeft = Spec()->descriptionLeft;
  if (_targetCountry && _targetLeader) {
    std::string where = "\n<b>" + _targetLeader.get()->GetFullName() + "</b> from <b>" + NameOf(_targetCountry) + "</b>";
    Continent* continent = nullptr;
    // The continent is only an extra phrase in the sentence, so a failed lookup must not cost the
    // player the whole event.
    try {
      continent = _targetCountry->GetMyContinent();
    } catch (const std::exception&) {
      continent = nullptr;  // a country without a continent leaves that part out
    }
    if (continent) where += " in <b>" + continent->displayName + "</b>";
    p->descriptionLeft +=
        where + " is ready to join your side." +
        engine::Format(" Accepting will increase world aggression by <b>{0}</b>.",
                       WorldService::GetCountryScaledAggressionIncrease(_targetCountry, WorldAggressionIncrease));
    p->primaryButtonText = Spec()->primaryButtonText;
    p->secondaryButtonText = Spec()->secondaryButtonText;
    p->showSecondaryButton = true;
  } else {
    p->descriptionLeft += "\n\nNo suitable leader could be found.";
    OneButton(*p, "Nothing happens");
  }
  return p;
}

void LunaticInspiration::ApplyPrimaryChoice(WorldEventModal*) {
  // Tests the leader held since setup, so an offer that had no suitable leader ends here with a
  // warning and no effect.
  if (!_targetLeader) {
    engine::Log::Warning("LunaticInspiration: No valid target leader found.");
    return;
  }
  if (!_targetCountry || !CanWorldEventConvertCountry(_targetCountry, PoliticalState::CORRUPTED)) return;
  FocusCountry(_targetCountry);
  WorldService::IncreaseWorldAggression(_targetCountry, WorldAggressionIncrease);
  // Acts on the remembered leader, not on whoever the country has in office now. Aggression has
  // already been raised by this point, as in the other corrupting events.
  _targetLeader.get()->ChangePoliticalState(PoliticalState::CORRUPTED);
}

}  // namespace graft
