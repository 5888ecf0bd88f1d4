#pragma once
// The panel through which the player acts on one country and its leader, on
// "GameGUI/GameModals/CountryModal": header in the state's colour, description, stats,
// portrait with rank title, and the start buttons the country's and leader's state allow.
// The buttons open sub-dialogs inside the modal, switch its right-hand view or act at once.
// It counts as a blocking screen while open ("CountryModal").
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/ColorService.h"
#include "core/records/CountryData.h"

namespace graft {

class Country;
class WorldLeader;
class AssassinateDialog;
class PlantDialog;
class BribeDialog;
class BuildingsDialog;
class MoveHQDialog;
class MoveLeader;

// What decides the start buttons: the leader's state S, an assassin on the way T, the
// homeland H, an alliance member or super democracy A, a planted leader waiting P, a
// building allowed B and the number of corrupted countries N.
struct StartButtonFacts {
  PoliticalState S = PoliticalState::NONE;
  bool T = false, H = false, A = false, P = false, B = false;
  int N = 0;
};
struct StartButtonRules {
  bool corrupt = false, buildings = false, hq = false, assassinate = false, plant = false, bribe = false,
       moveHQ = false, moveLeader = false, cancelAssassination = false;
  bool operator==(const StartButtonRules&) const = default;
  static StartButtonRules For(const StartButtonFacts& f);
};

class CountryModal : public engine::Component {
 public:
  static constexpr glm::vec4 BadColor{0.8f, 0.1f, 0.1f, 1};
  static constexpr glm::vec4 OkayColor{0.85f, 0.65f, 0.15f, 1};
  static constexpr glm::vec4 GoodColor{0.1f, 0.7f, 0.1f, 1};
  static constexpr float StatRowHeight = 48;

  engine::Handle<Country> country;
  engine::Handle<engine::OutlineHighlight> leaderOutline;
  engine::RoutineId blinkRoutine{};
  engine::Handle<engine::ui::Text> portraitTitleText, countryTitleText, descriptionText, closeButtonText,
      corruptButtonText;
  engine::Handle<engine::GameObject> mainDialog, startView, intelView, moveLeaderView;
  engine::Handle<AssassinateDialog> assassinateDialog;
  engine::Handle<PlantDialog> plantDialog;
  engine::Handle<BribeDialog> bribeDialog;
  engine::Handle<BuildingsDialog> buildingsDialog;
  engine::Handle<MoveHQDialog> moveHQDialog;
  engine::Handle<MoveLeader> moveLeaderDialog;
  engine::Handle<engine::GameObject> portraitHolder, statsHolder, statTemplate, aggressionRow, disciplineRow,
      suspectRow;
  engine::Handle<engine::ui::Button> bribeButton, assassinateButton, plantButton, cancelAssassinationButton,
      buildingsButton, hqButton, moveHQButton, intelButton, moveLeaderButton, corruptButton, closeButton;
  engine::Handle<engine::ui::Button> executeAssassinateButton, executePlantLeaderButton, executeBribeButton,
      executeMoveHQButton, executeMoveLeaderButton;
  engine::Handle<engine::GameObject> extraInfoObject, noPopulationObject, noDisciplineObject;

  void Show(Country* newCountry);
  void Refresh();
  // Closing a closed modal does nothing: a dialog that closes it after the player already
  // did must not uncount another screen.
  void Close();
  void ResetToStartDialog();
  void ShowRightView(engine::GameObject* viewToShow);
  void SetIntelButtonText(const std::string& text);
  void SetupCorruptButton();
  void SetTitle(const std::string& text);
  void SetDescription(const std::string& text);
  static std::string GenerateCountryDescription(Country* country, WorldLeader* leader);
  static std::string GetDisciplineDescription(Country* country);
  void SetStats(Country* country, WorldLeader* leader);
  void SetRankTitle(WorldLeader* leader);
  void LoadPortrait(WorldLeader* leader);
  WorldLeader* GetWorldLeader() const;
  bool IsActive() const;
  bool IsOpen() const { return open_; }
  // The country shown while open, else none.
  Country* ShownCountry() const { return open_ ? country.get() : nullptr; }
  void Hide() { Close(); }
  void StopBlinking();

  static std::string FormatCountryLevel(int value);
  static glm::vec4 GetCountryLevelColor(int value);
  // The corrupt button's label with one price in it: every "(...)" replaced, or appended.
  static std::string CorruptLabel(const std::string& label, const std::string& priceText);

  // Button handlers.
  void CloseClicked();
  void ShowBribeDialog();
  void ShowAssassinateDialog();
  void ShowPlantDialog();
  void ShowMoveHQDialog();
  void ShowMoveLeaderDialog();
  void ShowBuildingsDialog();
  void ShowIntel();
  void ShowHQModal();
  void ExecuteCorruption();
  void ExecuteMoveHQAction();
  void ExecuteMoveLeaderAction();
  void CancelAssassination();

 protected:
  void Awake() override;
  // Hidden from outside while open (every game message hidden at once): closed as well.
  void OnDisable() override;

 private:
  void ResetToStartButtons();
  void HideStartDialogButtons();
  void HideSubDialogs();
  bool AnySubDialogShown() const;
  // The rank title's bar along the bottom of the shown portrait, as wide as its holder.
  void FitPortraitTitleBar();
  engine::GameObject* AddStat(engine::GameObject* parent, engine::GameObject* templ, const std::string& name,
                              int value, engine::GameObject* before);
  static void FillStat(engine::GameObject* row, const std::string& name, int value);
  bool open_ = false;
  std::uint64_t portraitVersion_ = 0;  // only the newest load may show its portrait
};

}  // namespace graft
