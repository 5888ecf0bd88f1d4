/*
 * Numbers twelve event kinds and defines four plain structs that carry an event's details by
 * value, with no behaviour beyond comparison.
 */
#pragma once
// The kinds of the event bus and their payloads.
#include <string>

#include "core/records/SharedTypes.h"

namespace graft {

GRAFT_ENUM(GameEvents, AssassinationCancelled = 0, AssassinationFailed = 1, AssassinationSuccess = 2,
           AssassinHired = 3, BribeFailed = 4, BribeSuccess = 5, DayChange = 6, LostToCorrupt = 7,
           MonthChange = 8, StateChange = 9, YearChange = 10, ZoomChange = 11)

struct TimeChangedEvent {
  // The zero defaults are not a real date, so the sender must fill in all three.
  int day = 0;
  int month = 0;  // 1..12
  int year = 0;
  bool operator==(const TimeChangedEvent&) const = default;
};

// Both states default to DEMOCRATIC, so an unfilled event describes no change.
struct StateChangeEvent {
  std::string countryFormatName;
  PoliticalState newState = PoliticalState::DEMOCRATIC;
  PoliticalState oldState = PoliticalState::DEMOCRATIC;
  bool operator==(const StateChangeEvent&) const = default;
};

struct AssassinHiredEvent {
  std::string assassinName;
  std::string targetName;
  int price = 0;
  int tierPercent = 0;
};

struct ZoomChangedEvent {
  float normalizedZoom = 0;
};

}  // namespace graft
