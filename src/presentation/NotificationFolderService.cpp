/*
 * Feeds the message folder: a stored notification may appear as a short-lived toast, the folder's
 * visibility is refreshed, and the history is turned into text lines. Toasts are copies of one
 * template taken from the scene, and the handles to it, its holder and the folder are shared
 * static state filled on first need. UpdateFolder drives the toast path through SpawnSummary,
 * which caches the references, and AutoRemoveAsync, which later removes the copy.
 */
#include "presentation/NotificationFolderService.h"

#include "core/Player.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "presentation/MessageFolder.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::Handle;

struct FolderState {
  Handle<MessageFolder> messageFolder;
  Handle<GameObject> summaryHolder;
  Handle<GameObject> summaryTemplate;
};
engine::StaticState<FolderState> g_folder;

constexpr const char* kFolderPath = "GameGUI/Bottom/MessageFolder";
constexpr const char* kHolderPath = "GameGUI/Bottom/MessageFolder/Left/MessageSummaryHolder";

}  // namespace

void NotificationFolderService::UpdateFolder(const NotificationPtr& notification) {
  if (!notification) return;
  Player* player = PlayerService::GetPlayer();
  // A toast needs an id, the preview flag, a player and that player's notified check; failing one
  // of them skips the toast but still refreshes the icon.
  if (!notification->NotificationGUID.empty() && notification->DisplayPreview && player &&
      player->HasBeenNotifiedEnough(notification->NotificationGUID, 1))
    SpawnSummary(notification);
  UpdateFolderIcon();
}

void NotificationFolderService::UpdateFolderIcon() {
  auto& s = *g_folder;
  if (!s.messageFolder)
    if (GameObject* folder = engine::Scene::Find(kFolderPath)) s.messageFolder = folder->GetComponent<MessageFolder>();
  if (auto* folder = s.messageFolder.get()) folder->UpdateFolderVisibility();
}

void NotificationFolderService::ResetNotificationFolder() { UpdateFolderIcon(); }

void NotificationFolderService::CacheReferences() {
  auto& s = *g_folder;
  if (!s.summaryHolder) s.summaryHolder = engine::Scene::Find(kHolderPath);
  GameObject* holder = s.summaryHolder.get();
  // Once the template has been moved out, the holder contains live toasts only, so searching again
  // would take one of those as the template.
  if (s.summaryTemplate || !holder) return;
  auto* first = holder->GetComponentInChildren<MessageFolderSummary>(true);
  if (!first) return;
  // Kept out of the holder's layout, inactive; every toast is a copy of it.
  first->gameObject()->SetActive(false);
  first->gameObject()->SetParent(holder->parent(), false);
  s.summaryTemplate = first->gameObject();
}

void NotificationFolderService::SpawnSummary(const NotificationPtr& notification) {
  CacheReferences();
  auto& s = *g_folder;
  GameObject* holder = s.summaryHolder.get();
  GameObject* templ = s.summaryTemplate.get();
  // Without a visible holder the toast is dropped, not queued.
  if (!holder || !templ || !holder->activeInHierarchy()) return;
  const std::string text = notification->TitleText().empty() ? notification->MessageText() : notification->TitleText();
  GameObject* copy = engine::ui::Instantiate(templ, holder);
  copy->SetActive(true);
  copy->SetAsLastSibling();
  if (auto* rect = holder->GetComponent<engine::ui::RectTransform>())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  auto* summary = copy->GetComponent<MessageFolderSummary>();
  if (!summary) return;
  summary->Show(text, notification->CountryLink);
  // Nobody waits for the removal. It is given a handle because the toast may be destroyed before
  // the delay is over.
  engine::Forget(AutoRemoveAsync(summary, SummaryGameSeconds));
}

engine::Task<void> NotificationFolderService::AutoRemoveAsync(Handle<MessageFolderSummary> summary, float delay) {
  co_await engine::Delay(delay);
  if (auto* s = summary.get()) s->Hide();
  // The handle is read again after each wait. The object outlives Hide by this delay before it is
  // destroyed.
  co_await engine::Delay(0.3);
  if (auto* s = summary.get()) engine::Scene::Destroy(s->gameObject());
}

std::vector<std::string> NotificationFolderService::GetPreviousMessagesSummerized() {
  std::vector<std::string> lines;
  auto* history = PlayerService::GetPlayerHistoryData();
  if (!PlayerService::GetPlayer() || !history) return lines;
  int previousYear = -1;
  const auto& records = history->recentNotifications;
  // Walks from the last record to the first and adds a heading whenever the year changes. Records
  // of 1961, 1962 and 1962 give a 1962 heading, two messages, a 1961 heading and one message.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const NotificationPtr& record = *it;
    if (!record) continue;
    if (record->Year != previousYear) {
      lines.push_back("<YEAR>" + std::to_string(record->Year) + "</YEAR>");
      previousYear = record->Year;
    }
    // A record with only a message gives that text without bold tags; one with neither gives an
    // empty line.
    const std::string rawTitle = record->TitleText(), rawMessage = record->MessageText();
    const std::string title(engine::Trim(rawTitle));
    const std::string message(engine::Trim(rawMessage));
    if (!title.empty() && !message.empty())
      lines.push_back("<b>" + title + "</b>\n" + message);
    else if (!title.empty())
      lines.push_back("<b>" + title + "</b>");
    else
      lines.push_back(message);
  }
  return lines;
}

}  // namespace graft
