#pragma once

#include "engine/component.h"
#include "engine/subscriptions.h"

enum class OrientationType { Portrait = 0, Landspace = 1 };

/// Shrinks the UI uniformly on screens longer than 3:2 (portrait) so nothing leaves the sides.
class ScaleWithResolution : public engine::Component {
 public:
  OrientationType orientationType = OrientationType::Portrait;

  /// The uniform scale for a screen of `width` x `height` pixels.
  static float ScaleFor(OrientationType orientation, float width, float height);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Apply();
  engine::Subscriptions subscriptions_;
};
