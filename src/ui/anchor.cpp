/*
 * Works out a point on the canvas, whose origin is its centre, and moves the object there at start
 * and, unless it runs only once, after each update. Nothing is cached, so changed offsets or
 * canvas sizes show at the next placement.
 */
#include "ui/anchor.h"

#include "engine/transform.h"
#include "ui/input_camera.h"
#include "ui/root.h"

namespace ui {

InputCamera* Anchor::Camera() const { return camera_.Get(); }

void Anchor::SetCamera(InputCamera* camera) { camera_ = camera; }

glm::vec2 Anchor::TargetPoint() const {
  const glm::vec2 canvas = Root::CanvasSize();
  const float ppu = Root::PixelsPerUnit();
  float left = -canvas.x * 0.5f;
  float right = canvas.x * 0.5f;
  float bottom = -canvas.y * 0.5f;
  float top = canvas.y * 0.5f;
  // The insets are divided by ppu to become canvas units, so a ppu of 0 must skip them.
  if (!ignoreNotch_ && ppu > 0.0f) {
    top -= Root::SafeAreaTop() / ppu;
    bottom += Root::SafeAreaBottom() / ppu;
  }
  // The middle of the reduced area: a top inset of 100 units alone lowers Left, Right and Center
  // by 50.
  glm::vec2 p{(left + right) * 0.5f, (bottom + top) * 0.5f};
  switch (side_) {
    case Side::BottomLeft:
      p = {left, bottom};
      break;
    case Side::Left:
      p.x = left;
      break;
    case Side::TopLeft:
      p = {left, top};
      break;
    case Side::Top:
      p.y = top;
      break;
    case Side::TopRight:
      p = {right, top};
      break;
    case Side::Right:
      p.x = right;
      break;
    case Side::BottomRight:
      p = {right, bottom};
      break;
    case Side::Bottom:
      p.y = bottom;
      break;
    case Side::Center:
      break;
  }
  // Fractions apply to the reduced area too: 0.1 of a width of 1000 moves the point 100 to the
  // right.
  p += relativeOffset_ * glm::vec2(right - left, top - bottom);
  if (ppu > 0.0f) p += pixelOffset_ / ppu;
  return p + unitOffset_;
}

void Anchor::Reposition() {
  engine::Transform& t = GetTransform();
  const glm::vec2 p = TargetPoint();
  t.SetPosition({p.x, p.y, t.Position().z});
}

void Anchor::AfterUpdate() {
  if (!runOnlyOnce_) Reposition();
}

}  // namespace ui
