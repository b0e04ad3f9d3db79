/*
 * Adds rotateSpeed times the frame's delta time to the z Euler angle, keeping x and y as read.
 */
#include "screens/auto_rotate.h"

#include "engine/time.h"
#include "engine/transform.h"

void AutoRotate::OnStart() {
  // Only ever switches the spin on; an _isActive already set survives when autoActive is false.
  if (autoActive) _isActive = true;
}

void AutoRotate::Update() {
  if (!_isActive) return;
  glm::vec3 euler = GetTransform().EulerAngles();
  euler.z += engine::Time::DeltaTime() * rotateSpeed;
  GetTransform().SetEulerAngles(euler);
}
