#pragma once
// Everything a game flow needs from engine/async in one include.
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/async/Worker.h"
