#pragma once
// Enumerations the leader subsystem shares with the rest of the game; all are saved and
// compared as numbers. PoliticalState lives in core/SharedTypes.h.
#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

// A status icon uses None to show no leader status; None is never put into a record.
GRAFT_ENUM(LeaderStatuses, ASSASSINATING = 0, WANTED = 1, SUSPICIOUS = 2, SUPER_CORRUPTED = 3, None = 4)

// The class of a leader's mood value: above WorldLeaderConfig::Happy() is Happy, below
// WorldLeaderConfig::Angry() is Angry, Neutral between them (both ends included).
GRAFT_ENUM(WorldLeaderMoods, Angry = 0, Neutral = 1, Happy = 2)

// `uni` marks portrait parts that fit either gender; every leader is female or male.
GRAFT_ENUM(Gender, uni = 0, female = 1, male = 2)

GRAFT_ENUM(Ethnicities, Caucasian = 0, Black = 1, Asian = 2, Hispanic = 3)

}  // namespace graft
