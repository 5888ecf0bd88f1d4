#pragma once
// One in-game message. Records are shared by reference (std::shared_ptr) between the display
// queue, the history, the deferred list and the pipeline's bookkeeping; every lookup in
// those compares identity (the pointer), never content.
//
// Only the constructor sets the fields; callers change no more than Year, Month, Day,
// DisplayPreview and DisplayNumberOfTimes afterwards. The fields are public so that the
// record layer can walk them.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/records/SharedTypes.h"

namespace graft {

class Notification {
 public:
  // No member 5. Misc records only ever go into the history.
  GRAFT_NESTED_ENUM(DisplayMode, News = 0, NewsWithPortrait = 1, Intel = 2, BossMessage = 3, LeaderMessage = 4,
                    Misc = 6)

  // Stamps Year, Month and Day with the calendar's current date.
  Notification(std::optional<std::string> title, std::optional<std::string> message, DisplayMode mode = DisplayMode::Intel,
               std::optional<std::string> notificationGUID = "", std::optional<std::string> portraitFormatName = std::nullopt,
               std::optional<std::string> countryLink = "", float focusTime = 0,
               std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
               int displayNumberOfTimes = 1, bool tutorial = false,
               std::optional<std::string> headerTitle = std::nullopt, bool lowPriority = false,
               std::optional<std::string> soundEffectKey = std::nullopt);
  // What a load starts from: the constructor with every argument left out (no title, no
  // message, today's date); the saved keys then replace the arguments they name.
  Notification();

  // A message is stamped with the calendar's date when it is made. The calendar sits above
  // the records, so it installs its clock here; without one the date is 0/0/0.
  struct Date {
    int year = 0, month = 0, day = 0;
  };
  using DateSource = Date (*)();
  static void SetDateSource(DateSource source);

  std::optional<std::string> Title;
  std::optional<std::string> HeaderTitle;  // shown by a leader message instead of Title
  std::optional<std::string> Message;
  std::string NotificationGUID;  // "" when none
  int Year = 0, Month = 0, Day = 0;
  std::optional<std::string> PortraitCountryFormatName;
  DisplayMode Mode = DisplayMode::Intel;
  std::string CountryLink;  // "" when none
  float DelaySeconds = 0;   // real seconds, counted while no blocking screen is open
  std::optional<SerializableVector3> FocusPosition;
  bool FocusCamera = false;  // follows FocusPosition; written, never taken from a file
  bool DisplayPreview = true;
  // How many times messages of this identity may show as a panel; 0 or less: never.
  // Unlimited for a message without identity.
  int DisplayNumberOfTimes = 1;
  bool Tutorial = false;
  bool LowPriority = false;
  std::optional<std::string> SoundEffectKey;

  std::string TitleText() const { return Title.value_or(""); }
  std::string MessageText() const { return Message.value_or(""); }

  // Saved form: these keys in this order, texts that are none as null. A load matches keys
  // in any letter case and reads null as the constructor's "none" ("" for the identity and
  // the link). The portrait country and the delay are read back too, although nothing
  // shown after a load needs them.
  static constexpr engine::ReadPolicy kReadPolicy{.keysIgnoreCase = true, .nullKeepsDefault = true};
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
  void OnAfterRead() { FocusCamera = FocusPosition.has_value(); }
};

using NotificationPtr = std::shared_ptr<Notification>;

}  // namespace graft
