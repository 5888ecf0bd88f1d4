/*
 * Each test drives the static KeyValueStore against a temporary data directory and checks both the
 * values in memory and the text on disk. Sets and deletes stay in memory until Save writes them,
 * and the first use after a reset loads whatever file is there. ResetStatics therefore stands in
 * for a process restart, while Load replaces unsaved values or, if it fails, leaves them alone.
 * Log captures count the errors and warnings that bad files, entries and values produce.
 */
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/data/KeyValueStore.h"

using namespace engine;
using engine::testing::TempDataDir;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override { ResetStatics(); }

  // An absent file yields "<missing>", which no expected text equals, so a comparison fails
  // readably instead of dereferencing an empty result.
  std::string FileText() { return Files::ReadText(KeyValueStore::FilePath()).value_or("<missing>"); }
  // A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
  void WriteFile(const std::string& text) { ASSERT_TRUE(Files::WriteTextAtomic(KeyValueStore::FilePath(), text)); }

  TempDataDir data_;
};

}  // namespace

TEST_F(KeyValueStoreTest, DefaultsUntilSetAndNothingWrittenBeforeSave) {
  EXPECT_EQ(KeyValueStore::GetFloat("volume", 0.75f), 0.75f);
  EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.0f);
  EXPECT_FALSE(KeyValueStore::HasKey("volume"));

  KeyValueStore::SetFloat("volume", 0.25f);
  KeyValueStore::SetFloat("volume", 0.5f);
  EXPECT_TRUE(KeyValueStore::HasKey("volume"));
  EXPECT_EQ(KeyValueStore::GetFloat("volume", 0.75f), 0.5f);
  EXPECT_FALSE(Files::Exists(KeyValueStore::FilePath()));

  KeyValueStore::DeleteKey("volume");
  KeyValueStore::DeleteKey("never-set");
  EXPECT_FALSE(KeyValueStore::HasKey("volume"));
  EXPECT_EQ(KeyValueStore::GetFloat("volume", 0.75f), 0.75f);

  // Both keys are gone by now, so saving an empty store still creates the file, holding an empty
  // object.
  EXPECT_TRUE(KeyValueStore::Save());
  EXPECT_EQ(FileText(), "{}\n");
}

TEST_F(KeyValueStoreTest, SaveThenLoadGivesBackEveryFloatBitForBit) {
  // The values sit at the edges of float: both extremes, the smallest denormal, negative zero, and
  // 2^24, up to which every integer is exact. The last two keys test escaping and non-ASCII UTF-8.
  const std::pair<const char*, float> values[] = {
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"max", FLT_MAX},
      {"lowest", -FLT_MAX},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"negative zero", -0.0f},
      {"big integer", 16777216.0f},
      {"rounds wrong through a double", std::bit_cast<float>(std::uint32_t{0x15ae43fd})},  // 7.038531e-26
      {"quote\"and\\slash", -2.5e-30f},
      {"\xE9\x9F\xB3\xE9\x87\x8F", 7.0f},
  };
  for (auto& [key, value] : values) KeyValueStore::SetFloat(key, value);
  ASSERT_TRUE(KeyValueStore::Save());
  // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the pattern proves
  // that the digits end after 0.1.
  EXPECT_NE(FileText().find("\"tenth\": 0.1,"), std::string::npos) << "shortest form expected:\n" << FileText();

  // After a save, unsaved changes are what Load() throws away.
  KeyValueStore::SetFloat("tenth", 9.0f);
  KeyValueStore::SetFloat("unsaved", 1.0f);
  ASSERT_TRUE(KeyValueStore::Load());
  EXPECT_FALSE(KeyValueStore::HasKey("unsaved"));

  // And a new process (a reset) loads the file on first use.
  ResetStatics();
  for (auto& [key, value] : values) {
    ASSERT_TRUE(KeyValueStore::HasKey(key)) << key;
    // Comparing bits tells -0.0f from 0.0f, which compare equal as floats. The default 123.0f is
    // not among the values, so falling back to it would show.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(KeyValueStore::GetFloat(key, 123.0f)), std::bit_cast<std::uint32_t>(value))
        << key;
  }
}

TEST_F(KeyValueStoreTest, FirstUseLoadsSoAnEarlySaveKeepsTheFile) {
  WriteFile(R"({"kept": 4, "changed": 1.5})");
  // This is the store's first use, so the file is loaded before the set applies; otherwise the
  // save would drop "kept".
  KeyValueStore::SetFloat("changed", 2.5f);
  ASSERT_TRUE(KeyValueStore::Save());
  ResetStatics();
  EXPECT_EQ(KeyValueStore::GetFloat("kept"), 4.0f);
  EXPECT_EQ(KeyValueStore::GetFloat("changed"), 2.5f);
}

TEST_F(KeyValueStoreTest, MalformedFileIsLoggedLeftUntouchedAndValuesKept) {
  const std::string malformed[] = {
      "{\"volume\": 0.9",  // cut short
      "not json",
      "",
      "[0.9]",
      "0.9",
      "{\"volume\": 1e999}",  // too large even for a double
  };
  // The first use comes before any file is written, so every later error belongs to an explicit
  // Load.
  KeyValueStore::SetFloat("volume", 0.5f);
  for (const std::string& text : malformed) {
    SCOPED_TRACE(text);
    WriteFile(text);
    LogCapture capture;
    EXPECT_FALSE(KeyValueStore::Load());
    EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to load key-value store "), 1u);
    EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.5f);
    EXPECT_EQ(FileText(), text);
  }

  // The same on first use: no values, the file still as it was.
  WriteFile("not json");
  // The reset drops the 0.5 held in memory, so HasKey below has to load the file and meets the
  // malformed text.
  ResetStatics();
  LogCapture capture;
  EXPECT_FALSE(KeyValueStore::HasKey("volume"));
  EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to load key-value store "), 1u);
  EXPECT_EQ(FileText(), "not json");
}

TEST_F(KeyValueStoreTest, EntriesThatAreNotFiniteFloatsAreSkipped) {
  // 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, so it costs one entry, whereas 1e999
  // fails the whole file.
  WriteFile(R"({"a": 1.5, "text": "1", "null": null, "flag": true, "nested": {"x": 1}, "list": [1],
               "too big": 1e39, "too small": -1e39, "integer": 3, "max": 3.4028235e38})");
  LogCapture capture;
  ASSERT_TRUE(KeyValueStore::Load());
  EXPECT_EQ(KeyValueStore::GetFloat("a"), 1.5f);
  EXPECT_EQ(KeyValueStore::GetFloat("integer"), 3.0f);
  EXPECT_EQ(KeyValueStore::GetFloat("max"), FLT_MAX);
  for (const char* skipped : {"text", "null", "flag", "nested", "list", "too big", "too small"})
    EXPECT_FALSE(KeyValueStore::HasKey(skipped)) << skipped;
  EXPECT_EQ(capture.Count(LogLevel::Warning, "Skipping key-value store entry"), 7u);
}

TEST_F(KeyValueStoreTest, ValuesThatCouldNotBeSavedAreRefused) {
  LogCapture capture;
  KeyValueStore::SetFloat("nan", std::nanf(""));
  KeyValueStore::SetFloat("inf", INFINITY);
  // The byte 0xFF never occurs in valid UTF-8. The escape ends at "k", which is not a hex digit.
  KeyValueStore::SetFloat("bad\xFFkey", 1.0f);
  EXPECT_FALSE(KeyValueStore::HasKey("nan"));
  EXPECT_FALSE(KeyValueStore::HasKey("inf"));
  EXPECT_FALSE(KeyValueStore::HasKey("bad\xFFkey"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
  EXPECT_TRUE(KeyValueStore::Save());
}
