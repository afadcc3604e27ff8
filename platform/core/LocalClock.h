#pragma once

// The one source of the local clock: TDateTime::Now() and Date() read it.
// It is the computer's clock unless something (a test) replaced it.

#include "TDateTime.h"

#include <functional>

// Replaces the local clock; an empty function restores the computer's.
void SetLocalClock(std::function<TDateTime()> clock);
