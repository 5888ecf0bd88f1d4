/*
 * Gives five small interface components their behaviour; none of them calls another. They reach
 * their widgets through handles that may be empty, and in that case skip the drawing. The cash
 * counter and the letter wave advance on unscaled time, so a change of the time scale does not
 * slow them. The lock picture polls its button each frame, while the price slider waits for change
 * events.
 */
#include "screens/Widgets.h"

#include <algorithm>
#include <cmath>

#include "core/EconomyService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/ColorService.h"

namespace graft {

// --- Economy -------------------------------------------------------------------------

long long Economy::Step(long long shown, long long money) {
  // Unsigned so that the difference of two extreme amounts cannot overflow.
  const bool down = money < shown;
  const unsigned long long diff = down ? static_cast<unsigned long long>(shown) - static_cast<unsigned long long>(money)
                                       : static_cast<unsigned long long>(money) - static_cast<unsigned long long>(shown);
  // Finds the largest power of ten that is not above the difference. From 0 toward 2345 the shown
  // values run 1000, 2000, 2100, 2200, 2300, 2310 and so on to 2340, then by ones to 2345.
  // Dividing the difference, instead of comparing it with s * 10, keeps s from overflowing.
  unsigned long long s = 1;
  while (diff / s >= 10) s *= 10;
  // Also covers a difference of zero, where s is 1 and the money comes back unchanged.
  if (s >= diff) return money;
  return down ? static_cast<long long>(static_cast<unsigned long long>(shown) - s)
              : static_cast<long long>(static_cast<unsigned long long>(shown) + s);
}

void Economy::Start() {
  if (auto* hq = engine::Scene::FindByName("HQ")) player = hq->GetComponent<Player>();
  if (auto* cash = engine::Scene::FindByName("Cash")) cashTextUI = cash->GetComponent<engine::ui::Text>();
  // The counter begins at the money the player already has, so the first display does not count up
  // from zero.
  if (auto* data = PlayerService::GetPlayerData(); data && player) {
    moneyProgress = data->money;
    Show();
  }
}

void Economy::Update() {
  if (!player) return;
  const PlayerData* data = PlayerService::GetPlayerData();
  if (!data || data->money == moneyProgress) return;
  // Time gathers only while the two amounts differ. It goes back to zero after a step, so a long
  // frame still makes one step and not several.
  tempTime += static_cast<float>(engine::Time::unscaledDeltaTime());
  if (tempTime <= StepSeconds) return;
  tempTime = 0;
  moneyProgress = Step(moneyProgress, data->money);
  Show();
}

void Economy::Show() {
  if (auto* text = cashTextUI.get()) text->SetText(EconomyService::ProperFormat(moneyProgress, true));
}

// --- SaveClickHandler ------------------------------------------------------------------

void SaveClickHandler::OnPointerClick(engine::ui::PointerEventData&) {
  engine::Log::Info("Clicked save game.");
  GameEngineService::SaveGame();
}

// --- CorruptedButton -----------------------------------------------------------------

void CorruptedButton::Awake() {
  button_ = gameObject()->GetComponent<engine::ui::Button>();
  Refresh();
}

void CorruptedButton::OnEnable() {
  if (autoUpdateFromInteractable) Refresh();
}

void CorruptedButton::Update() {
  if (!autoUpdateFromInteractable) return;
  // The lookup is repeated while the handle is empty, which lets the button be added after this
  // component.
  if (!button_) button_ = gameObject()->GetComponent<engine::ui::Button>();
  if (auto* b = button_.get(); b && b->interactable() != lastInteractable_) Refresh();
}

void CorruptedButton::Refresh() {
  if (!button_) button_ = gameObject()->GetComponent<engine::ui::Button>();
  auto* b = button_.get();
  if (!b) return;
  // Remembers the state just drawn; Update compares against it to notice the next change.
  lastInteractable_ = b->interactable();
  if (auto* lock = lockImage.get()) lock->SetActive(!lastInteractable_);
}

void CorruptedButton::SetLocked(bool locked) {
  autoUpdateFromInteractable = false;
  if (auto* lock = lockImage.get()) lock->SetActive(locked);
}

// --- CorruptedSlider -------------------------------------------------------------------

int CorruptedSlider::PriceOf(float value) { return engine::RoundToIntHalfEven(value); }

// Drops the fractions of both the span and the lower end before dividing. A price of 150 between
// 100 and 300 gives 50 / 200, so 25. The result is not held to 0..100: a price of 400 in that
// range gives 150.
int CorruptedSlider::PercentOf(int price, float minValue, float maxValue) {
  const float span = std::trunc(maxValue - minValue);
  if (!(span != 0.0f)) return 0;  // a range shorter than one (or not a number) has no positions
  const float p = (static_cast<float>(price) - std::trunc(minValue)) / span * 100.0f;
  if (!std::isfinite(p)) return 0;
  // The upper bound is the largest float below 2 to the 31st. The next float up would not fit an
  // int, and converting it is undefined.
  return static_cast<int>(std::clamp(std::trunc(p), -2147483648.0f, 2147483520.0f));
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Without a slider the price
// is 0.
int CorruptedSlider::GetPrice() const {
  auto* s = slider.get();
  return s ? PriceOf(s->value()) : 0;
}

int CorruptedSlider::GetPercent() const {
  auto* s = slider.get();
  return s ? PercentOf(GetPrice(), s->minValue(), s->maxValue()) : 0;
}

void CorruptedSlider::Start() {
  if (auto* s = slider.get()) listener_ = s->onValueChanged.AddListener([this](float) { Convert(); });
  // The listener hears only later changes, so the starting value is converted here.
  Convert();
}

void CorruptedSlider::OnDestroy() {
  // The listener holds a bare this, so it must go before the component does in case the slider
  // lives longer.
  if (auto* s = slider.get()) s->onValueChanged.RemoveListener(listener_);
}

void CorruptedSlider::Convert() {
  price = GetPrice();
  if (auto* t = costText.get()) t->SetText(EconomyService::ProperFormat(price, true));
}

// --- LoadingText -----------------------------------------------------------------------

float LoadingText::WaveWeight(float t, float speed, int index) {
  // Maps the sine from -1..1 to 0..1 and delays each letter by half a radian, which makes the
  // crest travel toward higher indices. At time 0 the first letter has s = 0.5 and a weight of
  // 0.3; the peak is 0.6.
  const float s = std::clamp((std::sin(t * speed - 0.5f * static_cast<float>(index)) + 1.0f) / 2.0f, 0.0f, 1.0f);
  return std::min(1.0f, 0.6f * s);
}

void LoadingText::Awake() {
  baseColor = ColorService::BrightFontColor;
  const engine::ui::Color c = ColorService::CorruptedColor;
  // A quarter of the way from the theme colour to opaque black: a channel of 0.8 becomes 0.6.
  waveColor = {c.r + (0 - c.r) * 0.25f, c.g + (0 - c.g) * 0.25f, c.b + (0 - c.b) * 0.25f, c.a + (1 - c.a) * 0.25f};
  if (!loadingText) loadingText = gameObject()->GetComponentInChildren<engine::ui::MeshText>(true);
  // The word starts hidden. SetVisible(true) activates the object, and OnEnable then starts the
  // wave.
  gameObject()->SetActive(false);
}

void LoadingText::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void LoadingText::OnEnable() {
  if (!loadingText) return;
  StopRoutine(waveRoutine_);
  // The lambda takes the component as a parameter and captures nothing. Parameters are copied into
  // the coroutine's frame, while captures would vanish with the temporary lambda after this
  // statement.
  waveRoutine_ = StartRoutine([](LoadingText* self) -> engine::Routine {
    float t = 0;
    while (true) {
      if (auto* text = self->loadingText.get()) {
        text->ForceMeshUpdate();
        const int n = text->characterCount();
        for (int i = 0; i < n; ++i) {
          // Skipped characters still use up an index, so the wave keeps its pace across a gap.
          if (!text->characterInfo(i).isVisible) continue;
          const float w = WaveWeight(t, self->waveSpeed, i);
          const auto& a = self->baseColor;
          const auto& b = self->waveColor;
          text->SetCharacterColor(i, {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w,
                                      a.a + (b.a - a.a) * w});
        }
      }
      co_await engine::wait::NextFrame{};
      t += static_cast<float>(engine::Time::unscaledDeltaTime());
    }
  }(this));
}

void LoadingText::OnDisable() { StopRoutine(waveRoutine_); }

}  // namespace graft
