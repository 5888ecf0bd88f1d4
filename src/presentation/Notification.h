/*
 * Holds the content, date and display settings of a message, and describes through Fields how they
 * are saved. Loading fills the members by key, and OnAfterRead then recomputes the one flag that
 * depends on another member.
 */
#pragma once
// One in-game message. Records are shared by reference (std::shared_ptr) between the display
// queue, the history and the deferred list; lookups compare identity, never content.
#include <memory>
#include <optional>
#include <string>

#include "core/SharedTypes.h"

namespace graft {

class Notification {
 public:
  // The values are given explicitly and skip 5, so a mode's number is not its position in the
  // list.
  GRAFT_NESTED_ENUM(DisplayMode, News = 0, NewsWithPortrait = 1, Intel = 2, BossMessage = 3, LeaderMessage = 4,
                    Misc = 6)

  Notification() = default;
  // GUID and country link may be passed as none, but their members are plain strings, so none
  // cannot be told from empty afterwards. No date is passed in.
  Notification(std::optional<std::string> title, std::optional<std::string> message, DisplayMode mode = DisplayMode::Intel,
               std::optional<std::string> notificationGUID = "", std::optional<std::string> portraitFormatName = std::nullopt,
               std::optional<std::string> countryLink = "", float focusTime = 0,
               std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
               int displayNumberOfTimes = 1, bool tutorial = false,
               std::optional<std::string> headerTitle = std::nullopt, bool lowPriority = false,
               std::optional<std::string> soundEffectKey = std::nullopt);

  // Saved form: these keys in this order. Texts that are none are null.
  std::optional<std::string> Title;
  std::optional<std::string> HeaderTitle;
  std::optional<std::string> Message;
  std::string NotificationGUID;
  int Year = 0, Month = 0, Day = 0;
  std::optional<std::string> PortraitCountryFormatName;
  DisplayMode Mode = DisplayMode::Intel;
  std::string CountryLink;
  float DelaySeconds = 0;
  // None means the message has no place to show; a position at the origin is still a position.
  std::optional<SerializableVector3> FocusPosition;
  bool FocusCamera = false;  // derived from FocusPosition; written, never read
  bool DisplayPreview = true;
  int DisplayNumberOfTimes = 1;
  bool Tutorial = false;
  bool LowPriority = false;
  std::optional<std::string> SoundEffectKey;

  // None and an empty title both give "" here; test Title itself where the difference matters.
  std::string TitleText() const { return Title.value_or(""); }
  std::string MessageText() const { return Message.value_or(""); }

  // Pairs each saved key with its member. Renaming a member leaves the saved form as it was, while
  // changing a key string or the order alters it. A new member is saved only if it is added here.
  static constexpr auto Fields() {
    using N = Notification;
    return engine::Fields(engine::Field("Title", &N::Title), engine::Field("HeaderTitle", &N::HeaderTitle),
                          engine::Field("Message", &N::Message), engine::Field("NotificationGUID", &N::NotificationGUID),
                          engine::Field("Year", &N::Year), engine::Field("Month", &N::Month),
                          engine::Field("Day", &N::Day),
                          engine::Field("PortraitCountryFormatName", &N::PortraitCountryFormatName),
                          engine::Field("Mode", &N::Mode), engine::Field("CountryLink", &N::CountryLink),
                          engine::Field("DelaySeconds", &N::DelaySeconds),
                          engine::Field("FocusPosition", &N::FocusPosition),
                          engine::Field("FocusCamera", &N::FocusCamera),
                          engine::Field("DisplayPreview", &N::DisplayPreview),
                          engine::Field("DisplayNumberOfTimes", &N::DisplayNumberOfTimes),
                          engine::Field("Tutorial", &N::Tutorial), engine::Field("LowPriority", &N::LowPriority),
                          engine::Field("SoundEffectKey", &N::SoundEffectKey));
  }
  // The derived flag follows the position after a load.
  void OnAfterRead() { FocusCamera = FocusPosition.has_value(); }
};

using NotificationPtr = std::shared_ptr<Notification>;

}  // namespace graft
