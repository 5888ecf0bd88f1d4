/*
 * Finds the strip objects of the map and decides and shows their looks. A recolour runs from a
 * country through its neighbours: each strip is looked up, its look is resolved from both leaders
 * and the influence balance, and ApplyVisualToBorder compares that look with the one stored for
 * each renderer before it fades. The stored looks in g_borders are the shared truth, and the flash
 * reads them back to know what to restore. BuildBorders has to run first, because the lookups
 * search for the names it gives.
 */
#include "world/CountryBorderService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "world/Country.h"
#include "core/records/CountryData.h"
#include "world/NeighbourService.h"
#include "world/RendererCache.h"

namespace graft {
namespace {
using engine::GameObject;
using engine::Renderer;
using BorderVisual = CountryBorderService::BorderVisual;

// A pair of countries ordered by format name; an outer strip has no second country.
using BorderKey = std::pair<const Country*, const Country*>;

// Orders the pair so that (a, b) and (b, a) share one cache entry. Both records are read for the
// names, so callers check Usable first.
BorderKey MakeKey(Country* a, Country* b) {
  if (!b) return {a, nullptr};
  return a->data->formatName <= b->data->formatName ? BorderKey{a, b} : BorderKey{b, a};
}

// The visual is the latest target, which may still be fading in. fadeVersion grows with each fade
// started, so an older fade can tell that it has been replaced.
struct StoredVisual {
  BorderVisual visual = ColorService::DemocraticBorder;
  int fadeVersion = 0;
};

// The keys are plain addresses and keep nothing alive. The strips are held by handle, so a
// destroyed one reads as empty and is searched for again.
struct BorderState {
  std::map<BorderKey, engine::Handle<GameObject>> borderCache;
  RendererCache rendererCache;
  std::unordered_map<const Renderer*, StoredVisual> borderStates;
};
engine::StaticState<BorderState> g_borders;

const RendererCache::List& RenderersOf(GameObject* border) { return g_borders->rendererCache.Of(border); }

GameObject* FindDescendantIncludingSelf(GameObject* root, const std::string& name) {
  if (root->name() == name) return root;
  return root->FindDescendant(name);
}

const std::string& FormatName(const Country* c) { return c->data->formatName; }
// A country has no record until its first one is made, and the name lookups here read the record
// without a further check.
bool Usable(const Country* c) { return c && c->data; }

// The two lists run in parallel by index and are taken by value, because the routine outlives the
// call that built them. With 3 flashes of 0.2 seconds it lasts 3 x 2 x 0.2 = 1.2 seconds.
engine::Routine FlashRoutine(std::vector<engine::Handle<Renderer>> renderers,
                             std::vector<BorderVisual> remembered, int flashes, float flashDuration) {
  const BorderVisual white{{1, 1, 1, 1}, {1, 1, 1, 1}, 1.0f};
  // The look a renderer should show now: its stored look, or the one it had at the start.
  auto current = [&](std::size_t i) {
    // TryGetStoredVisual leaves its output alone when it finds nothing, so the remembered look
    // stays as the fallback.
    BorderVisual stored = remembered[i];
    CountryBorderService::TryGetStoredVisual(renderers[i].get(), stored);
    return stored;
  };
  for (int n = 0; n < flashes; ++n) {
    for (auto& r : renderers) ColorService::ApplyBorderVisual(r.get(), white);
    co_await engine::wait::Seconds{flashDuration};
    for (std::size_t i = 0; i < renderers.size(); ++i) ColorService::ApplyBorderVisual(renderers[i].get(), current(i));
    co_await engine::wait::Seconds{flashDuration};
  }
  // Runs even when the flash count is zero. It writes the look back into the store, which also
  // gives an entry to a renderer that lost its own during the flash; the fade version is left as
  // it was.
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i].get();
    if (!r) continue;
    const BorderVisual look = current(i);
    ColorService::ApplyBorderVisual(r, look);
    g_borders->borderStates[r].visual = look;
  }
}

}  // namespace

// "Chad-BORDER-Niger" becomes "BORDER-Niger" under Chad. A renamed object no longer matches the
// prefix, so a second run passes over it.
GameObject* CountryBorderService::BuildBorders(GameObject* countryGameObject, const std::string& countryFormatname,
                                               const std::vector<GameObject*>& all) {
  const std::string prefix = countryFormatname + "-";
  for (auto* object : all) {
    if (!object || !engine::StartsWith(object->name(), prefix)) continue;
    std::string remainder = object->name().substr(prefix.size());
    if (!engine::StartsWith(remainder, "BORDER")) continue;
    object->SetName(std::move(remainder));
    object->SetParent(countryGameObject, true);
  }
  return countryGameObject;
}

// The strip may lie under either country, so both are searched, each for the other's name. A miss
// is not cached and is searched for again on the next call.
GameObject* CountryBorderService::FindBorderBetween(Country* a, Country* b) {
  if (!Usable(a) || !Usable(b)) return nullptr;
  const BorderKey key = MakeKey(a, b);
  auto& cache = g_borders->borderCache;
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second.get();
  GameObject* found = FindDescendantIncludingSelf(a->gameObject(), "BORDER-" + FormatName(b));
  if (!found) found = FindDescendantIncludingSelf(b->gameObject(), "BORDER-" + FormatName(a));
  if (found) cache[key] = found;
  return found;
}

// The null second half of the key keeps the outer strip apart from the shared ones.
GameObject* CountryBorderService::FindSoloBorder(Country* country) {
  if (!Usable(country)) return nullptr;
  const BorderKey key = MakeKey(country, nullptr);
  auto& cache = g_borders->borderCache;
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second.get();
  GameObject* found = country->gameObject()->FindChild("BORDER");
  if (found) cache[key] = found;
  return found;
}

// A strip already in the list is not added twice, so each one is handled once by a caller such as
// the flash.
std::vector<GameObject*> CountryBorderService::GetBordersBelongingToCountry(Country* country) {
  std::vector<GameObject*> out;
  if (!Usable(country)) return out;
  for (Country* neighbour : NeighbourService::GetNeighbourCountries(FormatName(country))) {
    GameObject* border = FindBorderBetween(country, neighbour);
    if (border && std::find(out.begin(), out.end(), border) == out.end()) out.push_back(border);
  }
  if (GameObject* solo = FindSoloBorder(country)) out.push_back(solo);
  return out;
}

// Only the sign counts: 3 gives the plain corrupted look, -2 the protected one and 0 the neutral
// one.
BorderVisual CountryBorderService::ResolveCorruptedVisual(int influenceBalance) {
  if (influenceBalance > 0) return ColorService::CorruptedBorder;
  if (influenceBalance < 0) return ColorService::CorruptedProtectedBorder;
  return ColorService::CorruptedNeutralBorder;
}

// The balance is reckoned for the first argument, so the corrupt country has to come first.
BorderVisual CountryBorderService::ResolveCorruptedVsOther(Country* corruptedCountry, Country* otherCountry) {
  return ResolveCorruptedVisual(NeighbourService::CalculateDemocraticInfluenceBalance(corruptedCountry, otherCountry));
}

// A lost side has no say: the strip then looks like the other country's outer strip. Between two
// corrupt countries the weaker protection decides: 3 and 1 give -1, the protected look, while 2
// and 0 give 0, the neutral one. The result is the same whichever way round the countries are
// passed.
BorderVisual CountryBorderService::ResolveBorderVisual(Country* a, Country* b) {
  if (!Usable(a) || !Usable(b)) return ColorService::DemocraticBorder;
  const bool lostA = a->HasLostLeader(), lostB = b->HasLostLeader();
  if (lostA && lostB) return ColorService::LostBorder;
  if (lostA) return ResolveSoloBorderVisual(b);
  if (lostB) return ResolveSoloBorderVisual(a);
  const bool corruptA = a->HasCorruptLeader(), corruptB = b->HasCorruptLeader();
  if (corruptA && corruptB)
    return ResolveCorruptedVisual(-std::min(NeighbourService::CalculateCorruptedCountryProtection(a),
                                            NeighbourService::CalculateCorruptedCountryProtection(b)));
  if (!corruptA && !corruptB)
    return a->HasStatus(CountryStatuses::HAS_ALLIANCE) || b->HasStatus(CountryStatuses::HAS_ALLIANCE)
               ? ColorService::AllianceBorder
               : ColorService::DemocraticBorder;
  return corruptA ? ResolveCorruptedVsOther(a, b) : ResolveCorruptedVsOther(b, a);
}

// The order matters: an alliance shows only when the leader is neither lost nor corrupt.
BorderVisual CountryBorderService::ResolveSoloBorderVisual(Country* country) {
  if (!Usable(country)) return ColorService::DemocraticBorder;
  if (country->HasLostLeader()) return ColorService::LostBorder;
  if (country->HasCorruptLeader())
    return ResolveCorruptedVisual(NeighbourService::CalculateOverallDemocraticInfluenceBalance(country));
  if (country->HasStatus(CountryStatuses::HAS_ALLIANCE)) return ColorService::AllianceBorder;
  return ColorService::DemocraticBorder;
}

// Colours match when they lie less than 0.00001 apart, compared as squares. The intensity
// tolerance grows with the value, and its tiny floor is needed for two zeros: a tolerance of 0
// would fail the strict comparison and make equal looks differ.
bool CountryBorderService::BorderVisualEquals(const BorderVisual& a, const BorderVisual& b) {
  auto near = [](const glm::vec4& x, const glm::vec4& y) {
    const glm::vec4 d = x - y;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
  };
  const float larger = std::max(std::fabs(a.Intensity), std::fabs(b.Intensity));
  const float tolerance = std::max(1e-6f * larger, 8.0f * std::numeric_limits<float>::denorm_min());
  return near(a.BaseColor, b.BaseColor) && near(a.EmissionColor, b.EmissionColor) &&
         std::fabs(a.Intensity - b.Intensity) < tolerance;
}

void CountryBorderService::ApplyVisualToBorder(GameObject* border, const BorderVisual& target, Country* routineOwner) {
  if (!border || !routineOwner) return;
  auto& states = g_borders->borderStates;
  for (const auto& handle : RenderersOf(border)) {
    Renderer* renderer = handle.get();
    if (!renderer) continue;
    auto it = states.find(renderer);
    if (it == states.end()) {
      states.emplace(renderer, StoredVisual{target, 0});
      ColorService::ApplyBorderVisual(renderer, target);
      continue;
    }
    // Asking again for the same target leaves a running fade alone instead of restarting it.
    if (BorderVisualEquals(it->second.visual, target)) continue;
    // A fade always starts from the previous target, and a newer change stops it.
    const BorderVisual from = it->second.visual;
    const int version = ++it->second.fadeVersion;
    it->second.visual = target;
    // The entry is looked up afresh at each check, since the map may have been cleared meanwhile.
    // The handle is tested first, because the address alone doesn't show whether the renderer
    // still lives.
    auto isCurrent = [renderer, version, alive = engine::Handle<Renderer>(renderer)] {
      if (!alive) return false;
      auto found = g_borders->borderStates.find(renderer);
      return found != g_borders->borderStates.end() && found->second.fadeVersion == version;
    };
    engine::Forget(ColorService::StartBorderVisualFade(renderer, ColorService::FadeDuration, from, target, isCurrent));
  }
}

void CountryBorderService::ColorBorders(Country* country) {
  if (!Usable(country)) return;
  for (Country* neighbour : NeighbourService::GetNeighbourCountries(FormatName(country))) {
    if (!Usable(neighbour)) continue;
    if (GameObject* border = FindBorderBetween(country, neighbour))
      ApplyVisualToBorder(border, ResolveBorderVisual(country, neighbour), country);
  }
  if (GameObject* solo = FindSoloBorder(country)) ApplyVisualToBorder(solo, ResolveSoloBorderVisual(country), country);
}

// A shared strip is reached from both sides, but the second visit resolves the same look and so
// starts no second fade.
void CountryBorderService::ColorBordersWithNeighbours(Country* country) {
  if (!Usable(country)) return;
  ColorBorders(country);
  for (Country* neighbour : NeighbourService::GetNeighbourCountries(FormatName(country))) ColorBorders(neighbour);
}

// The output is written only on success; callers rely on this to keep their own default.
bool CountryBorderService::TryGetStoredVisual(const Renderer* renderer, BorderVisual& out) {
  if (!renderer) return false;
  auto& states = g_borders->borderStates;
  auto it = states.find(renderer);
  if (it == states.end()) return false;
  out = it->second.visual;
  return true;
}

void CountryBorderService::FlashCountryBorders(Country* country, int flashes, float flashDuration) {
  if (!Usable(country)) return;
  std::vector<engine::Handle<Renderer>> renderers;
  std::vector<BorderVisual> remembered;
  bool recoloured = false;
  for (GameObject* border : GetBordersBelongingToCountry(country)) {
    for (const auto& handle : RenderersOf(border)) {
      Renderer* r = handle.get();
      if (!r || std::find(renderers.begin(), renderers.end(), handle) != renderers.end()) continue;
      BorderVisual look = ColorService::DemocraticBorder;
      // A renderer without a stored look has not been coloured yet. Colouring the country once
      // normally fills the store; a renderer still without a look is left out, as there would be
      // nothing to restore after the white.
      if (!TryGetStoredVisual(r, look) && !recoloured) {
        recoloured = true;
        ColorBorders(country);
      }
      if (!TryGetStoredVisual(r, look)) continue;
      renderers.emplace_back(r);
      remembered.push_back(look);
    }
  }
  country->StartRoutine(FlashRoutine(std::move(renderers), std::move(remembered), flashes, flashDuration));
}

// Without their entries, running fades no longer count as current, and the next look given to a
// renderer shows at once instead of fading.
void CountryBorderService::ClearCaches() {
  auto& s = *g_borders;
  s.borderCache.clear();
  s.rendererCache.Clear();
  s.borderStates.clear();
}

}  // namespace graft
