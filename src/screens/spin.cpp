/*
 * Turns objects at a steady rate: two components share one per-frame helper and differ only in the
 * speed they pass. At 90 degrees per second, a 0.02 s frame adds 1.8 degrees.
 */
#include "screens/spin.h"

#include "engine/time.h"
#include "screens/auto_rotate2.h"
#include "screens/rotate_by.h"

namespace screens {

void SpinLocal(engine::Transform& transform, const glm::vec3& degreesPerSecond) {
  transform.SetLocalEulerAngles(transform.LocalEulerAngles() + engine::Time::DeltaTime() * degreesPerSecond);
}

}  // namespace screens

void AutoRotate2::Update() { screens::SpinLocal(GetTransform(), speed); }

void RotateBy::Update() { screens::SpinLocal(GetTransform(), euler); }
