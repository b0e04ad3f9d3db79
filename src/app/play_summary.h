#pragma once

#include "app/autoplay_bot.h"

#include <cstdint>
#include <string>

/// The one JSON line a headless run of the game ends with: what was played and where the
/// player's progress stands.
std::string PlaySummaryJson(const PlayCounts& counts, std::int64_t frames, double seconds);
