/*
 * Puts the guide dialog together in code and returns the component that runs it. The builder works
 * from top to bottom through the title, the body and the bottom row, and adds the TutorialModal
 * last, when each widget it has to point to exists. The body carries a layout component of its
 * own, which finds its two children by name and moves them when the width of the body crosses a
 * limit.
 */
#include "screens/TutorialModalBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "presentation/ColorService.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialModal.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Navigation beside the text on a wide screen, above it on a tall one.
class GuideLayout : public engine::Component {
 protected:
  void OnEnable() override { Arrange(); }
  void Update() override { Arrange(); }

 private:
  // Runs on enable and again on each frame, so it returns at once when there is nothing to do.
  // Both children are looked up by the names the builder gives them; renaming one there without
  // changing it here stops the layout without any message.
  void Arrange() {
    auto* rt = gameObject()->GetComponent<ui::RectTransform>();
    GameObject* nav = gameObject()->FindChild("Navigation");
    GameObject* scroll = gameObject()->FindChild("Scroll View");
    if (!rt || !nav || !scroll) return;
    const bool wide = rt->rect().width >= 900;
    // wide_ starts as true, so without arranged_ a first pass on a wide body would look like no
    // change and place nothing.
    if (arranged_ && wide == wide_) return;
    arranged_ = true;
    wide_ = wide;
    auto* n = nav->GetComponent<ui::RectTransform>();
    auto* s = scroll->GetComponent<ui::RectTransform>();
    if (wide) {
      n->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, 0});
      // The list takes 300 and a gap takes 12. The view is 312 narrower than the body and its
      // centre moves right by half of that, 156, which keeps its right edge on the body's edge.
      s->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {156, 0}, {-312, 0});
    } else {
      // Two columns of four section buttons over the text.
      n->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4 * 76.0f});
      // A row is 68 high plus 8 of spacing, so four rows take 304. With the gap of 12 the view
      // loses 316 of height and its centre moves down by 158.
      s->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -4 * 76.0f / 2 - 6}, {0, -4 * 76.0f - 12});
    }
    if (auto* grid = nav->GetComponent<ui::GridLayoutGroup>()) {
      grid->SetConstraintCount(wide ? 1 : 2);
      // The width is read after Set has stretched the list across the body. For a list 800 wide
      // each of the two cells gets (800 - 10) / 2 = 395, the 10 being the space between columns.
      grid->SetCellSize({wide ? 300.0f : (n->rect().width - 10) / 2, 68});
    }
  }
  bool wide_ = true, arranged_ = false;
};
}  // namespace

TutorialModal* BuildTutorialModal(GameObject* modals) {
  const kit::ModalShell shell = kit::ModalShellOf(modals, "TutorialModal", {1500, 940}, 12, {20, 20, 16, 16});
  GameObject* root = shell.root;
  GameObject* holder = shell.holder;
  auto* title = kit::Label(holder, "Title", "Guide", 44, ui::TextAnchor::MiddleCenter);
  title->SetBold(true);
  kit::Fix(title->gameObject(), 60);

  auto* body = ui::CreateRect(holder, "Body");
  // The title and the bottom row have fixed heights, so the body takes what is left of the panel.
  body->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  body->gameObject()->AddComponent<GuideLayout>();
  auto* nav = ui::CreateRect(body->gameObject(), "Navigation");
  auto* grid = nav->gameObject()->AddComponent<ui::GridLayoutGroup>();
  grid->SetCellSize({300, 68});
  grid->SetSpacing({10, 8});
  grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(1);
  ui::Button* navTemplate = kit::ImageTextButton(nav->gameObject(), "NavigationTemplate", "", 68);
  if (auto* t = navTemplate->gameObject()->GetComponentInChildren<ui::Text>(true)) {
    t->SetAlignment(ui::TextAnchor::MiddleLeft);
    t->SetSupportRichText(true);
    t->SetFontSize(26);
    t->SetBestFit(true, 14, 26);
    t->rectTransform()->Stretch(12);
  }

  auto* scroll = ui::CreateScrollView(body->gameObject(), "Scroll View");
  scroll->SetHorizontal(false);
  if (auto* img = scroll->gameObject()->GetComponent<ui::Image>()) img->SetColor({0, 0, 0, 0.25f});
  GameObject* content = scroll->content()->gameObject();
  kit::Column(content, 0, {16, 16, 12, 12});
  // The content grows to the height its text asks for, which gives the view something to scroll.
  content->AddComponent<ui::ContentSizeFitter>()->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
  auto* text = kit::Label(content, "TutorialText", "", 26, ui::TextAnchor::UpperLeft);
  text->SetSupportRichText(true);

  auto* bottom = ui::CreateRect(holder, "Bottom");
  kit::Fix(bottom->gameObject(), kit::ButtonHeight);
  kit::Row(bottom->gameObject(), 16);
  ui::Toggle* toggle = kit::StyledToggle(bottom->gameObject(), "ToggleTutorial", "Tutorial memos");
  toggle->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  ui::Button* close = kit::ImageTextButton(bottom->gameObject(), "CloseButton", "Close", kit::ButtonHeight, 240);

  auto* modal = root->AddComponent<TutorialModal>();
  modal->tutorialText = text;
  modal->scrollbarTutorial = scroll->verticalScrollbar();
  modal->closeButton = close;
  modal->navigationParent = nav->gameObject();
  modal->navigationTemplateButton = navTemplate;
  return modal;
}

}  // namespace graft
