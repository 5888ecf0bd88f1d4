#pragma once
// Small components of the interface: the cash counter, the save button's click, the lock
// picture of themed buttons, the price slider of the bribe and assassination dialogs and
// the colour wave of the main menu's loading word.
#include <string>

#include "core/ModelBase.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace graft {

class Player;

// Counts the shown cash toward the player's money in decimal steps on real time, so a
// payment is seen running down even while a screen pauses the game.
class Economy : public ModelBase {
 public:
  static constexpr float StepSeconds = 0.035f;
  // One step from `shown` toward `money`: by the largest power of ten below the
  // difference, or straight to the money once the difference is a single such power.
  static long long Step(long long shown, long long money);

  engine::Handle<Player> player;
  engine::Handle<engine::ui::Text> cashTextUI;
  long long moneyProgress = 0;
  float tempTime = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
};

class SaveClickHandler : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& e) override;
};

// Shows a lock picture while its button is not interactable, or as set by hand.
class CorruptedButton : public engine::Component {
 public:
  engine::Handle<engine::GameObject> lockImage;
  bool autoUpdateFromInteractable = true;
  // From the first call on, only this decides the lock.
  void SetLocked(bool locked);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  engine::Handle<engine::ui::Button> button_;
  bool lastInteractable_ = true;
};

// Turns the price slider's value into a whole price and the price's place in the range.
class CorruptedSlider : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> costText;
  engine::Handle<engine::ui::Slider> slider;
  int price = 0;
  int GetPrice() const;
  // 0..100, the fraction dropped; 0 when the range is shorter than one.
  int GetPercent() const;
  static int PriceOf(float value);
  static int PercentOf(int price, float minValue, float maxValue);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Convert();
  engine::ui::ListenerToken listener_;
};

// Colours the letters of the loading word with a travelling wave while it shows.
class LoadingText : public engine::Component {
 public:
  engine::Handle<engine::ui::MeshText> loadingText;
  engine::ui::Color baseColor;
  engine::ui::Color waveColor;
  float waveSpeed = 5;
  void SetVisible(bool visible);
  // The blend toward the wave colour of character `index` at wave time `t`.
  static float WaveWeight(float t, float speed, int index);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::RoutineId waveRoutine_{};
};

}  // namespace graft
