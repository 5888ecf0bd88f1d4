/*
 * Lays out a grid of leader portraits on one canvas, each cell filled by a task once its portrait
 * is ready, and then sends a prisoner portrait flying over them. A fixed table gives the sitters'
 * looks; the loop turns each row into a leader record, a captioned cell and a Sit task. Allied
 * sitters are tied by name to one made-up country, which is built before the loop. The tasks are
 * started and not awaited, so BuildPortraitsDemo does not wait for the portraits to arrive.
 */
#include "app/PortraitsDemo.h"

#include <memory>
#include <string>

#include "core/EventManager.h"
#include "engine/async/Task.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Scene.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitTemplates.h"
#include "leaders/PrisonerPortrait.h"
#include "leaders/WorldLeader.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft::app {
namespace {
using engine::GameObject;

// One row of the table below. accessory and part go together: only accessory is tested for null
// before both are stored, so a row that sets one must set the other. alliance leaves state alone;
// it ties the sitter to the allied country and changes the caption.
struct Sitter {
  Gender gender;
  Ethnicities ethnicity;
  PoliticalState state;
  bool alliance;
  int mood;
  const char* accessory;  // category and part, or none
  const char* part;
};

// One value inside each band of MoodName: -40 is below 0, 50 lies between 0 and 100, and 140 is
// above 100.
constexpr int kAngry = -40, kCalm = 50, kHappy = 140;

// Every sex and ethnicity, each standing and mood, four of them with accessories.
const Sitter kSitters[24] = {
    {Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC, false, kCalm, nullptr, nullptr},
    {Gender::female, Ethnicities::Black, PoliticalState::DEMOCRATIC, false, kHappy, nullptr, nullptr},
    {Gender::male, Ethnicities::Asian, PoliticalState::DEMOCRATIC, true, kHappy, "glasses",
     "portraitpart/accessory--glasses--happy--1.png"},
    {Gender::female, Ethnicities::Hispanic, PoliticalState::DEMOCRATIC, true, kCalm, nullptr, nullptr},
    {Gender::male, Ethnicities::Black, PoliticalState::CORRUPTED, false, kAngry, "hat",
     "portraitpart/accessory--hat--angry--1.png"},
    {Gender::female, Ethnicities::Caucasian, PoliticalState::CORRUPTED, false, kHappy, nullptr, nullptr},
    {Gender::male, Ethnicities::Hispanic, PoliticalState::CORRUPTED, false, kCalm, "accessory",
     "portraitpart/accessory--cigar--neutral--2.png"},
    {Gender::female, Ethnicities::Asian, PoliticalState::LOST, false, kAngry, nullptr, nullptr},
    {Gender::female, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC, false, kAngry, nullptr, nullptr},
    {Gender::male, Ethnicities::Black, PoliticalState::DEMOCRATIC, true, kCalm, "accessory",
     "portraitpart/accessory--medal--neutral--1.png"},
    {Gender::female, Ethnicities::Asian, PoliticalState::CORRUPTED, false, kAngry, nullptr, nullptr},
    {Gender::male, Ethnicities::Hispanic, PoliticalState::LOST, false, kHappy, nullptr, nullptr},
    {Gender::male, Ethnicities::Asian, PoliticalState::CORRUPTED, false, kHappy, "glasses",
     "portraitpart/accessory--glasses--happy--2.png"},
    {Gender::female, Ethnicities::Black, PoliticalState::LOST, false, kCalm, nullptr, nullptr},
    {Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC, true, kAngry, nullptr, nullptr},
    {Gender::female, Ethnicities::Hispanic, PoliticalState::CORRUPTED, false, kAngry, nullptr, nullptr},
    {Gender::male, Ethnicities::Caucasian, PoliticalState::CORRUPTED, false, kAngry, "hat",
     "portraitpart/accessory--hat--angry--2.png"},
    {Gender::female, Ethnicities::Asian, PoliticalState::DEMOCRATIC, false, kHappy, nullptr, nullptr},
    {Gender::male, Ethnicities::Black, PoliticalState::LOST, false, kAngry, nullptr, nullptr},
    {Gender::female, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC, true, kHappy, nullptr, nullptr},
    {Gender::male, Ethnicities::Hispanic, PoliticalState::DEMOCRATIC, false, kCalm, nullptr, nullptr},
    {Gender::female, Ethnicities::Black, PoliticalState::CORRUPTED, false, kCalm, nullptr, nullptr},
    {Gender::male, Ethnicities::Asian, PoliticalState::LOST, false, kCalm, nullptr, nullptr},
    {Gender::female, Ethnicities::Hispanic, PoliticalState::DEMOCRATIC, false, kHappy, nullptr, nullptr},
};

// Both limits belong to the middle band: 0 and 100 read as calm, -1 as angry and 101 as happy.
const char* MoodName(int mood) { return mood < 0 ? "angry" : mood > 100 ? "happy" : "calm"; }

// An alliance takes the place of the political state: the third sitter is DEMOCRATIC and allied,
// and its caption reads "ALLIED happy".
std::string Caption(const Sitter& s) {
  std::string state = s.alliance ? "ALLIED" : std::string(engine::EnumName(s.state));
  return state + " " + MoodName(s.mood);
}

void MakeAllianceCountry() {
  auto* countries = GameObject::Create("Countries", GameObject::Create("World"));
  auto* country = GameObject::Create("ALLY", countries)->AddComponent<Country>();
  country->data = std::make_shared<CountryData>();
  country->data->formatName = "ALLY";
  country->data->statuses = {CountryStatuses::HAS_ALLIANCE};
  // Rebuilt last, when the country already has its name and its alliance status; the sitters refer
  // to it by the name ALLY alone.
  WorldService::RebuildCountryCache();
}

// The handles are taken by value because the task can outlive the loop pass that started it. The
// cell is tested after the wait, since it may be gone by the time the portrait arrives.
engine::Task<void> Sit(engine::Handle<WorldLeader> leader, engine::Handle<GameObject> cell) {
  auto portrait = co_await leader->GetPortrait();
  if (!portrait || !cell || !portrait->GetPortraitObject()) co_return;
  GameObject* object = portrait->GetPortraitObject();
  object->SetParent(cell.get(), false);
  object->GetComponent<engine::ui::RectTransform>()->Stretch(0);
  portrait->HideEyesClosed();
  // Shown last, once it has its parent, its size and its eyes set, so it does not appear half
  // placed.
  object->SetActive(true);
}

engine::Task<void> FlyPrisoner(engine::Handle<PrisonerPortrait> prisoner, WorldLeaderData record) {
  auto* rect = prisoner->gameObject()->GetComponent<engine::ui::RectTransform>();
  // Setup is started but not awaited, so the growth does not wait for it to finish. record is this
  // task's own copy and can be moved from.
  engine::Forget(prisoner->Setup(std::move(record), nullptr));
  co_await prisoner->PlayGrowFromAsync(rect, {-560, -300}, PrisonerPortrait::kMoveSeconds);
}

}  // namespace

void BuildPortraitsDemo() {
  // A fixed seed makes the engine's random draws start from the same state on every run; it comes
  // before anything that might draw.
  engine::Random::InitState(1960);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  cam->backgroundColor = engine::Color(0.10f, 0.11f, 0.14f);
  GameObject::Create("EventSystem")->AddComponent<EventManager>();
  MakeAllianceCountry();
  // Comes before the loop asks for portraits and before the prisoner template is instantiated by
  // its key at the end.
  PortraitTemplates::EnsureRegistered();

  const bool tall = engine::Screen::height() > engine::Screen::width();
  const glm::vec2 reference = tall ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
  auto* canvas = engine::ui::CreateCanvas("PortraitsCanvas", nullptr, reference);
  const int columns = tall ? 4 : 8;
  const glm::vec2 cell{140, 175};
  const glm::vec2 pitch = cell + glm::vec2(12, 30);
  // Both column counts divide 24 exactly. One that did not would lose the last, partly filled row
  // here and put the grid off centre.
  const int rows = 24 / columns;
  // The centre of the top left cell, measured from the canvas centre. With 8 columns and 3 rows
  // the pitch is 152 by 205, so the origin is (-532, 215); with 4 columns and 6 rows it is (-228,
  // 522.5).
  const glm::vec2 origin{-(columns - 1) * pitch.x / 2, (rows - 1) * pitch.y / 2 + 10};

  for (int i = 0; i < 24; ++i) {
    const Sitter& s = kSitters[i];
    auto* piece = GameObject::Create("Leader " + std::to_string(i + 1));
    auto* leader = piece->AddComponent<WorldLeader>();
    leader->data = std::make_shared<WorldLeaderData>();
    leader->data->gender = s.gender;
    leader->data->ethnicity = s.ethnicity;
    leader->data->state = s.state;
    leader->data->mood = s.mood;
    leader->data->firstname = "Sitter";
    leader->data->lastname = std::to_string(i + 1);
    if (s.alliance) leader->data->countryFormatName = "ALLY";
    // The portrait data has to exist before the next line writes an accessory into it.
    leader->data->portraitData.emplace();
    if (s.accessory) leader->data->portraitData->accessories[s.accessory] = s.part;

    auto* frame = engine::ui::CreateRect(canvas->gameObject(), "Cell " + std::to_string(i + 1));
    frame->SetSizeDelta(cell);
    // Rows run downwards, hence the minus. With 8 columns, i = 9 is column 1 of row 1 and lands at
    // (-380, 10).
    frame->SetAnchoredPosition(origin + glm::vec2((i % columns) * pitch.x, -(i / columns) * pitch.y));
    auto* caption = engine::ui::CreateText(frame->gameObject(), "Caption", Caption(s), 13,
                                           engine::ui::Color(0.85f, 0.86f, 0.9f, 1.0f));
    auto* captionRect = caption->gameObject()->GetComponent<engine::ui::RectTransform>();
    // Anchored to the cell's bottom edge with its pivot at the top, the caption hangs 2 units
    // below the cell and is 22 high, which fits the 30 units the pitch leaves between rows.
    captionRect->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, -2}, {0, 22});
    caption->SetAlignment(engine::ui::TextAnchor::UpperCenter);
    engine::Forget(Sit(leader, frame->gameObject()));
  }

  // A prisoner on its way: the prison frame over the face, flattened at 0.35, growing in.
  WorldLeaderData prisoner;
  {
    auto* leader = GameObject::Create("Prisoner piece")->AddComponent<WorldLeader>();
    leader->data = std::make_shared<WorldLeaderData>();
    leader->data->gender = Gender::male;
    leader->data->ethnicity = Ethnicities::Hispanic;
    leader->data->state = PoliticalState::CORRUPTED;
    // The built-in loader answers at once, so the parts are chosen before this returns.
    engine::Forget(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
    // Copies the record, parts included, so the flying portrait does not share data with this
    // leader piece.
    prisoner = *leader->data;
  }
  auto* flying = engine::Scene::Instantiate(PortraitTemplates::kPrisonerTemplateKey, canvas->gameObject());
  flying->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(tall ? glm::vec2(0, -200) : glm::vec2(0, -60));
  engine::Forget(FlyPrisoner(flying->GetComponent<PrisonerPortrait>(), prisoner));
}

}  // namespace graft::app
