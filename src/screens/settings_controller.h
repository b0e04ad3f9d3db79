#pragma once

#include "engine/component.h"

/// A marker of the scene's settings; it has no behaviour.
class SettingsController : public engine::Component {};
