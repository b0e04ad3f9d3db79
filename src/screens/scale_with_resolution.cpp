/*
 * Fits its object to the screen's shape with one uniform scale, set on creation and again after
 * each scene load.
 */
#include "screens/scale_with_resolution.h"

#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/transform.h"

#include <algorithm>

float ScaleWithResolution::ScaleFor(OrientationType orientation, float width, float height) {
  if (width <= 0.0f || height <= 0.0f) return 1.0f;
  const float k = orientation == OrientationType::Portrait ? 1.5f : 0.6666667f;
  // A 1080 x 1920 portrait screen gives 1.5 / 1.778 = 0.84; 1080 x 1440 gives 1.125, clamped to 1.
  return std::clamp(k / (height / width), 0.0f, 1.0f);
}

void ScaleWithResolution::OnCreate() {
  Apply();
  subscriptions_.Add(engine::SceneManager::OnSceneLoaded(), [this](engine::Scene&) { Apply(); });
}

// The handler captures this, so it must not outlive the component.
void ScaleWithResolution::OnDestroy() { subscriptions_.RemoveAll(); }

void ScaleWithResolution::Apply() {
  const float s = ScaleFor(orientationType, static_cast<float>(engine::Screen::Width()),
                           static_cast<float>(engine::Screen::Height()));
  GetTransform().SetLocalScale({s, s, s});
}
