#pragma once
// What the game needs of the world police: the police service (kept as an include for the
// callers that name this header).
#include "operations/PoliceService.h"
