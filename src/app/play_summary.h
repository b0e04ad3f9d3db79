#pragma once

#include "app/autoplay_bot.h"

#include <cstdint>
#include <string>

/// The one JSON line a headless run of the game ends with: what was played and where the
/// player's progress stands. `saved` says whether that progress reaches the data folder (false
/// when the folder takes no writes: the run played, but will not be remembered).
std::string PlaySummaryJson(const PlayCounts& counts, std::int64_t frames, double seconds, bool saved);
