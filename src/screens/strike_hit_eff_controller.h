#pragma once

#include "screens/strike_effect_burst.h"

/// The burst shown at every hit, on top of the strike flash.
class StrikeHitEffController : public StrikeEffectBurst {};
