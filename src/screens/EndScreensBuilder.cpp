// The victory and game-over screens' scenes. Victory: the story in the middle, the six
// longest-ruling leaders in two columns of three, beside it on a wide screen and below it
// on a tall one. Game over: one centred column of text with the menu button.
#include "screens/EndScreensBuilder.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"
#include "leaders/PortraitTemplates.h"
#include "presentation/ColorService.h"
#include "screens/EndScreens.h"
#include "screens/ScreenKit.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
constexpr ui::Color kBackdrop{0.06f, 0.03f, 0.03f, 0.97f};

// Rich text is switched on because the end screens write tags such as <b> into their labels. The
// label starts empty and is filled later.
ui::Text* Paragraph(GameObject* parent, const char* name, int size, ui::TextAnchor anchor) {
  auto* t = kit::Label(parent, name, "", size, anchor);
  t->SetSupportRichText(true);
  return t;
}

// The portrait columns and the story share the screen by its shape.
class WinLayout : public engine::Component {
 protected:
  // Arranging on enable places the parts as soon as the screen opens; the call in Update catches a
  // window that is resized or a device that is turned.
  void OnEnable() override { Arrange(); }
  void Update() override { Arrange(); }

 private:
  // Chooses between two sets of anchors by the screen's own shape, a square counting as wide. At
  // 1920 x 1080 the story takes 56% of the width, about 1075, between the two columns. At 1080 x
  // 1920 it takes the upper 58%, and the columns share the lower 42%, about 806 high.
  void Arrange() {
    auto* rt = gameObject()->GetComponent<ui::RectTransform>();
    if (!rt) return;
    const ui::Rect r = rt->rect();
    const bool wide = r.width >= r.height;
    // Does nothing while the shape stays the same. arranged_ forces the first pass: wide_ starts
    // as true, so a wide screen would otherwise never be placed.
    if (wide == wide_ && arranged_) return;
    wide_ = wide;
    arranged_ = true;
    auto place = [this](const char* name, glm::vec2 min, glm::vec2 max) {
      if (GameObject* o = gameObject()->FindChild(name))
        o->GetComponent<ui::RectTransform>()->Set(min, max, {0.5f, 0.5f}, {0, 0}, {-24, -24});
    };
    if (wide) {
      place("Left", {0, 0}, {0.22f, 1});
      place("Middle", {0.22f, 0}, {0.78f, 1});
      place("Right", {0.78f, 0}, {1, 1});
    } else {
      place("Middle", {0, 0.42f}, {1, 1});
      place("Left", {0, 0}, {0.5f, 0.42f});
      place("Right", {0.5f, 0}, {1, 0.42f});
    }
  }
  bool wide_ = true, arranged_ = false;
};

// A leader's portrait keeps its own size when it moves into a holder; where the holders are
// smaller than that (three to a column on a phone) it is drawn smaller, in proportion, so it
// stays inside its holder.
class FitPortraitInHolder : public engine::Component, public ui::ICloneable {
 public:
  // Win copies the holder template for each portrait, and this gives the copy its own component. A
  // fresh one is enough, as the class has no fields to carry over.
  engine::Component* CloneInto(GameObject* target) const override { return target->AddComponent<FitPortraitInHolder>(); }

 protected:
  void LateUpdate() override {
    auto* holder = gameObject()->GetComponent<ui::RectTransform>();
    // The picture is found by its name. The template, and a holder that has not received its
    // picture yet, have no such child and are left alone.
    GameObject* picture = gameObject()->FindChild("Portrait");
    auto* rt = picture ? picture->GetComponent<ui::RectTransform>() : nullptr;
    if (!holder || !rt) return;
    const ui::Rect room = holder->rect();
    const glm::vec2 full{PortraitTemplates::kWidth, PortraitTemplates::kHeight};
    // The tighter side decides: a holder wide enough but half as tall as the picture gives 0.5.
    // The 1.0 in the list keeps a roomy holder from enlarging it.
    const float scale = std::min({1.0f, room.width / full.x, room.height / full.y});
    // A holder without a size yet would shrink the picture to nothing, so it waits for a positive
    // scale. The comparison avoids setting the same size again every frame.
    if (scale > 0 && rt->sizeDelta() != full * scale) rt->SetSizeDelta(full * scale);
  }
};

// Returns the inner Portraits object, where the holders go, while WinLayout moves the outer one by
// its side name. Win finds the inner one as Left/Portraits or Right/Portraits, so these names must
// stay in step.
GameObject* PortraitColumn(GameObject* screen, const char* side) {
  auto* column = ui::CreateRect(screen, side);
  auto* portraits = ui::CreateRect(column->gameObject(), "Portraits");
  portraits->Stretch(0);
  auto* group = kit::Column(portraits->gameObject(), 16);
  group->SetChildForceExpandHeight(true);
  return portraits->gameObject();
}

// Builds the holder that Win copies. PopulateSide looks up the title and name labels by the paths
// made here, so a renamed child would leave its text empty.
void PortraitTemplate(GameObject* portraits) {
  auto* holder = ui::CreateImage(portraits, "PortraitHolder", {0, 0, 0, 0.35f});
  holder->SetRaycastTarget(false);
  auto* le = holder->gameObject()->AddComponent<ui::LayoutElement>();
  le->SetFlexibleHeight(1);
  le->SetMinHeight(120);
  holder->gameObject()->AddComponent<FitPortraitInHolder>();
  auto* titleHolder = ui::CreateImage(holder->gameObject(), "CountryTitleHolder", {0, 0, 0, 0.6f});
  titleHolder->SetRaycastTarget(false);
  // Anchored along the top edge with the pivot on it, this makes a strip 40 units high that hangs
  // down across the full width. The name strip below mirrors it from the bottom edge.
  titleHolder->rectTransform()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
  auto* country = kit::Label(titleHolder->gameObject(), "CountryTitle", "", 24, ui::TextAnchor::MiddleCenter);
  country->SetBold(true);
  // A long country name shrinks from 24 down to 12 to stay within the strip.
  country->SetBestFit(true, 12, 24);
  country->rectTransform()->Stretch(4);
  auto* nameHolder = ui::CreateImage(holder->gameObject(), "LeaderNameHolder", {0, 0, 0, 0.6f});
  nameHolder->SetRaycastTarget(false);
  nameHolder->rectTransform()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40});
  auto* name = kit::Label(nameHolder->gameObject(), "LeaderName", "", 22, ui::TextAnchor::MiddleCenter);
  name->SetSupportRichText(true);
  name->SetBestFit(true, 12, 22);
  name->rectTransform()->Stretch(4);
  // The template itself is not for show; PopulateSide switches on each copy it makes.
  holder->gameObject()->SetActive(false);
}
}  // namespace

GameObject* BuildWinScreen(GameObject* modals) {
  auto* root = ui::CreateImage(modals, "Win", kBackdrop);
  root->rectTransform()->Stretch(0);
  GameObject* screen = root->gameObject();
  // The screen starts hidden, and Win::Show activates it.
  screen->SetActive(false);
  screen->AddComponent<WinLayout>();

  PortraitTemplate(PortraitColumn(screen, "Left"));
  auto* middle = ui::CreateRect(screen, "Middle");
  middle->gameObject()->AddComponent<ui::CanvasGroup>();
  kit::Column(middle->gameObject(), 18, {24, 24, 40, 30});
  auto* header = Paragraph(middle->gameObject(), "WinHeader", 64, ui::TextAnchor::MiddleCenter);
  header->SetBold(true);
  header->SetColor(ColorService::GetColor(PoliticalState::CORRUPTED));
  header->SetBestFit(true, 24, 64);
  kit::Fix(header->gameObject(), 90);
  auto* summary = ui::CreateRect(middle->gameObject(), "SummaryText");
  // Takes the height left over by the fixed header and the button, so the story gets the room.
  summary->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  kit::Column(summary->gameObject(), 16);
  auto* yourTitle = Paragraph(summary->gameObject(), "YourTitle", 36, ui::TextAnchor::MiddleCenter);
  kit::Fix(yourTitle->gameObject(), 56);
  auto* result = Paragraph(summary->gameObject(), "ResultText", 28, ui::TextAnchor::UpperLeft);
  result->SetBestFit(true, 14, 28);
  result->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  kit::TextOnlyButton(middle->gameObject(), "MenuButton", "MAIN MENU", kit::ButtonHeight, 360);
  PortraitColumn(screen, "Right");
  // Added last, when the children that Win::Awake looks up by name are all in place.
  screen->AddComponent<Win>();
  return screen;
}

GameObject* BuildGameOverScreen(GameObject* modals) {
  auto* root = ui::CreateImage(modals, "GameOver", kBackdrop);
  root->rectTransform()->Stretch(0);
  GameObject* screen = root->gameObject();
  screen->SetActive(false);
  auto* holder = ui::CreateRect(screen, "TextHolder");
  holder->gameObject()->AddComponent<ui::CanvasGroup>();
  auto* fit = holder->gameObject()->AddComponent<kit::FitInParent>();
  fit->maxSize = {1100, 900};
  fit->margin = {40, 40};
  kit::Column(holder->gameObject(), 24, {0, 0, 0, 0});
  auto* header = Paragraph(holder->gameObject(), "Header", 72, ui::TextAnchor::MiddleCenter);
  header->SetText("GAME OVER");
  header->SetBold(true);
  header->SetColor(ColorService::GetColor(PoliticalState::DEMOCRATIC));
  kit::Fix(header->gameObject(), 100);
  // The spelling is part of the path that GameOver::Awake looks up, so both have to change
  // together.
  auto* summery = ui::CreateRect(holder->gameObject(), "Summery");
  summery->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  auto* result = Paragraph(summery->gameObject(), "ResultText", 32, ui::TextAnchor::UpperLeft);
  result->SetBestFit(true, 16, 32);
  // The text fills its parent directly, with no layout group in between that could reset its
  // position while GameOver slides it.
  result->rectTransform()->Stretch(0);
  kit::TextOnlyButton(holder->gameObject(), "MenuButton", "MAIN MENU", kit::ButtonHeight, 360);
  screen->AddComponent<GameOver>();
  return screen;
}

}  // namespace graft
