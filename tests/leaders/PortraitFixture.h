/*
 * Gives portrait tests a world of their own: fake listing and texture loads in place of the real
 * assets, and leaders built by hand. SetUp resets the statics, then puts the fake behind
 * PortraitAssets, so a catalogue load goes through List and a texture load through Load. Both read
 * one shared FakePortraitAssets, which a test can change before or during a load to hold it, fail
 * it or count it. A test that wants its own part names has to set the listing before its first
 * LoadCatalogue, since a successful listing is kept.
 */
#pragma once
// Portrait tests: a small catalogue given by name through a fake asset loader whose texture
// loads can be held, failed or counted, and leader pieces made directly (a country of the
// alliance when asked).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/PortraitAssets.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitRenderService.h"
#include "leaders/WorldLeader.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft::testing {

// The knobs are read when a load runs, not when the loader is installed, so a test may turn them
// at any time after SetUp.
struct FakePortraitAssets {
  std::vector<std::string> listing;            // the label's keys
  bool listingFails = false;
  int listings = 0;                            // listings of the label
  std::map<std::string, int> loads;            // loads started per key
  std::vector<std::string> loadOrder;
  std::set<std::string> held;                  // loads that wait until released
  std::set<std::string> failing;               // loads that give no texture
  std::set<std::string> throwing;              // loads that raise an error
  // The last texture made for each key; failed and throwing loads leave no entry.
  std::map<std::string, std::shared_ptr<engine::Texture>> made;

  // List and Load are static functions handed to the loader without an object, so they find their
  // state through this single instance.
  static FakePortraitAssets& Get() {
    static FakePortraitAssets f;
    return f;
  }
  bool Lists(const std::string& key) const {
    for (const auto& k : listing)
      if (k == key) return true;
    return false;
  }
  // The label gives the whole listing and is counted; any other key gives itself when listed and
  // an empty list when not. Only a failed label listing gives nullopt, which is different from an
  // empty one.
  static engine::Task<std::optional<std::vector<std::string>>> List(std::string keyOrLabel) {
    auto& f = Get();
    if (keyOrLabel == PortraitAssets::kLabel) {
      ++f.listings;
      if (f.listingFails) co_return std::nullopt;
      co_return f.listing;
    }
    if (f.Lists(keyOrLabel)) co_return std::vector<std::string>{keyOrLabel};
    co_return std::vector<std::string>{};
  }
  // The key is taken by value because the coroutine may sleep for many frames after the caller's
  // string has gone.
  static engine::Task<std::shared_ptr<engine::Texture>> Load(std::string key) {
    auto& f = Get();
    // Counted before the wait, so a test can see that a held load has started.
    ++f.loads[key];
    f.loadOrder.push_back(key);
    while (Get().held.count(key)) co_await engine::NextFrame();
    // The outcome is chosen after the hold ends, so a test can still make a waiting load fail. A
    // key in both sets throws.
    if (Get().throwing.count(key)) throw std::runtime_error("broken file");
    if (Get().failing.count(key)) co_return nullptr;
    auto texture = engine::Texture::Create(4, 4, key);
    Get().made[key] = texture;
    co_return texture;
  }
  // Wipes counters, knobs and textures in place, so references from Get stay valid, then installs
  // the fake loader again.
  void Reset(std::vector<std::string> keys) {
    *this = FakePortraitAssets{};
    listing = std::move(keys);
    PortraitAssets::SetLoader({List, Load});
  }
};

// About thirty parts: enough of every type for leaders of both sexes, three moods and the
// three alignments, plus the prison frame.
inline std::vector<std::string> FixtureCatalogue() {
  // The order matters, as tests compare candidate lists that follow it. Each eyes image has an
  // eyes_closed partner with the same mood, colour and number.
  return {
      "bg--good--1.png", "bg--neutral--1.png", "bg--neutral--2.png", "bg--evil--1.png",
      "frame--good--1.png", "frame--neutral--1.png", "frame--evil--1.png", "frame--prison--1.png",
      "silhouette--male--caucasian--1.png", "silhouette--female--caucasian--1.png",
      "silhouette--male--black--1.png", "silhouette--female--asian--1.png",
      "hair--male--brown--1.png", "hair--male--red--2.png", "hair--female--brown--3.png", "hair--female--red--4.png",
      "hair--male--evil--white--5.png",
      "facial--male--beard--1.png", "facial--plain--2.png", "facial--plain--3.png",
      "nose--1.png", "nose--2.png",
      "eyes--neutral--blue--1.png", "eyes--happy--blue--1.png", "eyes--angry--blue--1.png",
      "eyes--neutral--green--2.png", "eyes--happy--green--2.png", "eyes--angry--green--2.png",
      "eyes_closed--neutral--blue--1.png", "eyes_closed--happy--blue--1.png", "eyes_closed--angry--blue--1.png",
      "eyes_closed--neutral--green--2.png", "eyes_closed--happy--green--2.png", "eyes_closed--angry--green--2.png",
      "mouth--neutral--1.png", "mouth--happy--1.png", "mouth--angry--1.png",
      "mouth--neutral--2.png", "mouth--happy--2.png", "mouth--angry--2.png",
      "brows--neutral--1.png", "brows--happy--1.png", "brows--angry--1.png",
      "brows--neutral--2.png", "brows--happy--2.png", "brows--angry--2.png",
      "accessory--glasses--neutral--1.png", "accessory--hat--neutral--1.png", "accessory--medal--neutral--1.png",
  };
}

class PortraitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that the loader and the EventManager below are set up on fresh
    // statics.
    engine::ResetStatics();
    // Many tests provoke warnings on purpose; this keeps them off stderr until TearDown restores
    // the Info level.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    Fake().Reset(FixtureCatalogue());
    engine::GameObject::Create("EventSystem")->AddComponent<EventManager>();
  }
  void TearDown() override {
    engine::ResetStatics();
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
  }
  static FakePortraitAssets& Fake() { return FakePortraitAssets::Get(); }

  // Drives frames until the task ends, at most `frames` of them; a load that stays held past that
  // fails the expectation.
  template <class T>
  static T Run(engine::Task<T> task, int frames = 600) {
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, frames));
    return task.Result();
  }
  static void Run(engine::Task<void> task, int frames = 600) {
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, frames));
    task.Result();
  }
  // Steps the loop without waiting for a task, for looking at a flow part of the way through.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  static void LoadCatalogue() { Run(PortraitPartService::LoadAvailablePartsAsync()); }

  // A leader piece with a record; `alliance` puts it in a country of the democracies' alliance.
  WorldLeader* MakeLeader(Gender gender, Ethnicities ethnicity, PoliticalState state, int mood = 50,
                          bool alliance = false) {
    // The number goes into the object's name and the surname, so a test's first leader is "Ana
    // Leader1", a name the warning tests spell out.
    auto* object = engine::GameObject::Create("Leader" + std::to_string(++made_));
    auto* leader = object->AddComponent<WorldLeader>();
    leader->data = std::make_shared<WorldLeaderData>();
    leader->data->gender = gender;
    leader->data->ethnicity = ethnicity;
    leader->data->state = state;
    leader->data->mood = mood;
    leader->data->firstname = "Ana";
    leader->data->lastname = "Leader" + std::to_string(made_);
    if (alliance) {
      leader->data->countryFormatName = AllianceCountry();
    }
    return leader;
  }
  // Builds the country on first use and reuses it while GetCountry still finds it, so several
  // allied leaders can share it.
  static std::string AllianceCountry() {
    if (!WorldService::GetCountry("ALLY")) {
      auto* world = engine::Scene::Find("World");
      if (!world) world = engine::GameObject::Create("World");
      auto* countries = world->FindChild("Countries");
      if (!countries) countries = engine::GameObject::Create("Countries", world);
      auto* country = engine::GameObject::Create("ALLY", countries)->AddComponent<Country>();
      country->data = std::make_shared<CountryData>();
      country->data->formatName = "ALLY";
      country->data->statuses = {CountryStatuses::HAS_ALLIANCE};
      // The record is complete before the rebuild, which makes the new country known to
      // GetCountry.
      WorldService::RebuildCountryCache();
    }
    return "ALLY";
  }
  // Keeps order and repeats, because a part's weight shows as the number of times it is in the
  // list.
  static std::vector<std::string> Addresses(const std::vector<PortraitPartRef>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(p->address);
    return out;
  }

  int made_ = 0;
};

}  // namespace graft::testing
