/*
 * Shows world figures on a toolbar widget by comparing fresh values with the last ones shown and
 * animating the difference. State change events and enabling lead through RecalculateCorruption to
 * ShowPercent, while aggression and the upgrade count are polled in Update. The animations are
 * detached coroutines that hold the meter by Handle and carry a version number; raising the
 * matching counter ends a running job at its next check. Bump and pulse share the text scale, and
 * _pulseRunning decides which may write it. House pictures load asynchronously after Awake, and
 * UpdateHouseImage does nothing until they are in.
 */
#include "screens/CorruptionMeter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <regex>

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Layout.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "screens/GameGUI.h"
#include "screens/HQModal.h"
#include "screens/ScreenKit.h"
#include "world/WorldService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Times are in unscaled seconds. Peak and amplitude are fractions added to scale 1, so the bump
// reaches 1.22 and the pulse swings between 0.8 and 1.2.
constexpr float kPopupSeconds = 1.2f, kPopupRise = 50, kPopupSpacing = 30;
constexpr float kBumpSeconds = 0.18f, kBumpPeak = 0.22f;
// kPulseSpeed is in radians per second, so one full swing takes 2 * pi / 3.5, about 1.8 seconds.
constexpr float kPulseSpeed = 3.5f, kPulseAmplitude = 0.2f, kPulseWhitening = 0.08f;
constexpr float kPi = 3.14159265358979f;

// Gives -1 for a character that is no hex digit, which ParseColor answers with its fallback.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Mixes alpha too and does not clamp t; the caller keeps it between 0 and 1.
ui::Color Lerp(ui::Color a, ui::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void SetScale(ui::Text* text, float s) { text->transform().SetLocalScale(glm::vec3(s)); }
}  // namespace

// Accepts six or eight hex digits with or without a leading #, and gives the fallback for other
// input. Six digits leave alpha at 1. In "7A2E2E" the first pair is 7 * 16 + 10 = 122, so red
// becomes 122 / 255, about 0.478.
ui::Color CorruptionMeter::ParseColor(const std::string& hex, ui::Color fallback) {
  std::string t(engine::Trim(hex));
  if (t.empty()) return fallback;
  if (t[0] != '#') t = "#" + t;
  if (t.size() != 7 && t.size() != 9) return fallback;
  float channels[4] = {0, 0, 0, 1};
  // The # sits at index 0, so pair i starts at 1 + 2 * i. The length check above keeps i at 3 or
  // less and the second digit inside the string.
  for (std::size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    const int hi = HexDigit(t[1 + 2 * i]), lo = HexDigit(t[2 + 2 * i]);
    if (hi < 0 || lo < 0) return fallback;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Splits 0 to 100 into count equal bands. With 4 pictures, 49 gives floor(1.96) = 1 and 50 gives
// 2, while 100 gives 4 and is clamped to the last index, 3. An empty list also gives 0, so the
// caller must make sure there is a picture before indexing.
int CorruptionMeter::HouseIndex(int percent, int count) {
  if (count < 2) return 0;
  const float p = static_cast<float>(std::clamp(percent, 0, 100));
  return std::clamp(static_cast<int>(std::floor(p / 100.0f * static_cast<float>(count))), 0, count - 1);
}

void CorruptionMeter::SortHouseSprites(std::vector<std::shared_ptr<const ui::Sprite>>& sprites) {
  // The lookahead rejects a run of digits that has another digit after it, so "house2_v10" sorts
  // as 10, not 2. Comparing numbers instead of text puts 9 before 10.
  static const std::regex kLastDigits("(\\d+)(?!.*\\d)");
  auto number = [](const std::string& name) -> long long {
    std::smatch m;
    // Names without digits and numbers too large for an int share INT_MAX, so they go to the end,
    // ordered among themselves by name.
    if (engine::IsBlank(name) || !std::regex_search(name, m, kLastDigits)) return INT_MAX;
    try {
      return std::stoll(m[1].str()) > INT_MAX ? INT_MAX : std::stoll(m[1].str());
    } catch (...) {
      return INT_MAX;
    }
  };
  std::stable_sort(sprites.begin(), sprites.end(), [&](const auto& a, const auto& b) {
    const long long na = number(a->name), nb = number(b->name);
    return na != nb ? na < nb : a->name < b->name;
  });
}

// ---- life ------------------------------------------------------------------------------

void CorruptionMeter::Awake() {
  // The colours are parsed first because ApplyStaticColors and the later jobs read them. The
  // picture load starts last, with the version it must still match after each wait.
  fullHouseColor_ = ParseColor(fullHouseColorHex, {0.478f, 0.18f, 0.18f, 1});
  textColor_ = ParseColor(textColorHex, {0.941f, 0.878f, 0.722f, 1});
  if (corruptionMeterAddTemplate) corruptionMeterAddTemplate->SetActive(false);
  SpawnParent();
  ApplyStaticColors();
  CreateUpgradeCountBadge();
  ++_houseInitVersion;
  engine::Forget(LoadHouseSpritesAsync(engine::Handle<CorruptionMeter>(this), _houseInitVersion));
}

void CorruptionMeter::OnEnable() {
  // lastPercent_ survives a disable, so the recalculation below shows the whole change since then
  // as one popup. It also restarts the pulse that OnDisable stopped, if the share is still at 100.
  onStateChange_ = EventManager::StartListening(GameEvents::StateChange, this, &CorruptionMeter::LeaderChangedState);
  RecalculateCorruption();
  UpdateUpgradeCountBadge();
  UpdateAggressionDisplay();
}

void CorruptionMeter::Start() {
  // A miss here is no error: OpenHQModalAsync and UpdateUpgradeCountBadge search again when they
  // need the object.
  if (GameObject* gui = engine::Scene::Find("GameGUI")) hqModal_ = gui->GetComponentInChildren<HQModal>(true);
  if (GameObject* hq = engine::Scene::Find("Actors/HQ")) hq_ = hq->GetComponent<HQ>();
  UpdateUpgradeCountBadge();
  UpdateAggressionDisplay();
}

// Both calls return early while their value is unchanged, so the texts are written on changes and
// not on each frame.
void CorruptionMeter::Update() {
  UpdateUpgradeCountBadge();
  UpdateAggressionDisplay();
}

// Puts scale, colours and rotation back at once, since the cancelled jobs no longer do so. The
// rise job of a destroyed popup ends when it finds its handle empty.
void CorruptionMeter::OnDisable() {
  onStateChange_.Reset();
  StopPulse();
  StopTextBump();
  StopAggressionShake();
  for (auto& popup : activePopups_)
    if (popup) engine::Scene::Destroy(popup.get());
  activePopups_.clear();
}

void CorruptionMeter::OnDestroy() {
  // A picture load still waiting finds the meter gone or the version changed and releases its own
  // texture, which is not yet in _houseSpriteHandles. The loop below covers those already stored.
  ++_pulseVersion;
  ++_textBumpVersion;
  ++_aggressionShakeVersion;
  ++_houseInitVersion;
  for (auto& handle : _houseSpriteHandles)
    if (handle.IsValid()) handle.Release();
  _houseSpriteHandles.clear();
  _sortedHouseSprites.clear();
  _houseSpritesLoaded = false;
  upgradeBadgeCircleSprite_.reset();
}

void CorruptionMeter::ApplyStaticColors() {
  if (corruptionMeterText) corruptionMeterText->SetColor(textColor_);
  if (corruptionMeterHouseImage) corruptionMeterHouseImage->SetColor(fullHouseColor_);
}

// The configured parent wins over the template's own, and the first one found is kept. While
// neither is set nothing is stored, so the next call tries again.
GameObject* CorruptionMeter::SpawnParent() {
  if (!spawnParent_) {
    if (popupSpawnParent)
      spawnParent_ = popupSpawnParent;
    else if (corruptionMeterAddTemplate)
      spawnParent_ = corruptionMeterAddTemplate->parent();
  }
  return spawnParent_.get();
}

// ---- the percentage --------------------------------------------------------------------

void CorruptionMeter::LeaderChangedState(StateChangeEvent) { RecalculateCorruption(); }

void CorruptionMeter::RecalculateCorruption() {
  if (!corruptionMeterText) return;
  ShowPercent(WorldService::GetCorruptedCountriesPercent(false));
}

// A lastPercent_ of -1 means nothing has been shown yet, so the first value appears without popup
// or bump. Going from 40 to 43 gives a popup of +3% and a bump. At 100 the bump is left out
// because the pulse drives the same text scale.
void CorruptionMeter::ShowPercent(int p) {
  if (!corruptionMeterText) return;
  if (lastPercent_ != -1 && p != lastPercent_) {
    ShowCorruptionChange(p - lastPercent_);
    if (p < 100) BumpText();
  }
  lastPercent_ = p;
  corruptionMeterText->SetText(std::to_string(p) + "%");
  ApplyStaticColors();
  UpdateHouseImage(p);
  if (p >= 100)
    StartPulse();
  else
    StopPulse();
}

void CorruptionMeter::ShowCorruptionChange(int delta) {
  if (delta == 0 || !corruptionMeterAddTemplate) return;
  GameObject* parent = SpawnParent();
  if (!parent) return;
  GameObject* popup = ui::Instantiate(corruptionMeterAddTemplate.get(), parent);
  popup->SetActive(true);
  auto* element = popup->GetComponent<ui::LayoutElement>();
  if (!element) element = popup->AddComponent<ui::LayoutElement>();
  // Takes the popup out of the parent's layout, which could otherwise override the positions set
  // below and during the rise.
  element->SetIgnoreLayout(true);
  auto* rt = popup->GetComponent<ui::RectTransform>();
  if (!rt) {
    engine::Scene::Destroy(popup);
    return;
  }
  // With anchors and pivot in the centre, position (0, 0) is the middle of the parent, the base
  // from which RestackPopups counts upward.
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, rt->sizeDelta());
  popup->transform().SetLocalScale(glm::vec3(1));
  popup->transform().SetLocalEulerAngles(glm::vec3(0));
  if (auto* text = popup->GetComponentInChildren<ui::Text>(true)) {
    text->SetText(std::string(delta > 0 ? "+" : "-") + std::to_string(std::abs(delta)) + "%");
    text->SetColor(delta > 0 ? fullHouseColor_ : textColor_);
  }
  activePopups_.emplace_back(popup);
  // Must come before RisePopup, which takes the position set here as the start of its rise.
  RestackPopups();
  engine::Forget(RisePopup(engine::Handle<CorruptionMeter>(this), engine::Handle<GameObject>(popup)));
}

// Drops entries whose object is gone and places the rest 30 units apart, oldest lowest. A new
// third popup gets y = 60 and rises from there to 110.
void CorruptionMeter::RestackPopups() {
  std::erase_if(activePopups_, [](const engine::Handle<GameObject>& p) { return !p; });
  for (std::size_t i = 0; i < activePopups_.size(); ++i)
    if (auto* rt = activePopups_[i]->GetComponent<ui::RectTransform>())
      rt->SetAnchoredPosition({0, kPopupSpacing * static_cast<float>(i)});
}

// Works on handles alone, so it can outlive the meter and still destroy the popup at the end. The
// popup must be alive and have a RectTransform on entry, which ShowCorruptionChange has checked.
// Position and alpha change linearly: after 0.6 seconds the popup is 25 units up at alpha 0.5.
engine::Task<void> CorruptionMeter::RisePopup(engine::Handle<CorruptionMeter> meter, engine::Handle<GameObject> popup) {
  auto* group = popup->GetComponent<ui::CanvasGroup>();
  if (!group) group = popup->AddComponent<ui::CanvasGroup>();
  engine::Handle<ui::CanvasGroup> groupHandle(group);
  const glm::vec2 start = popup->GetComponent<ui::RectTransform>()->anchoredPosition();
  const glm::vec2 end = start + glm::vec2(0, kPopupRise);
  float elapsed = 0;
  while (popup && elapsed < kPopupSeconds) {
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    const float t = std::min(1.0f, elapsed / kPopupSeconds);
    if (auto* rt = popup->GetComponent<ui::RectTransform>()) rt->SetAnchoredPosition(start + (end - start) * t);
    if (groupHandle) groupHandle->SetAlpha(1 - t);
    co_await engine::NextFrame();
  }
  if (meter) {
    std::erase_if(meter->activePopups_, [&](const engine::Handle<GameObject>& p) { return p.get() == popup.get(); });
    meter->RestackPopups();
  }
  if (popup) engine::Scene::Destroy(popup.get());
}

void CorruptionMeter::BumpText() {
  if (!corruptionMeterText) return;
  // The new version ends an earlier bump, so two jobs do not fight over the scale and the swell
  // starts afresh.
  ++_textBumpVersion;
  engine::Forget(BumpJob(engine::Handle<CorruptionMeter>(this), _textBumpVersion));
}

// The scale follows half a sine wave: it peaks at 1.22 after 0.09 seconds and is back at 1 after
// 0.18.
engine::Task<void> CorruptionMeter::BumpJob(engine::Handle<CorruptionMeter> meter, int version) {
  float elapsed = 0;
  while (meter && meter->enabled() && meter->corruptionMeterText && elapsed < kBumpSeconds &&
         version == meter->_textBumpVersion) {
    // The pulse now owns scale and colour, so the job leaves without resetting them.
    if (meter->_pulseRunning) co_return;
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    // The min keeps a long frame from running on into the negative half wave, and the max removes
    // the tiny negative sine that a rounded pi can give.
    const float s = 1 + kBumpPeak * std::max(0.0f, std::sin(kPi * std::min(1.0f, elapsed / kBumpSeconds)));
    SetScale(meter->corruptionMeterText.get(), s);
    meter->corruptionMeterText->SetColor(meter->textColor_);
    co_await engine::NextFrame();
  }
  // A job replaced by a newer bump must not reset the text, because it would undo the scale its
  // successor is setting.
  if (meter && version == meter->_textBumpVersion && meter->corruptionMeterText && !meter->_pulseRunning) {
    SetScale(meter->corruptionMeterText.get(), 1);
    meter->corruptionMeterText->SetColor(meter->textColor_);
  }
}

void CorruptionMeter::StartPulse() {
  // ShowPercent comes here on each recalculation at 100, so a pulse already running carries on
  // instead of restarting.
  if (_pulseRunning || !corruptionMeterText) return;
  // Comes before _pulseRunning is set, because StopTextBump resets the scale only while no pulse
  // runs.
  StopTextBump();
  _pulseRunning = true;
  ++_pulseVersion;
  engine::Forget(PulseJob(engine::Handle<CorruptionMeter>(this), _pulseVersion));
}

engine::Task<void> CorruptionMeter::PulseJob(engine::Handle<CorruptionMeter> meter, int version) {
  while (meter && meter->enabled() && version == meter->_pulseVersion) {
    // The phase comes from the global clock, not from the start of the job, so the pulse may begin
    // anywhere in its swing. The house mixes toward white by 0 at wave -1 and by 0.08 at wave 1.
    const float wave = std::sin(kPulseSpeed * static_cast<float>(engine::Time::unscaledTime()));
    if (meter->corruptionMeterText) {
      SetScale(meter->corruptionMeterText.get(), 1 + kPulseAmplitude * wave);
      meter->corruptionMeterText->SetColor(meter->textColor_);
    }
    if (meter->corruptionMeterHouseImage)
      meter->corruptionMeterHouseImage->SetColor(
          Lerp(meter->fullHouseColor_, {1, 1, 1, 1}, std::min(1.0f, kPulseWhitening * (wave + 1) / 2)));
    co_await engine::NextFrame();
  }
  // If the version is unchanged, no one else has cleared the flag, and leaving it set would block
  // the next StartPulse. A replaced job leaves it to its successor.
  if (meter && version == meter->_pulseVersion) meter->_pulseRunning = false;
}

// Also runs without a pulse, for values below 100, and then just restores the looks. They are
// reset here because the job, once its version is old, no longer touches them.
void CorruptionMeter::StopPulse() {
  _pulseRunning = false;
  ++_pulseVersion;
  if (corruptionMeterText) {
    SetScale(corruptionMeterText.get(), 1);
    corruptionMeterText->SetColor(textColor_);
  }
  if (corruptionMeterHouseImage) corruptionMeterHouseImage->SetColor(fullHouseColor_);
}

void CorruptionMeter::StopTextBump() {
  ++_textBumpVersion;
  if (!_pulseRunning && corruptionMeterText) SetScale(corruptionMeterText.get(), 1);
}

// ---- aggression ------------------------------------------------------------------------

void CorruptionMeter::UpdateAggressionDisplay() {
  if (!aggressionText) return;
  const int a = WorldService::GetWorldAggression();
  if (a == lastAggression_) return;
  // The first reading, compared with -1, and a fall change just the text. A rise from 20 to 23
  // asks for a shake of 3 points.
  if (lastAggression_ >= 0 && a > lastAggression_) AddAggressionShake(a - lastAggression_);
  lastAggression_ = a;
  aggressionText->SetText(std::to_string(a) + "%");
}

// Shake time adds up instead of starting more jobs: 3 points give 1.26 seconds, while 8 points
// would give 3.36 and are cut to 3. A running job reads the longer time from the shared field, so
// its swing goes on without a jump.
void CorruptionMeter::AddAggressionShake(int points) {
  if (points <= 0 || !aggressionImage) return;
  _aggressionShakeTimeRemaining = std::min(
      MaxAggressionShakeDuration, _aggressionShakeTimeRemaining + AggressionShakeSecondsPerPoint * static_cast<float>(points));
  if (_aggressionShakeRunning) return;
  _aggressionShakeRunning = true;
  ++_aggressionShakeVersion;
  engine::Forget(ShakeJob(engine::Handle<CorruptionMeter>(this), _aggressionShakeVersion));
}

engine::Task<void> CorruptionMeter::ShakeJob(engine::Handle<CorruptionMeter> meter, int version) {
  float elapsed = 0;
  while (meter && meter->enabled() && meter->aggressionImage && version == meter->_aggressionShakeVersion &&
         meter->_aggressionShakeTimeRemaining > 0) {
    const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
    elapsed += dt;
    meter->_aggressionShakeTimeRemaining = std::max(0.0f, meter->_aggressionShakeTimeRemaining - dt);
    // Stays at 1 until the last 0.18 seconds and then falls to 0: with 0.09 seconds left the icon
    // tilts by at most 4.5 degrees. Points added during the fade lift it again.
    const float fade = std::clamp(meter->_aggressionShakeTimeRemaining / AggressionShakeFadeOutDuration, 0.0f, 1.0f);
    meter->aggressionImage->transform().SetLocalEulerAngles(
        {0, 0, AggressionShakeMaxAngle * std::sin(2 * kPi * AggressionShakesPerSecond * elapsed) * fade});
    co_await engine::NextFrame();
  }
  // Clearing the flag lets the next rise start a new job. A job with an old version leaves flag,
  // time and rotation to whoever raised the version.
  if (meter && version == meter->_aggressionShakeVersion && meter->aggressionImage) {
    meter->_aggressionShakeRunning = false;
    meter->_aggressionShakeTimeRemaining = 0;
    meter->aggressionImage->transform().SetLocalEulerAngles(glm::vec3(0));
  }
}

void CorruptionMeter::StopAggressionShake() {
  ++_aggressionShakeVersion;
  _aggressionShakeRunning = false;
  _aggressionShakeTimeRemaining = 0;
  if (aggressionImage) aggressionImage->transform().SetLocalEulerAngles(glm::vec3(0));
}

// ---- the badge -------------------------------------------------------------------------

void CorruptionMeter::UpdateUpgradeCountBadge() {
  if (!upgradeCountText_) return;
  // The search repeats on each call until the HQ is found. Until then, or while it has no data,
  // the badge shows 0.
  if (!hq_) hq_ = engine::Scene::Find("Actors/HQ") ? engine::Scene::Find("Actors/HQ")->GetComponent<HQ>() : nullptr;
  const int n = hq_ && hq_->data ? static_cast<int>(hq_->data->upgradesBought.size()) : 0;
  if (n == lastUpgradeCount_) return;
  lastUpgradeCount_ = n;
  upgradeCountText_->SetText(std::to_string(n));
}

void CorruptionMeter::CreateUpgradeCountBadge() {
  auto texture = engine::Texture::Create(64, 64, "UpgradeCountBadgeCircle");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Distances run from the pixel's centre, which keeps the disc symmetrical: pixel (0, 31)
      // gives 992.5, inside 32 squared, and the corner (0, 0) gives 1984.5, outside.
      const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
      texture->SetPixel(x, y, dx * dx + dy * dy <= 1024 ? 0xFFFFFFFFu : 0xFFFFFF00u);
    }
  upgradeBadgeCircleSprite_ = ui::Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
  GameObject* parent = corruptionMeterText ? corruptionMeterText->gameObject()->parent() : gameObject();
  auto* badge = ui::CreateImage(parent, "UpgradeCountBadge", ColorService::BrightFontColor);
  badge->SetSprite(upgradeBadgeCircleSprite_);
  // Badge, fill and number all ignore raycasts, so a click on them still reaches what lies
  // beneath.
  badge->SetRaycastTarget(false);
  badge->rectTransform()->Set({1, 1}, {1, 1}, {1, 1}, {4, -4}, {38, 38});
  badge->gameObject()->AddComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
  badge->gameObject()->SetAsLastSibling();
  // The fill reuses the same disc slightly smaller, so the brighter badge behind it shows as a
  // rim.
  auto* fill = ui::CreateImage(badge->gameObject(), "Fill", ColorService::PrimaryDarkColor);
  fill->SetSprite(upgradeBadgeCircleSprite_);
  fill->SetRaycastTarget(false);
  fill->rectTransform()->Stretch(2.5f);
  auto* count = ui::CreateText(badge->gameObject(), "Count", "0", 25, ColorService::BrightFontColor);
  if (corruptionMeterText) count->SetFont(corruptionMeterText->font());
  count->SetBold(true);
  count->SetAlignment(ui::TextAnchor::MiddleCenter);
  count->SetRaycastTarget(false);
  count->rectTransform()->Stretch(0);
  upgradeCountText_ = count;
}

// ---- the house -------------------------------------------------------------------------

engine::Task<void> CorruptionMeter::LoadHouseSpritesAsync(engine::Handle<CorruptionMeter> meter, int version) {
  meter->_houseSpritesLoaded = false;
  meter->_sortedHouseSprites.clear();
  // A copy, because the meter and its list may be gone when a co_await returns.
  const std::vector<std::string> keys = meter->houseSprites;
  std::vector<std::shared_ptr<const ui::Sprite>> loaded;
  for (const std::string& key : keys) {
    if (engine::IsBlank(key) || !engine::Assets::HasKey(key)) continue;
    engine::TextureHandle handle = co_await engine::Assets::AcquireTextureAsync(key);
    // The texture is not stored anywhere yet, so this job must release it before leaving.
    if (!meter || meter->_houseInitVersion != version) {
      handle.Release();
      co_return;
    }
    if (!handle.Succeeded()) {
      engine::Log::Warning("Could not load corruption meter house sprite: " + key);
      handle.Release();
      continue;
    }
    auto sprite = ui::Sprite::FromTexture(handle.Result());
    // SortHouseSprites orders by this name: "ui/house_03.png" becomes "house_03". Without a slash
    // find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole key.
    std::string name = key.substr(key.find_last_of('/') + 1);
    sprite->name = name.substr(0, name.find('.'));
    loaded.push_back(sprite);
    meter->_houseSpriteHandles.push_back(std::move(handle));
  }
  SortHouseSprites(loaded);
  // No co_await lies between the last check of meter and this point, so it can be used without
  // another one.
  meter->_sortedHouseSprites = loaded;
  meter->_houseSpritesLoaded = !loaded.empty();
  // Catches up on UpdateHouseImage calls that returned early during the load. If no percentage has
  // been shown yet, the current one is fetched.
  if (meter->_houseSpritesLoaded)
    meter->UpdateHouseImage(meter->lastPercent_ >= 0 ? meter->lastPercent_
                                                     : WorldService::GetCorruptedCountriesPercent(false));
}

void CorruptionMeter::UpdateHouseImage(int p) {
  // The loaded flag is set for a non-empty list, which is what makes index 0 valid below.
  if (!_houseSpritesLoaded || !corruptionMeterHouseImage) return;
  const int index = HouseIndex(p, static_cast<int>(_sortedHouseSprites.size()));
  if (index != _currentHouseIndex) {
    _currentHouseIndex = index;
    corruptionMeterHouseImage->SetSprite(_sortedHouseSprites[static_cast<std::size_t>(index)]);
    corruptionMeterHouseImage->SetEnabled(true);
  }
  // A running pulse sets this colour itself on each frame.
  if (!_pulseRunning) corruptionMeterHouseImage->SetColor(fullHouseColor_);
}

// ---- the click -------------------------------------------------------------------------

void CorruptionMeter::OnPointerClick(ui::PointerEventData& e) {
  // Without an aggression image the click counts as being elsewhere.
  const bool onAggression = aggressionImage && aggressionImage->rectTransform()->ContainsScreenPoint(e.position);
  engine::Forget(OpenHQModalAsync(!onAggression));
}

void CorruptionMeter::OpenHQMainModal() { engine::Forget(OpenHQModalAsync(false)); }

engine::Task<void> CorruptionMeter::OpenHQModalAsync(bool showCountries) {
  // The meter may be destroyed during the co_await, so the code after it goes through self and the
  // local modal handle instead of members.
  engine::Handle<CorruptionMeter> self(this);
  HQ* hq = HQService::GetHQ();
  // The flag drops further clicks while the camera moves. It is cleared after the focus even when
  // that failed, and the overview then still opens.
  if (_openingHqDialog || !hq) co_return;
  if (!hqModal_)
    if (GameObject* gui = engine::Scene::Find("GameGUI")) hqModal_ = gui->GetComponentInChildren<HQModal>(true);
  if (!hqModal_) co_return;
  _openingHqDialog = true;
  engine::Handle<HQModal> modal = hqModal_;
  try {
    co_await CameraService::FocusOnAsync(&hq->transform());
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("CorruptionMeter: ") + error.what());
  }
  if (!self) co_return;
  self->_openingHqDialog = false;
  if (!modal) co_return;
  // Another screen opened during the focus: the overview waits for another click, unless
  // it is itself the one open (then only the tab switches).
  if (GUIService::OverlayIsActive() && !modal->IsOpen()) co_return;
  if (showCountries)
    modal->ShowCountriesDialog();
  else
    modal->Show();
}

}  // namespace graft
