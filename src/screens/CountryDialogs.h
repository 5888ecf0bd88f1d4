#pragma once
// The sub-dialogs of the country modal. The bribe and assassination dialogs are a price
// slider over the service's range for this leader, a chance line for the slider's place
// and a confirm button that shows only while the price is affordable; the slider's last
// place is kept across runs, as a fraction of the range. The buildings dialog is a
// stand-in until its screen lands: a title, "Not available yet", and no confirm.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/CountrySubDialogs.h"

namespace graft {

class Country;
class CountryModal;
class CorruptedSlider;

class PriceDialog : public engine::Component {
 public:
  engine::Handle<CountryModal> countryModal;
  engine::Handle<Country> country;
  engine::Handle<CorruptedSlider> corruptedSlider;
  engine::Handle<engine::GameObject> extraInfoObject;

  void InitDialog();
  float GetSavedSliderValue() const;
  void SliderChanged();
  void OnSliderValueChanged(float) { SliderChanged(); }
  bool PurchaseGateKeeper(int price);
  void SaveSliderValue();
  void CacheRefs();

 protected:
  PriceDialog(std::string key, std::string buttonName) : key_(std::move(key)), buttonName_(std::move(buttonName)) {}
  void Awake() override;
  void OnDestroy() override;
  virtual engine::ui::Slider* StyledSlider() const = 0;
  virtual engine::ui::Button* ExecuteButton() const = 0;
  virtual void SetExecuteButton(engine::ui::Button* button) = 0;
  // The range for the modal's country; false when there is nothing to price.
  virtual bool PriceRange(int& min, int& max) = 0;
  virtual void ShowChance(int percent) = 0;
  virtual void Execute() = 0;
  virtual bool StopsWithoutSlider() const { return false; }

 private:
  std::string key_, buttonName_;
  engine::ui::ListenerToken sliderListener_, executeListener_;
  engine::Handle<engine::ui::Slider> listenedSlider_;
  engine::Handle<engine::ui::Button> listenedButton_;
};

class BribeDialog : public PriceDialog {
 public:
  static constexpr const char* SavedBribeSliderPercentKey = "bribe_slider_percent";
  engine::Handle<engine::ui::Slider> bribeSlider;
  engine::Handle<engine::ui::Text> riskLevelText;
  engine::Handle<engine::ui::Button> executeBribeButton;
  BribeDialog() : PriceDialog(SavedBribeSliderPercentKey, "ExecuteBribeButton") {}
  void ExecuteBribeAction();
  // "Very High" ... "Very Low" for a chance in whole percent.
  static const char* ChanceWord(int chance);

 protected:
  engine::ui::Slider* StyledSlider() const override { return bribeSlider.get(); }
  engine::ui::Button* ExecuteButton() const override { return executeBribeButton.get(); }
  void SetExecuteButton(engine::ui::Button* b) override { executeBribeButton = b; }
  bool PriceRange(int& min, int& max) override;
  void ShowChance(int percent) override;
  void Execute() override { ExecuteBribeAction(); }
};

class AssassinateDialog : public PriceDialog {
 public:
  static constexpr const char* SavedAssassinSliderPercentKey = "assassinate_slider_percent";
  engine::Handle<engine::ui::Slider> assassinSlider;
  engine::Handle<engine::ui::Text> assassinTypeText;
  engine::Handle<engine::ui::Button> executeAssassinateButton;
  AssassinateDialog() : PriceDialog(SavedAssassinSliderPercentKey, "ExecuteAssassinateButton") {}
  void ExecuteAssassinateAction();
  bool IsHiring() const { return hiring_; }

 protected:
  engine::ui::Slider* StyledSlider() const override { return assassinSlider.get(); }
  engine::ui::Button* ExecuteButton() const override { return executeAssassinateButton.get(); }
  void SetExecuteButton(engine::ui::Button* b) override { executeAssassinateButton = b; }
  bool PriceRange(int& min, int& max) override;
  void ShowChance(int percent) override;
  void Execute() override { ExecuteAssassinateAction(); }
  bool StopsWithoutSlider() const override { return true; }

 private:
  bool hiring_ = false;  // one hire at a time: the press pays once
};

// A dialog whose screen is not built yet.
class PendingDialog : public engine::Component {
 public:
  std::string title;
  void InitDialog();
};

}  // namespace graft
