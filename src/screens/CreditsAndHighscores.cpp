/*
 * Runs the full-screen credits and high score screens. Both open alike: the object is activated,
 * the camera frozen, Prepare does the one-time setup and GUIService is told that a modal opened;
 * closing hides the object and reports that too. Prepare is reached from Start or SetActive,
 * whichever comes first, and a flag turns later calls into no-ops. The credits text then fades in
 * through a routine, while the high scores are loaded afresh, ranked per mode and cloned from a
 * template into tables that closing destroys.
 */
#include <algorithm>

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "presentation/ColorService.h"
#include "screens/MenuScreens.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
void ShowFullScreen(GameObject* screen) {
  screen->SetActive(true);
  GUIService::OverscanFullscreenRect(screen);
  // Without an engine there is no camera to freeze, and the screen still opens.
  if (auto* e = GameEngineService::Engine()) e->FreezeCamera();
}

// Null in gives null out, so a failed lookup can be passed straight in. The true includes inactive
// children in the search.
ui::Text* FirstText(GameObject* o) { return o ? o->GetComponentInChildren<ui::Text>(true) : nullptr; }
}  // namespace

// --- credits -------------------------------------------------------------------------------

const char* const CreditsGUI::CreditsText =
    "<b>Brasswick</b>\n"
    "Ilse Marrow - design, code and drawings\n"
    "Tobin Vale - code, maps and balancing\n"
    "\n"
    "<b>Outside contributors</b>\n"
    "Music by Oren Castellane (https://oren-castellane.example.org)\n"
    "quietfoley (Sound)\n"
    "tin_drum_77 (Sound)\n"
    "\n"
    "(c) Brasswick. All rights reserved.";

void CreditsGUI::Start() { Prepare(); }

void CreditsGUI::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  BindBack(backButton.get(), &GameEngineService::HideCredits);
  if (ui::CanvasGroup* g = contributorsCanvasGroup.get()) {
    if (ui::Text* t = FirstText(g->gameObject())) {
      // CreditsText marks its headings with bold tags, which would be shown as plain characters
      // without rich text.
      t->SetSupportRichText(true);
      t->SetText(CreditsText);
      t->SetColor(ColorService::BrightFontColor);
    }
    g->SetAlpha(0);
  }
}

void CreditsGUI::SetActive(bool active) {
  if (!active) {
    gameObject()->SetActive(false);
    GUIService::ModalClosed("CreditsGUI");
    return;
  }
  ShowFullScreen(gameObject());
  Prepare();
  GUIService::ModalOpened("CreditsGUI");
  ui::CanvasGroup* g = contributorsCanvasGroup.get();
  if (!g) return;
  // Reopening during a fade has to stop the old routine first, or two of them would write the same
  // alpha.
  StopRoutine(contributorsFadeRoutine);
  g->SetAlpha(0);
  g->gameObject()->SetActive(true);
  contributorsFadeRoutine = StartRoutine(Fade());
}

engine::Routine CreditsGUI::Fade() {
  float elapsed = 0;
  while (true) {
    // Fetched again on each pass, because the group may have been destroyed while the routine
    // waited for the next frame.
    ui::CanvasGroup* g = contributorsCanvasGroup.get();
    if (!g) co_return;
    g->SetAlpha(std::clamp(elapsed / contributorsFadeSeconds, 0.0f, 1.0f));
    // Tested after the alpha is written, so the last pass sets it to exactly 1 before the loop
    // ends.
    if (elapsed >= contributorsFadeSeconds) break;
    co_await engine::wait::NextFrame{};
    // Unscaled time keeps the fade running when the game's time scale is 0.
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
  }
  contributorsFadeRoutine = {};
}

// --- high scores ---------------------------------------------------------------------------

void HighscoreGUI::Start() { Prepare(); }

void HighscoreGUI::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  BindBack(backButton.get(), &GameEngineService::HideHighscore);
  // The template stays hidden; MakeTable activates its copies.
  if (GameObject* t = categoryTemplate.get()) t->SetActive(false);
}

void HighscoreGUI::SetActive(bool active) {
  if (!active) {
    gameObject()->SetActive(false);
    ClearCategories();
    GUIService::ModalClosed("HighscoreGUI");
    return;
  }
  ShowFullScreen(gameObject());
  Prepare();
  Fill();
  GUIService::ModalOpened("HighscoreGUI");
}

void HighscoreGUI::ClearCategories() {
  for (auto& c : spawnedCategories)
    if (GameObject* o = c.get()) engine::Scene::Destroy(o);
  spawnedCategories.clear();
}

// Picks the six best runs of one kind. More money spent ranks higher, then fewer days, then less
// real time: 700 spent beats 500, and 500 in 90 days beats 500 in 120.
std::vector<HighscoreEntry> HighscoreGUI::TopEntries(const HighscoreData& data, bool ngPlus) {
  std::vector<HighscoreEntry> out;
  // Runs without stats or without money spent are left out. With `ngPlus` false, every mode other
  // than NGPlus counts.
  for (const HighscoreEntry& e : data.entries)
    if (!e.stats.empty() && e.GetStat(StatNames::MoneySpentTotal) > 0 && (e.gameMode == GameMode::NGPlus) == ngPlus)
      out.push_back(e);
  // The stable sort keeps runs that tie on all three values in their stored order.
  std::stable_sort(out.begin(), out.end(), [](const HighscoreEntry& a, const HighscoreEntry& b) {
    const long long sa = a.GetStat(StatNames::MoneySpentTotal), sb = b.GetStat(StatNames::MoneySpentTotal);
    if (sa != sb) return sa > sb;
    if (a.days != b.days) return a.days < b.days;
    return a.realTimeTicks < b.realTimeTicks;
  });
  // Cut only after sorting, so the lowest ranks are the ones dropped.
  if (out.size() > 6) out.resize(6);
  return out;
}

void HighscoreGUI::Fill() {
  // Clears first, so filling again without closing does not double the tables.
  ClearCategories();
  const HighscoreData data = DataManagerService::LoadHighscoreData();
  const auto normal = TopEntries(data, false);
  const auto hard = TopEntries(data, true);
  // Either the tables or the noAction object is shown, never both. If just one mode has runs,
  // MakeTable skips the empty one.
  const bool any = !normal.empty() || !hard.empty();
  if (GameObject* c = categories.get()) c->SetActive(any);
  if (GameObject* n = noAction.get()) n->SetActive(!any);
  if (!any) return;
  MakeTable("Normal", normal);
  MakeTable("NG+", hard);
}

void HighscoreGUI::MakeTable(const std::string& title, const std::vector<HighscoreEntry>& entries) {
  GameObject* templ = categoryTemplate.get();
  GameObject* parent = categories.get();
  if (entries.empty() || !templ || !parent) return;
  GameObject* table = ui::Instantiate(templ, parent);
  table->SetName(title + "CategoryHolder");
  table->SetActive(true);
  if (GameObject* t = table->Find("Difficulty/text"))
    if (auto* text = t->GetComponent<ui::Text>()) text->SetText(title);
  GameObject* list = table->FindChild("List");
  GameObject* row = list ? list->FindChild("ScoreHolder") : nullptr;
  table->Walk([&](GameObject* o) {
    if (o == row) return false;  // the rows get their own texts
    if (auto* t = o->GetComponent<ui::Text>(); t && t->text() == "Position") t->SetText("Pos.");
    if (o->name() == "HQStartHolder")
      if (ui::Text* t = FirstText(o)) t->SetText("Start Country");
    return true;
  });
  // Even without a row to copy, the table is recorded so that ClearCategories can destroy it.
  if (!row) {
    spawnedCategories.emplace_back(table);
    return;
  }
  // This row belongs to the cloned table, not to the template. It is hidden and serves as the
  // pattern, so each copy has to be activated again.
  row->SetActive(false);
  auto set = [](GameObject* r, const char* path, const std::string& text) {
    if (GameObject* o = r->Find(path))
      if (auto* t = o->GetComponent<ui::Text>()) t->SetText(text);
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const HighscoreEntry& e = entries[i];
    GameObject* r = ui::Instantiate(row, list);
    r->SetName("ScoreHolder_" + std::to_string(i + 1));
    r->SetActive(true);
    set(r, "PositionHolder/Text", std::to_string(i + 1));
    set(r, "SpentHolder/Text", EconomyService::ProperFormat(e.GetStat(StatNames::MoneySpentTotal), true));
    set(r, "DaysHolder/Text", std::to_string(e.days));
    // An empty start country, or one of only spaces and tabs, is shown as Cuba; otherwise the
    // display name is looked up.
    if (ui::Text* t = FirstText(r->FindChild("HQStartHolder")))
      t->SetText(e.startCountry.find_first_not_of(" \t") == std::string::npos
                     ? std::string("Cuba")
                     : DataManagerService::GetCountryDisplayName(e.startCountry, nullptr));
  }
  spawnedCategories.emplace_back(table);
}

}  // namespace graft
