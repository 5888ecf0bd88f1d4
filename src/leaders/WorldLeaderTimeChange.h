#pragma once
// The leader's calendar handler, on the piece's root beside WorldLeader. On day 10 of
// every month a leader in office counts a month in power; a corrupted one may be
// promoted, a democratic one calms down by a point (up to 50) and may call a guardian
// chopper. Each new year he forgets one suspected country (in January before day 10).
// Leaders run in the order their pieces subscribed.
#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace graft {

class WorldLeader;

class WorldLeaderTimeChange : public ModelBase {
 public:
  engine::Handle<WorldLeader> worldLeader;

  void DayChange(TimeChangedEvent eventData);
  void MonthChangeAsCorrupted();
  // Started without waiting; awaits only the chopper's creation.
  engine::Task<void> MonthChangeAsDemocracy();
  // No roll while every police slot is taken; then one draw against GetPoliceChance.
  bool ShouldRandomlySpawnPolice();
  // The month's chance of calling a guardian: alliance members by world aggression,
  // angry leaders at least WorldLeaderConfig::AngryChanceToSpawnPolice; within 0..1.
  float GetPoliceChance() const;
  void YearChange(TimeChangedEvent eventData);

 protected:
  void Awake() override;
  void Start() override;

 private:
  EventManager::Subscription onYearChange_, onDayChange_;
};

}  // namespace graft
