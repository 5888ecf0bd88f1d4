/*
 * Holds the full slash-separated path of each interface object the screens look up, as
 * compile-time text with no code to run. Apart from StartButtonNames, which lists bare names, each
 * value begins at GameGUI and spells out its whole chain of parents. Nothing is composed from
 * another constant except the HiddenGameModals list, so renaming or moving a parent object means
 * editing each path that passes through it. The constants are inline, so the header can be
 * included in many sources and still define each one once.
 */
#pragma once
// The scene paths of the in-game interface, from the root. Code that looks an object up
// by path takes it from here, and a test walks the whole list after the build.
#include <array>
#include <string_view>

namespace graft::paths {

// The root, and the first segment of each full path below. Renaming this object would break them
// all, not just this constant.
inline constexpr std::string_view GameGUI = "GameGUI";

// Top bar.
inline constexpr std::string_view Top = "GameGUI/Top";
inline constexpr std::string_view Controls = "GameGUI/Top/Controls";
inline constexpr std::string_view PauseButton = "GameGUI/Top/Controls/PauseButton";
// The two icons are siblings under the same button, and their object names are plain Pause and
// Resume. The constants add Icon, so search the scene for the last path segment, not for the
// constant's name.
inline constexpr std::string_view PauseIcon = "GameGUI/Top/Controls/PauseButton/Pause";
inline constexpr std::string_view ResumeIcon = "GameGUI/Top/Controls/PauseButton/Resume";
// One letter apart from MenuButtons further down, which is the main menu's button column. Both are
// string views, so the compiler won't notice if one is used for the other.
inline constexpr std::string_view MenuButton = "GameGUI/Top/Controls/MenuButton";
inline constexpr std::string_view GuideButton = "GameGUI/Top/Controls/GuideButton";
inline constexpr std::string_view SaveButton = "GameGUI/Top/Controls/SaveButton";
inline constexpr std::string_view Economy = "GameGUI/Top/Economy";
inline constexpr std::string_view Cash = "GameGUI/Top/Economy/Cash";
// Three levels below Cash: the IncomeStatements container lies between it and the template.
// StrayIncomeStatement has the same last segment but hangs directly from the root, so a lookup by
// name alone could not tell the two apart.
inline constexpr std::string_view IncomeStatementTemplate = "GameGUI/Top/Economy/Cash/IncomeStatements/IncomeStatement";
inline constexpr std::string_view TimeHolder = "GameGUI/Top/TimeHolder";
inline constexpr std::string_view WorldTimer = "GameGUI/Top/TimeHolder/WorldTimer";
// Neither in Top nor in Bottom, so it has to be reached by this path and is not found below the
// Economy branch.
inline constexpr std::string_view StrayIncomeStatement = "GameGUI/IncomeStatement";

// Bottom bar.
inline constexpr std::string_view Bottom = "GameGUI/Bottom";
inline constexpr std::string_view CorruptionMeter = "GameGUI/Bottom/CorruptionMeter";
inline constexpr std::string_view MessageFolder = "GameGUI/Bottom/MessageFolder";
inline constexpr std::string_view Debugger2 = "GameGUI/Bottom/Debugger2";
inline constexpr std::string_view Debugger3 = "GameGUI/Bottom/Debugger3";

// Game modals.
inline constexpr std::string_view GameModals = "GameGUI/GameModals";
// These constants feed HiddenGameModals below, so correcting a path here corrects the list as
// well. A new modal added here is not in that list until it is entered there too, with the array
// size raised.
inline constexpr std::string_view WorldEvent = "GameGUI/GameModals/WorldEventModal";
inline constexpr std::string_view MessageLog = "GameGUI/GameModals/MessageLog";
// The last segment is also the name that the guide's class passes to GUIService and OpenCount.
// That class writes it as its own literal, so a rename has to be made in both places.
inline constexpr std::string_view TutorialModal = "GameGUI/GameModals/TutorialModal";
inline constexpr std::string_view AssassinModal = "GameGUI/GameModals/AssassinModal";
inline constexpr std::string_view PoliceModal = "GameGUI/GameModals/PoliceModal";
inline constexpr std::string_view CountryModal = "GameGUI/GameModals/CountryModal";
inline constexpr std::string_view HQModal = "GameGUI/GameModals/HQModal";
// Win and GameOver share the parent of the other modals but are left out of HiddenGameModals, so a
// walk over that list does not reach them.
inline constexpr std::string_view Win = "GameGUI/GameModals/Win";
inline constexpr std::string_view GameOver = "GameGUI/GameModals/GameOver";

// The modals that hiding every game message closes, in their order.
inline constexpr std::array<std::string_view, 7> HiddenGameModals = {WorldEvent,   MessageLog,  TutorialModal,
                                                                      AssassinModal, PoliceModal, CountryModal,
                                                                      HQModal};

// Country modal.
inline constexpr std::string_view CountryHolder = "GameGUI/GameModals/CountryModal/Holder";
// The country window has two objects called Title: this one in the header, and the one in the
// portrait's title bar under CountryPortraitTitle. Only the full path separates them.
inline constexpr std::string_view CountryTitle = "GameGUI/GameModals/CountryModal/Holder/Header/Title";
inline constexpr std::string_view CountryMain = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main";
inline constexpr std::string_view CountryPortraitHolder = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/PortraitFrame/PortraitHolder";
inline constexpr std::string_view CountryPortraitTitle = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/PortraitFrame/PortraitHolder/TitleBar/Title";
inline constexpr std::string_view CountryStats = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/Stats";
// The template is a sibling of the Aggression, Discipline and Suspect rows. Code that goes through
// the children of Stats therefore meets the template as well as the real rows.
inline constexpr std::string_view CountryStatTemplate = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/Stats/Stat";
inline constexpr std::string_view CountryAggressionRow = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/Stats/Aggression";
inline constexpr std::string_view CountryDisciplineRow = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/Stats/Discipline";
inline constexpr std::string_view CountrySuspectRow = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Left/Stats/Suspect";
inline constexpr std::string_view CountryRight = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right";
inline constexpr std::string_view CountryStartView = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView";
inline constexpr std::string_view CountryDescription = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/Description";
// The text sits inside the Viewport and Content of a scrolling area, three levels below
// Description. Looking for a direct child called Text under CountryDescription finds nothing.
inline constexpr std::string_view CountryDescriptionText = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/Description/Viewport/Content/Text";
inline constexpr std::string_view CountryStartButtons = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/Buttons";
inline constexpr std::string_view CountryIntelView = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/Intel";
inline constexpr std::string_view CountryMoveLeaderView = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/MoveLeaderView";
// Each action is split in two: its dialog or view is here under Right, while the button that
// carries it out is under Bottom/Panel. Bribe, for example, pairs BribeDialog with
// ExecuteBribeButton, and code switching between actions has to handle both branches.
inline constexpr std::string_view BribeDialog = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/BribeDialog";
inline constexpr std::string_view BribeSlider = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/BribeDialog/Slider";
inline constexpr std::string_view BribeRiskLevel = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/BribeDialog/RiskLevel";
inline constexpr std::string_view BribeCost = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/BribeDialog/Cost";
inline constexpr std::string_view AssassinateDialog = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/AssassinateDialog";
inline constexpr std::string_view AssassinateSlider = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/AssassinateDialog/Slider";
inline constexpr std::string_view AssassinTypeText = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/AssassinateDialog/AssassinTypeText";
inline constexpr std::string_view PlantDialog = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/PlantDialog";
inline constexpr std::string_view MoveHQDialog = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/MoveHQDialog";
// A direct child of Holder beside MainDialog, unlike the other dialogs, which are under
// MainDialog/Main/Right. Code that goes through the children of CountryRight won't meet it.
inline constexpr std::string_view BuildingsDialog = "GameGUI/GameModals/CountryModal/Holder/BuildingsDialog";
inline constexpr std::string_view CountryBottomPanel = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel";
inline constexpr std::string_view ExecuteBribeButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExecuteBribeButton";
inline constexpr std::string_view ExecuteAssassinateButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExecuteAssassinateButton";
inline constexpr std::string_view ExecutePlantLeaderButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExecutePlantLeaderButton";
inline constexpr std::string_view ExecuteMoveHQButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExecuteMoveHQButton";
inline constexpr std::string_view ExecuteMoveLeaderButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExecuteMoveLeaderButton";
inline constexpr std::string_view ExtraInfo = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/ExtraInfo";
// Listed after the bottom panel, yet both notices belong to StartView, next to its Description and
// Buttons.
inline constexpr std::string_view NoPopulation = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/NoPopulation";
inline constexpr std::string_view NoDiscipline = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/NoDiscipline";
inline constexpr std::string_view CountryCloseButton = "GameGUI/GameModals/CountryModal/Holder/Bottom/Panel/CloseButton";

// The start buttons of the country modal, by field name.
inline constexpr std::string_view StartButtonsPrefix = "GameGUI/GameModals/CountryModal/Holder/MainDialog/Main/Right/StartView/Buttons/";
// Append a name to StartButtonsPrefix, which already ends in a slash, to get a path: BribeButton
// gives the CountryStartButtons path followed by /BribeButton. The size is written out, so an
// eleventh name without raising it fails to compile, while a removed name would leave an empty
// entry at the end.
inline constexpr std::array<std::string_view, 10> StartButtonNames = {
    "BribeButton",     "AssassinateButton", "PlantButton",  "CancelAssassinationButton", "BuildingsButton",
    "HQButton",        "MoveHQButton",      "IntelButton",  "MoveLeaderButton",          "CorruptButton"};

// Homeland pick.
inline constexpr std::string_view WelcomeModal = "GameGUI/WelcomeModal";
// WelcomeModal is a child of the root, not of GameModals, and is not in HiddenGameModals either.
inline constexpr std::string_view WelcomeDropdown = "GameGUI/WelcomeModal/Holder/HomelandDropdown";
// The guide window looks for a toggle with this same object name, but only below its own object,
// so the two switches are separate objects.
inline constexpr std::string_view WelcomeToggle = "GameGUI/WelcomeModal/Holder/ToggleTutorial";
inline constexpr std::string_view WelcomeStart = "GameGUI/WelcomeModal/Holder/Buttons/StartCorruptingButton";
inline constexpr std::string_view WelcomeCancel = "GameGUI/WelcomeModal/Holder/Buttons/CancelButton";

// Main menu and its screens.
inline constexpr std::string_view MainMenu = "GameGUI/MainMenu";
inline constexpr std::string_view MenuLogo = "GameGUI/MainMenu/Holder/Logo";
inline constexpr std::string_view MenuVersion = "GameGUI/MainMenu/Holder/Logo/VersionText";
inline constexpr std::string_view MenuButtons = "GameGUI/MainMenu/Holder/Buttons";
inline constexpr std::string_view NewGameButton = "GameGUI/MainMenu/Holder/Buttons/NewGameButton";
inline constexpr std::string_view ResumeButton = "GameGUI/MainMenu/Holder/Buttons/ResumeButton";
inline constexpr std::string_view LoadButton = "GameGUI/MainMenu/Holder/Buttons/LoadButton";
inline constexpr std::string_view SettingsButton = "GameGUI/MainMenu/Holder/Buttons/SettingsButton";
inline constexpr std::string_view HighscoreButton = "GameGUI/MainMenu/Holder/Buttons/HighscoreButton";
inline constexpr std::string_view CreditsButton = "GameGUI/MainMenu/Holder/Buttons/CreditsButton";
inline constexpr std::string_view QuitButton = "GameGUI/MainMenu/Holder/Buttons/QuitButton";
// A sibling of the main Buttons column with a Buttons child of its own, as DifficultyHolder also
// has. Three objects in this menu are therefore called Buttons.
inline constexpr std::string_view AreYouSureHolder = "GameGUI/MainMenu/Holder/AreYouSureHolder";
inline constexpr std::string_view YesSureButton = "GameGUI/MainMenu/Holder/AreYouSureHolder/Buttons/YesSure";
inline constexpr std::string_view NoSureButton = "GameGUI/MainMenu/Holder/AreYouSureHolder/Buttons/NoSure";
inline constexpr std::string_view DifficultyHolder = "GameGUI/MainMenu/Holder/DifficultyHolder";
inline constexpr std::string_view NormalButton = "GameGUI/MainMenu/Holder/DifficultyHolder/Buttons/NormalButton";
inline constexpr std::string_view HardButton = "GameGUI/MainMenu/Holder/DifficultyHolder/Buttons/HardButton";
// The constant and the object differ in name here and in the next line: the scene has LoadingText
// and FailureText.
inline constexpr std::string_view LoadingWord = "GameGUI/MainMenu/Holder/LoadingText";
inline constexpr std::string_view MenuFailure = "GameGUI/MainMenu/Holder/FailureText";
// The four screens from here on are siblings of MainMenu, not children, so walking the menu's
// object does not reach them.
inline constexpr std::string_view SettingsGUI = "GameGUI/SettingsGUI";
inline constexpr std::string_view LoadGamePicker = "GameGUI/LoadGamePicker";
inline constexpr std::string_view CreditsGUI = "GameGUI/CreditsGUI";
inline constexpr std::string_view HighscoreGUI = "GameGUI/HighscoreGUI";

}  // namespace graft::paths
