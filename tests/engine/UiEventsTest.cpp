/*
 * Drives the UI event system with synthetic pointers and checks which objects hear about them. The
 * fixture builds a canvas holding a panel and a button whose listener counts clicks, and the tests
 * press, move, release and scroll at points taken from laid-out rects. Results come back in three
 * ways: the click counter, the button's state and tint, and a log that Probe components write in
 * call order. The log is shared by the whole file and is emptied in SetUp, so a test that reuses
 * it midway has to clear it again.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/input/DragRule.h"

using namespace engine;
using namespace engine::ui;
using graft::test::UiTest;

namespace {

// Holds entries of the form "object.event" in the order the handlers ran, so comparing the whole
// vector checks order and duplicates as well as presence.
std::vector<std::string> g_log;

// Records the pointer events that reach it.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
 public:
  void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".down"); }
  void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".up"); }
  void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }
  void OnPointerEnter(PointerEventData&) override { g_log.push_back(name() + ".enter"); }
  void OnPointerExit(PointerEventData&) override { g_log.push_back(name() + ".exit"); }
};

// Panel is 600 x 400 and the button 200 x 60 at its middle. The offsets used in the tests rely on
// this: 100 from the centre is the button's side edge, 300 the panel's.
class UiEventsTest : public UiTest {
 protected:
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    // The base SetUp has to run before the canvas is created, since the objects below live in the
    // state it prepares.
    UiTest::SetUp();
    g_log.clear();
    canvas = CreateCanvas("GameGUI");
    Image* panel = CreateImage(canvas->gameObject(), "Panel", {0.2f, 0.2f, 0.2f, 1});
    panel->rectTransform()->SetSizeDelta({600, 400});
    button = CreateButton(panel->gameObject(), "OKButton", "OK");
    button->rectTransform()->SetSizeDelta({200, 60});
    button->onClick.AddListener([this] { ++clicks; });
  }
  // A transparent full-screen panel, last child of the canvas: the game's input blocker.
  Image* AddBlocker() {
    // A fully transparent colour does not take an image out of raycasts; being hit while invisible
    // is what makes this a blocker.
    Image* blocker = CreateImage(canvas->gameObject(), "Blocker", colors::Clear);
    blocker->rectTransform()->Stretch(0);
    return blocker;
  }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(UiEventsTest, ClickAtAButtonsCentreCallsItsListenerOnce) {
  // Tap takes the path of an object, while EventSystem::Click takes a screen point.
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::RaycastTopmost(CenterOf("GameGUI/Panel/OKButton"))->name(), "Text");  // the label
  // 150 is past the button's edge at 100 but inside the panel's at 300, so the panel takes the
  // click and the counter stays at 1.
  EventSystem::Click(CenterOf("GameGUI/Panel/OKButton") + glm::vec2(150, 0));  // on the panel beside it
  EventSystem::Click({5, 5});                                                 // on nothing
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::RaycastTopmost({5, 5}), nullptr);
}

TEST_F(UiEventsTest, ABlockerAboveSwallowsEveryPress) {
  Image* blocker = AddBlocker();
  glm::vec2 at = CenterOf("GameGUI/Panel/OKButton");
  EXPECT_EQ(EventSystem::RaycastTopmost(at), blocker->gameObject());
  EXPECT_EQ(EventSystem::RaycastTopmost({5, 5}), blocker->gameObject());  // the world gets nothing either
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 0);

  // A group that stops raycasts lets the press through to the button below.
  auto* group = blocker->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 1);
  // Blocking is switched back on before the next way of letting a press through is tried, so each
  // of the three (group, raycast target, inactive object) is proved on its own. The counter keeps
  // running across them: 1, 2, 3.
  group->SetBlocksRaycasts(true);
  blocker->SetRaycastTarget(false);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 2);
  blocker->SetRaycastTarget(true);
  blocker->gameObject()->SetActive(false);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiEventsTest, ListenersAreRemovedByTheirToken) {
  int second = 0, third = 0;
  ListenerToken t2 = button->onClick.AddListener([&] { ++second; });
  button->onClick.AddListener([&] { ++third; });
  // The first removal reports true and the second, with the token already spent, false. The
  // fixture's own listener and the third one still run on the tap.
  EXPECT_TRUE(button->onClick.RemoveListener(t2));
  EXPECT_FALSE(button->onClick.RemoveListener(t2));
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 1);
  // A listener that removes another during the click: the removed one does not run.
  ListenerToken late;
  button->onClick.RemoveAllListeners();
  // late is captured by reference because its token exists only after the next AddListener.
  // Listeners run in the order they were added, so the removal happens before the second one's
  // turn and second stays 0.
  button->onClick.AddListener([&] { button->onClick.RemoveListener(late); });
  late = button->onClick.AddListener([&] { ++second; });
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(second, 0);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(UiEventsTest, NotInteractableButtonsAndGroupsAndRaycastersStopClicks) {
  button->SetInteractable(false);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  button->SetInteractable(true);
  // The group sits on the panel, so the button is disabled through an ancestor while its own
  // interactable flag is still true.
  auto* group = Scene::Find("GameGUI/Panel")->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  canvas->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  // With its raycaster off the canvas yields no hits at all, which differs from the two cases
  // above: there the button is still in place but refuses the click.
  EXPECT_EQ(EventSystem::RaycastTopmost(CenterOf("GameGUI/Panel/OKButton")), nullptr);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 0);
  canvas->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(true);
  Tap("GameGUI/Panel/OKButton");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, EventsBubbleToTheNearestHandler) {
  GameObject* panel = Scene::Find("GameGUI/Panel");
  panel->SetName("Panel");
  panel->AddComponent<Probe>();
  Image* picture = CreateImage(panel, "Picture", {1, 1, 1, 1});
  // Anchored to the panel's top left corner and 50 wide, the picture ends 60 from the left edge.
  // The button begins 200 from it, so the two do not overlap.
  picture->rectTransform()->Set({0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50});
  // The picture has no handlers of its own, so the events climb to the Probe on its parent and are
  // logged under the parent's name.
  EventSystem::Click(CenterOf("GameGUI/Panel/Picture"));
  EXPECT_EQ(g_log, (Calls{"Panel.enter", "Panel.down", "Panel.up", "Panel.click", "Panel.exit"}));
  // The button handles its own press: the panel only sees the pointer pass through.
  g_log.clear();
  Tap("GameGUI/Panel/OKButton");
  // Down, up and click stop at the first handler found, here the Button. Enter and exit go to the
  // ancestors of the hit object too, so the panel still logs those.
  EXPECT_EQ(g_log, (Calls{"Panel.enter", "Panel.exit"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, PressAndReleaseMustBeOnTheSameHandlerToClick) {
  glm::vec2 on = CenterOf("GameGUI/Panel/OKButton");
  EventSystem::PointerDown(1, on);
  // 250 lies between the button's edge at 100 and the panel's at 300. Press and release then
  // resolve to different handlers, and no click is sent.
  EventSystem::PointerMove(1, on + glm::vec2(250, 0));  // slid off onto the panel
  EventSystem::PointerUp(1, on + glm::vec2(250, 0));
  EXPECT_EQ(clicks, 0);
  EventSystem::PointerDown(1, on + glm::vec2(250, 0));
  EventSystem::PointerUp(1, on);  // pressed beside it, released on it
  EXPECT_EQ(clicks, 0);
  EventSystem::PointerDown(1, on);
  EventSystem::PointerMove(1, on + glm::vec2(20, 0));  // wobbled but stayed on it
  EventSystem::PointerUp(1, on + glm::vec2(20, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, HoverEntersAndExitsAndButtonsTintByState) {
  GameObject* o = button->gameObject();
  // Probe shares the object with Button, and both receive the same events; neither hides them from
  // the other.
  auto* probe = o->AddComponent<Probe>();
  (void)probe;
  ColorBlock cb;
  cb.normalColor = {1, 1, 1, 1};
  cb.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  cb.pressedColor = {0.25f, 0.25f, 0.25f, 1};
  cb.selectedColor = {1, 1, 1, 1};
  cb.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  cb.colorMultiplier = 2;
  cb.fadeDuration = 0.1f;
  button->SetColors(cb);
  Graphic* g = button->targetGraphic();
  glm::vec2 on = CenterOf("GameGUI/Panel/OKButton");
  EventSystem::PointerMove(-1, on);
  EXPECT_EQ(g_log, (Calls{"OKButton.enter"}));
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  Time::SetTimeScale(0);  // fades run on real time
  // 3 frames of 0.02 s are 0.06 s of a 0.1 s fade. Tint goes from 2 x 1 = 2 towards 2 x 0.5 = 1,
  // so it stands at 2 - 0.6 = 1.4.
  Frames(3, 0.02);
  EXPECT_NEAR(g->tint().r, 2 + (1.0f - 2) * 0.6f, 1e-4f);  // 60% of the way from 2 x normal to 2 x highlighted
  EventSystem::PointerDown(-1, on);
  // A new fade starts from the tint reached so far, 1.4, not from the highlighted colour. After
  // 60% of the way to 0.5 it is about 0.86, and the next three frames pass 0.1 s and finish it.
  Frames(3, 0.02);
  EXPECT_LT(g->tint().r, 1.0f);
  EXPECT_GT(g->tint().r, 0.5f);  // on its way to 2 x pressed
  Frames(3, 0.02);
  EXPECT_NEAR(g->tint().r, 0.5f, 1e-4f);
  EventSystem::PointerMove(-1, {5, 5});
  EXPECT_EQ(g_log.back(), "OKButton.exit");
  EventSystem::PointerUp(-1, {5, 5});
  EXPECT_EQ(clicks, 0);
  // The press selected the button, and releasing elsewhere does not undo that, though it yields no
  // click.
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
  button->SetInteractable(false);
  Frames(10, 0.02);
  EXPECT_NEAR(g->tint().a, 1.0f, 1e-4f);  // 0.5 x 2
  EXPECT_NEAR(g->tint().r, 1.0f, 1e-4f);
  Time::SetTimeScale(1);
  // A finger that lifts leaves: exit events without moving.
  g_log.clear();
  button->SetInteractable(true);
  EventSystem::PointerDown(3, on);
  EventSystem::PointerUp(3, on);
  EventSystem::PointerLeave(3);
  EXPECT_EQ(g_log, (Calls{"OKButton.enter", "OKButton.down", "OKButton.up", "OKButton.click", "OKButton.exit"}));
}

TEST_F(UiEventsTest, DraggingAScrollListCancelsTheClickOnARow) {
  ScrollRect* scroll = CreateScrollView(canvas->gameObject(), "Log");
  scroll->rectTransform()->SetSizeDelta({300, 200});
  scroll->rectTransform()->SetAnchoredPosition({-500, 0});
  RectTransform* content = scroll->content();
  auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Without this the group could stretch rows beyond their preferred 50. Ten rows give 500 of
  // content in a view of 200, so it can scroll by 300.
  group->SetChildForceExpandHeight(false);
  content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  int rowClicks = 0;
  for (int i = 0; i < 10; ++i) {
    Button* row = CreateButton(content->gameObject(), "Row" + std::to_string(i), "row");
    row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    row->onClick.AddListener([&rowClicks] { ++rowClicks; });
  }
  glm::vec2 row0 = CenterOf("GameGUI/Log/Viewport/Content/Row0");
  EventSystem::Click(row0);
  EXPECT_EQ(rowClicks, 1);
  EventSystem::PointerDown(0, row0);
  EventSystem::PointerMove(0, row0 + glm::vec2(0, -30));  // drag upwards: content follows
  EventSystem::PointerMove(0, row0 + glm::vec2(0, -80));
  EventSystem::PointerUp(0, row0 + glm::vec2(0, -80));
  EXPECT_EQ(rowClicks, 1);
  // The content has moved by the full 80 from the press point, so the distance spent reaching the
  // drag threshold is not lost.
  EXPECT_NEAR(content->anchoredPosition().y, 80, 0.01f);
  // The wheel scrolls too, clamped at the top.
  EventSystem::Scroll(row0, {0, 10});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

// Counts the drags that begin on it.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler {
 public:
  // Runs on for the life of the component, so the test compares it before and after each gesture.
  int begun = 0;
  void OnBeginDrag(PointerEventData&) override { ++begun; }
  void OnDrag(PointerEventData&) override {}
};

TEST_F(UiEventsTest, ADragBeginsStrictlyBeyondTheEngineThreshold) {
  Image* handle = CreateImage(canvas->gameObject(), "Handle", colors::White);
  handle->rectTransform()->SetSizeDelta({100, 100});
  handle->rectTransform()->SetAnchoredPosition({-600, 0});
  auto* probe = handle->gameObject()->AddComponent<DragProbe>();
  const glm::vec2 at = CenterOf("GameGUI/Handle");
  struct Case {
    float threshold, move;
    bool drags;
  } cases[] = {{10, 10, false}, {10, 10.5f, true}, {15, 15, false}, {15, 16, true}};
  for (const auto& k : cases) {
    DragRule::SetThreshold(k.threshold);
    const int before = probe->begun;
    EventSystem::PointerDown(0, at);
    EventSystem::PointerMove(0, at + glm::vec2(k.move, 0));
    EventSystem::PointerUp(0, at + glm::vec2(k.move, 0));
    EXPECT_EQ(probe->begun - before, k.drags ? 1 : 0) << k.threshold << " / " << k.move;
  }
}

TEST_F(UiEventsTest, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
  Canvas* overlay = CreateCanvas("Overlay");
  Image* cover = CreateImage(overlay->gameObject(), "Cover", colors::Clear);
  cover->rectTransform()->Stretch(0);
  glm::vec2 at = CenterOf("GameGUI/Panel/OKButton");
  EXPECT_EQ(EventSystem::RaycastTopmost(at), cover->gameObject());
  // At equal sorting order the canvas created later is on top. With -1 the overlay drops below the
  // first canvas, and its cover becomes the last hit in the list.
  overlay->SetSortingOrder(-1);
  EXPECT_EQ(EventSystem::RaycastTopmost(at)->name(), "Text");
  auto all = EventSystem::RaycastAll(at);
  ASSERT_EQ(all.size(), 4u);  // label, button, panel, then the lower canvas's cover
  EXPECT_EQ(all.back(), cover->gameObject());
}
