/*
 * Runs the guide window: it composes the help text, makes a button for each section and shows one
 * section at a time. Show and ShowAfterWelcome differ only in the callback they leave for Close,
 * and both go on to Open. Open fills _sections first, then makes the buttons from the titles, then
 * shows section 0, since each step reads what the one before it made. Sections and buttons are
 * matched by index alone, so both vectors must keep the same order. BuildContinentsList and
 * BuildHQUpgradesSectionContent work purely on the data handed to them, while CurrentContinents
 * and CurrentUpgrades fetch that data from the game.
 */
#include "screens/TutorialModal.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/records/HQConfig.h"
#include "core/records/PlayerPreferences.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "headquarters/HQUpgradesService.h"
#include "headquarters/ShopUpgrade.h"
#include "presentation/ColorService.h"
#include "screens/GameGUI.h"
#include "world/Continent.h"
#include "world/ContinentService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// The helpers below all end their text with this, so pieces can be joined with a plain + and still
// start on a new line.
constexpr const char* NL = "\r\n";
// Two line ends leave a blank line under the heading. Sub instead puts one in front of its title,
// which makes a blank line above it because the preceding piece has already ended its own line.
std::string Heading(const std::string& t) { return "<size=120%><b>" + t + "</b></size>" + NL + NL; }
std::string Sub(const std::string& t) { return std::string(NL) + "<size=105%><b>" + t + "</b></size>" + NL; }
std::string Line(const std::string& t) { return t + NL; }
std::string Bullet(const std::string& t) { return "• " + t + NL; }

// Lowers byte by byte, for comparing names only. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which the bytes of non-ASCII letters can have
// where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void TutorialModal::Awake() {
  // Looks below this object for the switch only while the handle is empty, so a toggle assigned
  // beforehand is kept and the first match wins. An object with the right name but no Toggle
  // component does not end the search.
  gameObject()->Walk([this](GameObject* o) {
    if (tutorialToggle) return false;
    if (o->name() == "ToggleTutorial")
      if (auto* t = o->GetComponent<ui::Toggle>()) tutorialToggle = t;
    return true;
  });
  if (auto* b = closeButton.get()) {
    // Takes off the listener of an earlier Awake before adding a new one, so running Awake again
    // does not register the handler twice.
    b->onClick.RemoveListener(closeListener_);
    closeListener_ = b->onClick.AddListener([this] { Close(); });
  }
  if (auto* t = tutorialToggle.get()) {
    t->onValueChanged.RemoveListener(toggleListener_);
    toggleListener_ = t->onValueChanged.AddListener([this](bool on) { OnTutorialToggleChanged(on); });
  }
  ColorService::ColorScrollbar(scrollbarTutorial.get());
  ColorService::ColorImageTextButton(closeButton.get());
  // The template serves only as a pattern for copies and must not appear as an entry of its own.
  // PopulateNavigation switches each copy on.
  if (auto* b = navigationTemplateButton.get()) b->gameObject()->SetActive(false);
  // The sections are built at each opening: the continents are made with the world, after
  // the interface, and asking for them earlier would make them without their countries.
}

// Clears the callback so that one left by ShowAfterWelcome does not run when this opening is
// closed. Calling Show while the guide is up after the welcome therefore drops the pending
// callback.
void TutorialModal::Show(GameObject*) {
  _onClosed = nullptr;
  Open();
}

// The callback is kept until Close runs it, once. Calling this again before then replaces the
// earlier callback without running it.
void TutorialModal::ShowAfterWelcome(std::function<void()> onClosed) {
  _onClosed = std::move(onClosed);
  Open();
}

void TutorialModal::Open() {
  // Shown while shown must not count the guide twice.
  if (!gameObject()->activeSelf() || !GameEngineService::GetGameGUI() ||
      GameEngineService::GetGameGUI()->OpenCount("TutorialModal") == 0)
    GUIService::ModalOpened("TutorialModal");
  // Must come after the test above, which reads activeSelf to learn whether the guide was already
  // up. An object that is active but has an open count of 0, as when the scene starts with it on,
  // is still reported as opened; active with a count of 1 is not reported again.
  gameObject()->SetActive(true);
  // Set without notifying, because a normal change would call OnTutorialToggleChanged and write
  // the value just read back into the preferences.
  if (auto* t = tutorialToggle.get()) t->SetIsOnWithoutNotify(PlayerPreferencesService::IsTutorialEnabled());
  BuildSections();
  PopulateNavigation();
  // Each opening starts at the first section; the one last read is not remembered. This also runs
  // when the navigation could not be made, so the text appears even without buttons.
  ShowSection(0);
}

bool TutorialModal::IsActive() const { return gameObject()->activeSelf(); }

// Closing a guide that is not shown does nothing, which keeps ModalClosed to one call for each
// shown guide and stops the callback from running again.
void TutorialModal::Close() {
  if (!IsActive()) return;
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->ShowTopToolbar();
    gui->ShowBottomToolbar();
  }
  gameObject()->SetActive(false);
  GUIService::ModalClosed("TutorialModal");
  // The callback is moved to a local and the member emptied before the call. It may open the guide
  // again and store a new callback, which clearing the member afterwards would wipe out. The
  // explicit nullptr is needed because a moved-from std::function is not guaranteed to be empty.
  auto done = std::move(_onClosed);
  _onClosed = nullptr;
  // Empty after a plain Show. It runs last, when the window is already off and reported closed, so
  // it can open another window or this one.
  if (done) done();
}

// Destroys the whole object of each button, not just the component, and skips handles whose button
// is already gone. The vector is emptied in either case.
void TutorialModal::ClearNavigation() {
  for (auto& b : _spawnedNavigationButtons)
    if (auto* button = b.get()) engine::Scene::Destroy(button->gameObject());
  _spawnedNavigationButtons.clear();
}

void TutorialModal::PopulateNavigation() {
  // Without this each opening would add another set: eight buttons the first time, sixteen the
  // second. It comes before the reference check, so old buttons also go when the parent or
  // template is missing.
  ClearNavigation();
  GameObject* parent = navigationParent.get();
  ui::Button* templ = navigationTemplateButton.get();
  if (!parent || !templ) {
    engine::Log::Warning("TutorialModal: Navigation references are missing.");
    return;
  }
  // Buttons are appended in section order, so button i belongs to section i.
  // RefreshNavigationVisuals depends on that.
  for (std::size_t i = 0; i < _sections.size(); ++i) {
    GameObject* copy = ui::Instantiate(templ->gameObject(), parent);
    // The template is inactive, so a copy has to be switched on by itself.
    copy->SetActive(true);
    std::string name = _sections[i].title;
    // Takes the spaces out of a copy of the title for the object name; the label keeps them.
    // "Getting Started" gives TutorialNav_GettingStarted, and "Tips & Tricks" gives
    // TutorialNav_Tips&Tricks.
    std::erase(name, ' ');
    copy->SetName("TutorialNav_" + name);
    auto* b = copy->GetComponent<ui::Button>();
    SetButtonLabel(b, _sections[i].title);
    // Makes sure a click does only what is added below, whatever the template had attached.
    b->onClick.RemoveAllListeners();
    // Captured by value, so each button keeps its own number after the loop has ended.
    const int index = static_cast<int>(i);
    b->onClick.AddListener([this, index] { ShowSection(index); });
    _spawnedNavigationButtons.emplace_back(b);
  }
  templ->gameObject()->SetActive(false);
}

// Writes to the first text that supports rich text, wherever it comes among the children, and
// otherwise to the first text of any kind. With a plain text followed by a rich one, the rich one
// is used. A button with no text is left as it is.
void TutorialModal::SetButtonLabel(ui::Button* button, const std::string& text) {
  if (!button) return;
  ui::Text* rich = nullptr;
  ui::Text* plain = nullptr;
  for (ui::Text* t : button->gameObject()->GetComponentsInChildren<ui::Text>(true)) {
    if (t->supportRichText() && !rich) rich = t;
    if (!plain) plain = t;
  }
  if (ui::Text* t = rich ? rich : plain) t->SetText(text);
}

void TutorialModal::ShowSection(int index) {
  // An index out of range leaves the current section and its text in place. With eight sections, 0
  // to 7 are accepted. The sign is tested first, as the index is later cast to an unsigned type.
  if (index < 0 || index >= static_cast<int>(_sections.size())) return;
  _currentSectionIndex = index;
  if (auto* t = tutorialText.get()) t->SetText(_sections[static_cast<std::size_t>(index)].content);
  RefreshNavigationVisuals();
  ResetScrollbarToTop();
}

void TutorialModal::RefreshNavigationVisuals() {
  // Bounded by both vectors, since there are no buttons when PopulateNavigation gave up for want
  // of references.
  for (std::size_t i = 0; i < _spawnedNavigationButtons.size() && i < _sections.size(); ++i) {
    ui::Button* b = _spawnedNavigationButtons[i].get();
    if (!b) continue;
    const bool selected = static_cast<int>(i) == _currentSectionIndex;
    // The label is rebuilt from the title each time, not edited, so markers cannot pile up.
    // Unselected titles get three spaces to stand roughly in line with the marked one.
    SetButtonLabel(b, (selected ? "\u25B6 " : "   ") + _sections[i].title);
    for (ui::Text* t : b->gameObject()->GetComponentsInChildren<ui::Text>(true))
      if (t->supportRichText()) {
        // Stops at the first rich text, the same one SetButtonLabel chooses. A button with plain
        // text alone still gets the marker and the colour, but no bold.
        t->SetBold(selected);
        break;
      }
    ui::ColorBlock c = b->colors();
    // Both colours are set together so that the button clicked last, which the interface may still
    // hold as selected, does not keep a tint of its own once another section is shown. The other
    // colours of the block stay as they were.
    c.normalColor = c.selectedColor = selected ? ui::Color{0.85f, 0.75f, 0.55f, 1} : ui::Color{1, 1, 1, 1};
    b->SetColors(c);
  }
}

void TutorialModal::ResetScrollbarToTop() {
  // The new text changes the height of the content, so the layout is brought up to date before the
  // scrollbar is moved. In the other order, a later layout pass could shift the position again. A
  // value of 1 is the top.
  ui::Canvas::ForceUpdateCanvases();
  if (auto* s = scrollbarTutorial.get()) s->SetValue(1);
}

// Reached when the player flips the switch, not when Open sets it, so a write here is a real
// choice.
void TutorialModal::OnTutorialToggleChanged(bool enabled) { PlayerPreferencesService::SetTutorialEnabled(enabled); }

std::vector<TutorialModal::GuideContinent> TutorialModal::CurrentContinents() {
  std::vector<GuideContinent> out;
  for (const Continent* c : ContinentService::GetContinents())
    if (c) out.push_back({c->displayName, c->bonus});
  return out;
}

// Takes the list by value because it sorts it, leaving the caller's order alone.
std::string TutorialModal::BuildContinentsList(std::vector<GuideContinent> continents) {
  if (continents.empty()) return "<i>No continents are currently available.</i>\n\n";
  // Ignores case, so "asia" comes after "Africa" although capitals sort first in plain byte order.
  // Names equal but for case keep the order they came in.
  std::stable_sort(continents.begin(), continents.end(), [](const GuideContinent& a, const GuideContinent& b) {
    return Lower(a.displayName) < Lower(b.displayName);
  });
  std::string out;
  // The bonus is a factor and is shown as the percentage above 1. Rounding matters here: 1.15 as a
  // float is slightly less, so the product is about 14.999998, which a bare cast would turn into
  // 14 and nearbyint turns into 15.
  for (const GuideContinent& c : continents)
    out += engine::Format("• <b>{0}</b> +{1}% monthly payments", c.displayName,
                          static_cast<int>(std::nearbyint((c.bonus - 1.0f) * 100.0f))) +
           NL;
  return out + NL;
}

std::string TutorialModal::BuildHQUpgradesSectionContent(const std::vector<GuideUpgrade>& upgrades) {
  std::string out = Line("<size=105%><b>HQ Upgrades</b></size>") + NL +
                    Line("Your headquarters can be improved through upgrades.") +
                    Line("Upgrades can make corruption easier to spread, improve your economy, strengthen your "
                         "defenses, or unlock useful new tools.") +
                    NL + Line("Upgrades are bought from the HQ shop.") + NL;
  // True for an empty string as well as for one made of spaces, tabs or line ends, so either kind
  // falls through to the substitutes below.
  auto blank = [](const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; };
  for (const GuideUpgrade& u : upgrades) {
    out += Line("• <b>" + (blank(u.displayName) ? u.memberName : u.displayName) + "</b>");
    // The long description is preferred, then the short one, then a notice, so an entry is never a
    // bare title.
    out += Line(!blank(u.longDescription) ? u.longDescription
                                          : (!blank(u.description) ? u.description
                                                                   : std::string("<i>No description available.</i>")));
    out += Line(engine::Format("<i>Price: {0}</i>", u.price));
    if (u.consumable) out += Line("<i>This upgrade is consumable.</i>");
    if (u.togglable) out += Line("<i>This upgrade can be toggled on or off.</i>");
    out += NL;
  }
  // With an empty list the introduction stays and this notice follows it. The trim afterwards
  // removes trailing line ends, so the caller sets the spacing below the block, as the HQ section
  // does with its own NL.
  if (upgrades.empty()) out += Line("<i>No HQ upgrades are currently available.</i>");
  while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
  return out;
}

// The order of the push_back calls is the order of the buttons and fixes each index, from "Getting
// Started" at 0 to "Tips & Tricks" at 7. A new section can go anywhere, but the one placed first
// is the one the guide opens with.
void TutorialModal::BuildSections() {
  _sections.clear();
  // These words are coloured once through ColorService and reused, so a changed state colour
  // reaches each mention of them.
  const std::string corrupted = ColorService::StateColoredText("Corrupted", PoliticalState::CORRUPTED, true);
  const std::string red = ColorService::StateColoredText("red", PoliticalState::CORRUPTED, true);
  const std::string democratic = ColorService::StateColoredText("Democratic", PoliticalState::DEMOCRATIC, true);
  const std::string green = ColorService::StateColoredText("green", PoliticalState::DEMOCRATIC, true);
  const std::string lost = ColorService::StateColoredText("Lost", PoliticalState::LOST, true);
  const std::string black = ColorService::StateColoredText("black", PoliticalState::LOST, true);
  // Put together by hand because its colour is the separate AlliedColor, not that of one of the
  // political states used above.
  const std::string alliance = "<color=#" + ColorService::ToHex(ColorService::AlliedColor) + "><b>Alliance</b></color>";
  // Shared by the HQ and the tips sections, so the two cannot quote different figures.
  const std::string multiplier = engine::Format("<b>x{0}</b>", HQConfig::HeadquarterBonusMultiplier);

  _sections.push_back(
      {"Getting Started",
       Heading("Getting Started") +
           Line("The world map is an overview of your current situation: every country, its leader and what we "
                "own of it.") +
           Line("The leaders you control are " + corrupted + " and shown in " + red + ". The enemy leaders are " +
                democratic + " and shown in " + green + ". Neutral leaders are " + lost + " and shown in " + black +
                ".") +
           Sub("Controls") + Bullet("Double click or double tap a leader for the quick action of the moment.") +
           Bullet("A single click or tap opens the country: intel, statistics and every option.") +
           Bullet("Bribe: open a democratic country, choose a price with the slider and try your luck.") +
           Bullet("Assassinate: a double click hires at once at the highest price; planned, you choose the "
                  "budget in the country's window.") +
           Bullet("Plant a leader:") + Line("   1. Raise a corrupt leader to a high rank.") +
           Line("   2. Open an alliance or super democratic country.") +
           Line("   3. Press PLANT LEADER and pick one of your strong leaders.") +
           Line("   4. Wait for the election: he wins it, or he is caught.") +
           Bullet("A police chopper is bribed with one touch or click; hold it longer to read about it.")});

  _sections.push_back(
      {"Background",
       Heading("Background") +
           Line("When hitting an all time low, you got a phone call. An old man calling himself Boss-Boss offered "
                "you a desk, a budget and a promise.") +
           Line("He leads a secret organisation known only as '<b>C</b>'. Its goal is simple: make the world red.") +
           Line("Country by country, leader by leader, you buy, bend and replace the people in charge. Boss-Boss "
                "watches, comments and expects results.")});

  // Besides HQ, this is the one section that lists game data; the others are fixed sentences with
  // the coloured words and the multiplier put in.
  _sections.push_back({"Continents", Heading("Continents") +
                                         Line("Every country you take over adds its monthly payment to your "
                                              "overall income. Hold a whole continent and its countries pay more:") +
                                         NL + BuildContinentsList(CurrentContinents()) + NL +
                                         "The bonus remains active only while you control the entire continent." +
                                         NL});

  // The figures here, such as the fall of 1 a month and the limit of half the world-corruption
  // percentage, are plain text and not read from the game's rules. A change to those rules has to
  // be repeated here by hand.
  _sections.push_back(
      {"Countries",
       Heading("Countries") + Line("Countries can exist in three major states:") +
           Bullet(corrupted + ": led by one of our puppets. It pays us every month.") +
           Bullet(democratic + ": led by the people's choice. It can be bribed, assassinated or out-planted.") +
           Bullet(lost + ": nobody's. It can be corrupted again for a price once it has settled down.") +
           Sub("Country Stats") +
           Bullet("Economy: raises the monthly payment a country brings in.") +
           Bullet("Military: makes assassinations harder and sends stronger police.") +
           Bullet("Development: raises bribe prices and the speed of its elections. Stats change slowly over "
                  "time, faster under a strong leader.") +
           Sub("World Aggression") +
           Line("From 0% to 100%, shown by the green fist beside the corruption meter. Failed bribes, failed "
                "murders and exposed plots raise it. Each country's local aggression falls by 1 a month, never "
                "below half the world-corruption percentage.") +
           Sub("Discipline") + Bullet("Every corrupted country has a discipline from 0 to 100.") +
           Bullet("Strong leaders and the HQ's presence keep it up.") +
           Bullet("Democratic neighbours and low ranks wear it down.") +
           Bullet("If discipline gets too low the country may eventually become " + lost +
                  ". You will have to wait a while until discipline has been stabilized before taking it over "
                  "again.") +
           Sub("Country Connections") +
           Line("The Golden Pipes run from the HQ through corrupted neighbours. A connected country is harder "
                "to turn, and upgraded pipes protect it more.")});

  _sections.push_back(
      {"World leaders",
       Heading("World leaders") +
           Line("Your world leader manages the day-to-day rule of a corrupted country.") +
           Bullet("A leader's rank grows with his time in power.") +
           Bullet("A higher rank holds a country better against democratic influence.") +
           Bullet("Strong leaders belong next to super democratic and alliance countries, where the pressure is "
                  "highest; swap them there.")});

  // Alliances are a subheading of this section and have no navigation button of their own.
  _sections.push_back(
      {"Police",
       Heading("Police") + Line("Democratic nations will eventually send police after you.") +
           Bullet("Pay them off with a touch while they are on their way.") +
           Bullet("When they close in on the HQ, move the HQ or pay.") +
           Bullet("A successful search of the HQ country is <b>Game Over</b>.") + Sub("Alliances") +
           Line("Sometimes democratic countries form an " + alliance +
                " which means they cooperate against you as one larger threat.") +
           Bullet("Alliance members cannot be bribed; plant a leader instead.") +
           Bullet("An alliance sends more police and stronger ones.") +
           Bullet("Members are shown in the alliance's blue.") +
           Bullet("Take members over one by one and the alliance dissolves.")});

  // The title and the heading are separate strings: the button reads "HQ" while the page is headed
  // "Headquarters (HQ)". Changing one does not change the other.
  _sections.push_back(
      {"HQ", Heading("Headquarters (HQ)") + Line("This is the heart of our operations.") +
                 Line("The HQ also gives its country a " + multiplier + " payment bonus.") +
                 Bullet("Police prefer high-profile countries: a rich, famous HQ country draws them.") +
                 Bullet("Golden Pipes from the HQ strengthen every country they reach.") +
                 Bullet("Upgrades are bought in the HQ, and lost when the HQ moves.") + NL +
                 BuildHQUpgradesSectionContent(CurrentUpgrades()) + NL});

  _sections.push_back(
      {"Tips & Tricks",
       Heading("Tips & Tricks") + Bullet("Start small: cheap countries pay for the expensive ones.") +
           Bullet("Your headquarters gives its country a " + multiplier +
                  " payment bonus, so a strong HQ location can generate serious income.") +
           Bullet("Bribes are cheaper on happy leaders.") + Bullet("A failed bribe makes the leader suspicious.") +
           Bullet("Suspicious leaders call the police; keep them few.") +
           Bullet("Whole continents pay a bonus: finish what you start.") +
           Bullet("Watch discipline in countries next to democracies.") +
           Bullet("Plant your strongest leaders where bribes are impossible.") +
           Bullet("Swap high-ranked leaders to the borders.") +
           Bullet("Move the HQ before the police arrive, not after.") +
           Bullet("Buildings protect and pay; place them where you stay.") +
           Bullet("Save often; runs end suddenly.") + Bullet("Pause to think: the world waits while you do.")});
}

}  // namespace graft

namespace graft {
// Copies what the guide needs, skipping null entries. The enum's name goes in as memberName, which
// stands in when an upgrade has a blank display name. The values are matched to the fields of
// GuideUpgrade by position, and the first four are all strings, so swapping two of them would
// still compile.
std::vector<TutorialModal::GuideUpgrade> TutorialModal::CurrentUpgrades() {
  std::vector<GuideUpgrade> out;
  for (const ShopUpgrade* u : HQUpgradesService::GetAllUpgrades())
    if (u)
      out.push_back({std::string(engine::EnumName(u->upgradeName)), u->displayName, u->longDescription,
                     u->description, u->price, u->consumable, u->togglable});
  return out;
}
}  // namespace graft
