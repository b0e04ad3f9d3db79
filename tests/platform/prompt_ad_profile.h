#pragma once

#include "platform/ad_profile.h"

namespace platform::testing {

/// Every load fills after 0.2 s and every full-screen ad plays 2 s, unless a test says otherwise.
inline AdProfile PromptAdProfile() {
  AdProfile p = AdProfile::BuiltIn();
  for (auto& row : p.kinds) {
    for (auto& kind : row) {
      kind.fillRate = 1.0f;
      kind.loadLatencyMin = kind.loadLatencyMax = 0.2f;
      kind.showLength = 2.0f;
    }
  }
  return p;
}

}  // namespace platform::testing
