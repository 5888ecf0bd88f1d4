/*
 * Sets up the world demo and shows one chosen message panel over it. BuildMessagesDemo builds the
 * world, gives the game's interface a canvas if it has none, and adds a driver component holding
 * the panel name. The driver polls each frame until the game and its countries are ready, then
 * fixes the date, installs a portrait source and shows the panel once. The messages go through the
 * game's own notification and bubble services, so the real panels are what appears.
 */
#include "app/MessagesDemo.h"

#include <memory>

#include "app/WorldDemo.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/PlayerPreferences.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "presentation/MessageFolder.h"
#include "presentation/MessageLinks.h"
#include "presentation/NotificationService.h"
#include "screens/GameGUI.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft::app {
namespace {

using engine::GameObject;

// A flat placeholder face for the panels while leaders have no portraits of their own: a
// backdrop, shoulders and a head, with the closed-eyes and frame layers the panels hide.
std::shared_ptr<Portrait> PlaceholderPortrait(WorldLeader* leader) {
  auto* face = engine::ui::CreateImage(leader->gameObject(), "DemoPortrait", ColorService::Hex("#8FA3A8"));
  auto* shoulders = engine::ui::CreateImage(face->gameObject(), "shoulders", ColorService::Hex("#2B2B33"));
  shoulders->rectTransform()->Set({0.15f, 0}, {0.85f, 0.35f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* head = engine::ui::CreateImage(face->gameObject(), "head", ColorService::Hex("#D9B38C"));
  head->SetSprite(engine::ui::DiscSprite());
  // The head starts at 0.33 of the face's height and the shoulders end at 0.35, so the two overlap
  // slightly and no backdrop shows between them.
  head->rectTransform()->Set({0.3f, 0.33f}, {0.7f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::ui::CreateImage(face->gameObject(), "eyes_closed", ColorService::Hex("#000000"));
  engine::ui::CreateImage(face->gameObject(), "frame", ColorService::Hex("#000000"));
  // The face hangs under the leader's own object, so it is switched off there; the Portrait keeps
  // hold of it for whoever prints it.
  face->gameObject()->SetActive(false);
  auto portrait = std::make_shared<Portrait>();
  portrait->owner = leader;
  portrait->SetPortraitObject(face->gameObject());
  return portrait;
}

// One-shot component: Update does nothing more once done_ is set, though the component stays in
// the scene.
class MessagesDemoDriver : public engine::Component {
 public:
  std::string panel;

 protected:
  void Update() override {
    auto* engineObject = GameEngine::Instance();
    // Anything not ready yet just means another try next frame. These early returns come before
    // waited_ is touched, so loading time does not use up the wait for the leader.
    if (done_ || !engineObject || !GameEngineService::IsGameSetup() || WorldService::GetCountries().empty()) return;
    auto* leader = WorldLeaderService::GetWorldLeader("CUBA");
    // Gives the leader 599 more frames to appear, about ten seconds at 60 frames a second. The
    // 600th goes on without one, so leader can be null from here on.
    if (!leader && ++waited_ < 600) return;
    done_ = true;
    engine::Log::Info("[MessagesDemo] showing " + panel);
    if (auto* gui = GameEngineService::GetGameGUI()) {
      gui->ToggleGameMenu(false);
      gui->ShowBottomToolbar();
      gui->ShowTopToolbar();
    }
    engineObject->GameIsRunning = true;
    auto* timer = TimeService::GetWorldTimer();
    // The date is set before Show, so it is already in place when the message is made.
    timer->year = 1962;
    timer->month = 3;
    timer->day = 5;
    // Must be installed before Show, which may bring up a panel that asks for a portrait. The
    // lambda captures nothing and takes the name by value, so the coroutine owns all it uses even
    // if it resumes later.
    MessageLinks::SetPortraitSource([](std::string name) -> engine::Task<std::shared_ptr<Portrait>> {
      WorldLeader* who = WorldLeaderService::GetWorldLeader(name);
      // An unknown name falls back to some other leader; the result is null only when there is no
      // leader at all.
      if (!who) who = WorldLeaderService::GetAnyWorldLeader();
      if (!who) co_return nullptr;
      // The placeholder is stored on the leader, so later requests reuse it instead of building
      // another face under the same object.
      if (!who->portrait) who->portrait = PlaceholderPortrait(who);
      co_return who->portrait;
    });
    Show(leader);
  }

 private:
  // Picks the branch by the exact panel name; a name that matches none shows nothing. Only the
  // bubbles branch uses leader, and it allows for null.
  void Show(WorldLeader* leader) {
    if (panel == "news") {
      NotificationService::News("GENERALS SEIZE THE PALACE",
                                "Tanks rolled through the capital at dawn. The new junta promises elections "
                                "\"when order returns\" and has already frozen every foreign account.",
                                "", "CUBA");
    } else if (panel == "portrait") {
      NotificationService::NewsWithPortrait("PRESIDENT CAUGHT WITH BRIEFCASE",
                                            "A leaked photograph shows the head of state accepting a heavy case "
                                            "from an unknown visitor. The palace calls it a gift of cigars.",
                                            "CUBA", "", "CUBA");
    } else if (panel == "intel") {
      NotificationService::Intel("", "Our man in the ministry reports that the minister of defence meets the "
                                     "opposition every Thursday. Suspicion is rising in the capital.");
    } else if (panel == "leader") {
      NotificationService::LeaderMessage("", "Your money keeps my generals loyal. Send more before the rains, "
                                             "or I cannot answer for them.",
                                         "", std::string("CUBA"), "CUBA");
    } else if (panel == "boss") {
      NotificationService::BossMessage("A WORD FROM THE TOP", "Results. Not excuses. Corrupt three more nations "
                                                              "before the year is out.");
    } else if (panel == "tutorial") {
      // A tutorial memo with no title: the fallback title and the turn-off button.
      PlayerPreferencesService::SetTutorialEnabled(true);
      NotificationService::BossMessage("", "Double tap a corrupted leader to build at once.", "", "", 0, std::nullopt,
                                       true, 1, true, nullptr, true, false);
    } else if (panel == "log") {
      const char* titles[] = {"Coup in the south", "Elections postponed", "Minister resigns", "Riots in the capital",
                              "Alliance summit", "Oil price doubles"};
      // Runs on across both loops, so each year takes the next two titles: 1960 gets 0 and 1, 1961
      // gets 2 and 3, 1962 gets 4 and 5. More years or entries per year need more titles.
      int i = 0;
      for (int year : {1960, 1961, 1962})
        for (int k = 0; k < 2; ++k, ++i) {
          auto n = std::make_shared<Notification>(std::string(titles[i]),
                                                  std::string("A short report on what happened, in two lines at most."),
                                                  Notification::DisplayMode::Misc);
          n->Year = year;
          // Entries go straight into the player's history with their own year instead of through
          // NotificationService, and before the log is toggled below. Without a history they are
          // dropped.
          if (auto* history = PlayerService::GetPlayerHistoryData()) history->recentNotifications.push_back(n);
        }
      if (auto* log = MessageLog::Instance) log->Toggle();
    } else if (panel == "bubbles") {
      auto countries = WorldService::GetCountries();
      if (leader) BubbleService::CreateSpeechBubble(leader->gameObject(), "Can't afford", 30);
      // Puts the cost bubble on the first leader other than the one with the speech bubble, then
      // stops. Countries without a leader are passed over.
      for (auto* country : countries)
        if (auto* other = country->GetMyWorldLeader(); other && other != leader) {
          BubbleService::CreateCostBubble(other->gameObject(), 250000, 3);
          break;
        }
      BubbleService::CreateMegaMessage("CONTINENT CORRUPTED", ColorService::CorruptedColor, true);
    }
  }

  bool done_ = false;
  int waited_ = 0;
};

}  // namespace

// The world demo has to be built first, since the lookups below search the scene it sets up.
void BuildMessagesDemo(const std::string& panel) {
  BuildWorldDemo();
  // The game's interface draws through its own canvas once the toolbars have one.
  if (auto* gui = engine::Scene::Find("GameGUI"); gui && !gui->GetComponent<engine::ui::Canvas>()) {
    gui->AddComponent<engine::ui::RectTransform>();
    gui->AddComponent<engine::ui::Canvas>();
    auto* scaler = gui->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Weighs width and height equally. At 1280x720 both ratios to the reference are 2/3, so the
    // weight matters only for windows that are not 16:9.
    scaler->matchWidthOrHeight = 0.5f;
    gui->AddComponent<engine::ui::GraphicRaycaster>();
    // These objects must exist once GameGUI does, as each is used straight after the lookup. They
    // are stretched so that what they hold is laid out against the whole canvas area.
    for (const char* path : {"GameGUI/GameModals", "GameGUI/GameModals/Notifications", "GameGUI/Bottom"}) {
      GameObject* o = engine::Scene::Find(path);
      auto* rect = o->GetComponent<engine::ui::RectTransform>();
      if (!rect) rect = o->AddComponent<engine::ui::RectTransform>();
      rect->Stretch();
    }
  }
  // The name is assigned right after the component is added, ahead of the Update that reads it.
  GameObject::Create("MessagesDemo")->AddComponent<MessagesDemoDriver>()->panel = panel;
}

}  // namespace graft::app
