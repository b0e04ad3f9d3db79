#pragma once

#include "screens/strike_effect_burst.h"

/// The sparkles of a perfect hit.
class StrikeSparkleController : public StrikeEffectBurst {};
