/*
 * Eases a panel to a target over several frames: Begin reuses or adds the object's spring and
 * enables it, and Update moves it until it arrives.
 */
#include "ui/spring_panel.h"

#include "engine/time.h"
#include "engine/transform.h"
#include "ui/panel.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace ui {

SpringPanel* SpringPanel::Begin(Panel& panel, glm::vec3 target, float strength) {
  engine::SceneObject& object = panel.Object();
  SpringPanel* spring = object.GetComponent<SpringPanel>();
  if (spring == nullptr) spring = object.AddComponent<SpringPanel>();
  spring->target_ = target;
  spring->strength_ = strength;
  // A retarget drops the earlier callback, so set onFinished after Begin returns.
  spring->onFinished = nullptr;
  spring->SetEnabled(true);
  return spring;
}

void SpringPanel::Update() {
  Panel* panel = GetComponent<Panel>();
  engine::Transform& t = GetTransform();
  const glm::vec3 before = t.LocalPosition();
  // The share of the way covered in one frame, the same for any frame rate.
  const float k = 1.0f - std::exp(-std::max(0.0f, strength_) * engine::Time::UnscaledDeltaTime());
  // At strength 10 a frame of 0.1 s gives k of about 0.63, so 100 units to go become about 37.
  glm::vec3 after = before + (target_ - before) * k;
  const bool arrived = glm::distance(after, target_) < 0.01f;
  if (arrived) after = target_;
  t.SetLocalPosition(after);
  if (panel != nullptr) {
    const glm::vec3 moved = after - before;
    panel->SetClipOffset(panel->ClipOffset() - glm::vec2(moved.x, moved.y));
  }
  if (!arrived) return;
  SetEnabled(false);
  // Disabling and clearing come before the call, so a callback that starts this spring again keeps
  // its new target and callback.
  if (onFinished) {
    std::function<void()> done = std::move(onFinished);
    onFinished = nullptr;
    done();
  }
}

}  // namespace ui
