/*
 * Fills in-game messages from their constructor arguments and dates them through one file-wide
 * function pointer. SetDateSource replaces that pointer for later messages; those already made
 * keep their stamp. The default constructor delegates to the full one, so both share the same
 * defaults.
 */
#include "core/records/Notification.h"


namespace graft {
namespace {
Notification::DateSource g_dateSource = nullptr;
Notification::Date Today() { return g_dateSource ? g_dateSource() : Notification::Date{}; }
}  // namespace

void Notification::SetDateSource(DateSource source) { g_dateSource = source; }

// A missing identity or link becomes "" here, while title, message and portrait keep "none"
// distinct from empty text.
Notification::Notification(std::optional<std::string> title, std::optional<std::string> message, DisplayMode mode,
                           std::optional<std::string> notificationGUID, std::optional<std::string> portraitFormatName,
                           std::optional<std::string> countryLink, float focusTime,
                           std::optional<glm::vec3> focusPosition, bool displayPreview, int displayNumberOfTimes,
                           bool tutorial, std::optional<std::string> headerTitle, bool lowPriority,
                           std::optional<std::string> soundEffectKey)
    : Title(std::move(title)),
      HeaderTitle(std::move(headerTitle)),
      Message(std::move(message)),
      NotificationGUID(notificationGUID.value_or("")),
      Year(Today().year),
      Month(Today().month),
      Day(Today().day),
      PortraitCountryFormatName(std::move(portraitFormatName)),
      Mode(mode),
      CountryLink(countryLink.value_or("")),
      DelaySeconds(focusTime),
      DisplayPreview(displayPreview),
      DisplayNumberOfTimes(displayNumberOfTimes),
      Tutorial(tutorial),
      LowPriority(lowPriority),
      SoundEffectKey(std::move(soundEffectKey)) {
  // FocusCamera is derived from the stored position, so the two agree; OnAfterRead derives it
  // again after a load.
  if (focusPosition) FocusPosition = SerializableVector3(*focusPosition);
  FocusCamera = FocusPosition.has_value();
}

Notification::Notification() : Notification(std::nullopt, std::nullopt) {}

}  // namespace graft
