/*
 * Checks how a notification record is made, saved and read back. Each test first sets the shared
 * world date, because a new record is stamped from it, then compares fields or the exact JSON
 * text. A date that differs between the saved text and the world timer shows which of the two a
 * loaded record took. The last test sends the whole player data through the same path, with one
 * record held by both the history and the deferred list.
 */
#include <gtest/gtest.h>

#include <string>

#include "PresentationFixture.h"
#include "core/WorldTimer.h"
#include "engine/data/Record.h"

using namespace graft;
using graft::testing::PresentationFixture;

namespace {

using Mode = Notification::DisplayMode;

class NotificationRecordTest : public PresentationFixture {
 protected:
  // Assigns the timer's fields instead of advancing it, so a test can jump to any date in one
  // step. Call it before making the record whose date is checked.
  void SetDate(int day, int month, int year) {
    auto* timer = TimeService::GetWorldTimer();
    timer->day = day;
    timer->month = month;
    timer->year = year;
  }
};

TEST_F(NotificationRecordTest, DefaultsAndTheDateOfMaking) {
  SetDate(5, 3, 1962);
  Notification n("t", "m");
  EXPECT_EQ(n.Mode, Mode::Intel);
  EXPECT_EQ(n.NotificationGUID, "");
  EXPECT_EQ(n.CountryLink, "");
  EXPECT_FALSE(n.PortraitCountryFormatName.has_value());
  EXPECT_FALSE(n.FocusPosition.has_value());
  EXPECT_FALSE(n.FocusCamera);
  EXPECT_TRUE(n.DisplayPreview);
  EXPECT_EQ(n.DisplayNumberOfTimes, 1);
  EXPECT_EQ((std::array{n.Day, n.Month, n.Year}), (std::array{5, 3, 1962}));

  // "None" for identity and link still gives "", never none.
  Notification none("t", "m", Mode::News, std::nullopt, std::nullopt, std::nullopt, 0, glm::vec3(1, 2, 3));
  EXPECT_EQ(none.NotificationGUID, "");
  EXPECT_EQ(none.CountryLink, "");
  EXPECT_TRUE(none.FocusCamera);
  EXPECT_EQ(*none.FocusPosition, SerializableVector3(1, 2, 3));
}

// The whole text is compared, so a renamed, moved or added key fails here, as does a null that
// turns into "". A message given as nullopt stays null, while Mode is written as its number, 3 for
// BossMessage.
TEST_F(NotificationRecordTest, SavedFormHasTheFixedKeyOrderAndNulls) {
  SetDate(5, 3, 1962);
  Notification n("Coup", std::nullopt, Mode::BossMessage, "g", std::nullopt, "CUBA", 1.5f);
  EXPECT_EQ(engine::ToJsonText(n),
            "{\n"
            "  \"Title\": \"Coup\",\n"
            "  \"HeaderTitle\": null,\n"
            "  \"Message\": null,\n"
            "  \"NotificationGUID\": \"g\",\n"
            "  \"Year\": 1962,\n"
            "  \"Month\": 3,\n"
            "  \"Day\": 5,\n"
            "  \"PortraitCountryFormatName\": null,\n"
            "  \"Mode\": 3,\n"
            "  \"CountryLink\": \"CUBA\",\n"
            "  \"DelaySeconds\": 1.5,\n"
            "  \"FocusPosition\": null,\n"
            "  \"FocusCamera\": false,\n"
            "  \"DisplayPreview\": true,\n"
            "  \"DisplayNumberOfTimes\": 1,\n"
            "  \"Tutorial\": false,\n"
            "  \"LowPriority\": false,\n"
            "  \"SoundEffectKey\": null\n"
            "}");
}

// The first two cases carry their own year and must keep it; the third has none and must come out
// as 1970, the year set here.
TEST_F(NotificationRecordTest, LoadIgnoresLetterCaseKeepsTheSavedDateAndDerivesFocusCamera) {
  SetDate(20, 11, 1970);  // the day of the load
  struct Case {
    const char* json;
    Mode mode;
    std::string guid;
    int year;
    bool focus;
  };
  const Case cases[] = {
      // Keys in any case; FocusCamera follows FocusPosition whatever the file says.
      {R"({"title":"a","mode":4,"notificationguid":"x","YEAR":1961,"month":2,"day":3,
          "focusposition":{"x":1,"y":2,"z":3},"FOCUSCAMERA":false})",
       Mode::LeaderMessage, "x", 1961, true},
      {R"({"Title":"b","FocusPosition":null,"FocusCamera":true,"Year":1963})", Mode::Intel, "", 1963, false},
      // Null identity reads as "", as the constructor makes it; absent date: the load's date.
      {R"({"Title":"c","NotificationGUID":null,"CountryLink":null})", Mode::Intel, "", 1970, false},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so a key absent from the text can't pass on a value left by
    // the case before.
    Notification n;
    ASSERT_TRUE(engine::FromJsonText(c.json, n)) << c.json;
    EXPECT_EQ(n.Mode, c.mode) << c.json;
    EXPECT_EQ(n.NotificationGUID, c.guid) << c.json;
    EXPECT_EQ(n.CountryLink, "") << c.json;
    EXPECT_EQ(n.Year, c.year) << c.json;
    EXPECT_EQ(n.FocusCamera, c.focus) << c.json;
    EXPECT_EQ(n.FocusPosition.has_value(), c.focus) << c.json;
  }
  // There is no display mode 5.
  Notification bad;
  // An unknown mode fails the whole load instead of falling back to Intel, which is what a missing
  // Mode gives.
  EXPECT_FALSE(engine::FromJsonText(R"({"Mode":5})", bad));
}

TEST_F(NotificationRecordTest, HistoryRoundTripKeepsDatesAndRecordsStayDistinctByIdentity) {
  SetDate(1, 1, 1960);
  NotificationService::StoreMessageAsNotification("WORLD TAKEN");
  auto twinA = std::make_shared<Notification>("same", "same");
  auto twinB = std::make_shared<Notification>("same", "same");
  data().history.AddRecentNotification(twinA);
  data().history.AddRecentNotification(twinB);
  // The history and the deferred list now share one object, twinB; twinA equals it in content but
  // is in the history only.
  data().lowPriorityMessages.push_back({twinB, false});

  const std::string saved = engine::ToJsonText(data());
  // Moves the clock away from 1960, so the year checked below can only have come from the saved
  // text.
  SetDate(9, 9, 1999);
  PlayerData loaded;
  ASSERT_TRUE(engine::FromJsonText(saved, loaded));
  ASSERT_EQ(loaded.history.recentNotifications.size(), 3u);
  const auto& line = *loaded.history.recentNotifications[0];
  EXPECT_EQ(line.Mode, Mode::Misc);
  EXPECT_EQ(line.TitleText(), "WORLD TAKEN");
  EXPECT_EQ(line.NotificationGUID, "logMessage");
  EXPECT_EQ(line.Message, "");
  EXPECT_EQ(line.Year, 1960);
  EXPECT_FALSE(loaded.lowPriorityMessages[0].store);
  // Saving again and comparing the text also covers the fields not checked one by one above.
  EXPECT_EQ(engine::ToJsonText(loaded), saved);

  // Equal content, different records: the deferred entry is found only by its own record.
  auto& deferred = data().lowPriorityMessages;
  // Compares pointers, not contents: matching by title and message would count 1 for both twins
  // instead of 0 and 1.
  auto byIdentity = [&](const NotificationPtr& n) {
    return std::count_if(deferred.begin(), deferred.end(), [&](auto& e) { return e.notification == n; });
  };
  EXPECT_EQ(byIdentity(twinA), 0);
  EXPECT_EQ(byIdentity(twinB), 1);
}

}  // namespace
