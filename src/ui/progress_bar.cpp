/*
 * Holds a value from 0 to 1 and shows it by cropping the foreground widget and placing a thumb
 * along it. Every setter ends in ForceUpdate, which derives both from the value; ValueAt goes the
 * opposite way, from a world point to a value, without storing it. SetValue notifies listeners
 * only after the visuals are up to date.
 */
#include "ui/progress_bar.h"

#include "engine/transform.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Set only while a bar's change callbacks run; null otherwise.
ProgressBar* current = nullptr;

}  // namespace

ProgressBar* ProgressBar::Current() { return current; }

void ProgressBar::SetValue(float value) {
  if (!std::isfinite(value)) return;
  value = std::clamp(value, 0.0f, 1.0f);
  // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and
  // gives 0.5. One step or fewer leaves the value continuous, which also avoids dividing by zero.
  if (steps_ > 1) value = std::round(value * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  // Compared after snapping, so a small drag within one step notifies nobody.
  if (value == value_) return;
  value_ = value;
  ForceUpdate();
  // Callbacks may set another bar: Current() is then that bar, and this one again once the inner
  // call returns.
  ProgressBar* before = current;
  current = this;
  onChange_.Execute();
  current = before;
}

void ProgressBar::SetDirection(FillDirection direction) {
  direction_ = direction;
  ForceUpdate();
}

void ProgressBar::SetForeground(Widget* foreground) {
  foreground_ = foreground;
  ForceUpdate();
}

void ProgressBar::SetThumb(engine::SceneObject* thumb) {
  thumb_ = thumb;
  ForceUpdate();
}

void ProgressBar::ForceUpdate() {
  Widget* fg = foreground_.Get();
  // Without a foreground the thumb stays put too, since its position is measured on the
  // foreground.
  if (fg == nullptr) return;
  const float v = value_;
  switch (direction_) {
    case FillDirection::LeftToRight:
      fg->SetDrawRegion({0.0f, 0.0f, v, 1.0f});
      break;
    case FillDirection::RightToLeft:
      // The crop is left, bottom, right, top as fractions: a value of 0.3 shows from 0.7 to 1.
      fg->SetDrawRegion({1.0f - v, 0.0f, 1.0f, 1.0f});
      break;
    case FillDirection::BottomToTop:
      fg->SetDrawRegion({0.0f, 0.0f, 1.0f, v});
      break;
    case FillDirection::TopToBottom:
      fg->SetDrawRegion({0.0f, 1.0f - v, 1.0f, 1.0f});
      break;
  }
  engine::SceneObject* thumb = thumb_.Get();
  if (thumb == nullptr) return;
  // Corner 0 is bottom left and corner 2 top right, enough to span the rectangle.
  const std::array<glm::vec3, 4> c = fg->LocalCorners();
  glm::vec3 local{0.0f};
  switch (direction_) {
    case FillDirection::LeftToRight:
      local = {c[0].x + (c[2].x - c[0].x) * v, (c[0].y + c[2].y) * 0.5f, 0.0f};
      break;
    case FillDirection::RightToLeft:
      local = {c[2].x - (c[2].x - c[0].x) * v, (c[0].y + c[2].y) * 0.5f, 0.0f};
      break;
    case FillDirection::BottomToTop:
      local = {(c[0].x + c[2].x) * 0.5f, c[0].y + (c[2].y - c[0].y) * v, 0.0f};
      break;
    case FillDirection::TopToBottom:
      local = {(c[0].x + c[2].x) * 0.5f, c[2].y - (c[2].y - c[0].y) * v, 0.0f};
      break;
  }
  // Going through world space lets the thumb sit under any parent.
  thumb->GetTransform().SetPosition(fg->GetTransform().TransformPoint(local));
}

float ProgressBar::ValueAt(glm::vec2 worldPoint) const {
  const Widget* fg = foreground_.Get();
  if (fg == nullptr) return value_;
  const glm::vec3 p = fg->GetTransform().InverseTransformPoint(glm::vec3(worldPoint, 0.0f));
  const std::array<glm::vec3, 4> c = fg->LocalCorners();
  const float w = c[2].x - c[0].x;
  const float h = c[2].y - c[0].y;
  float t = value_;
  switch (direction_) {
    case FillDirection::LeftToRight:
      // A foreground without width has no scale to measure on, so the present value is returned.
      t = w > 0.0f ? (p.x - c[0].x) / w : value_;
      break;
    case FillDirection::RightToLeft:
      // Measured from the right edge: on a foreground from 0 to 100, x = 30 gives 0.7.
      t = w > 0.0f ? (c[2].x - p.x) / w : value_;
      break;
    case FillDirection::BottomToTop:
      t = h > 0.0f ? (p.y - c[0].y) / h : value_;
      break;
    case FillDirection::TopToBottom:
      t = h > 0.0f ? (c[2].y - p.y) / h : value_;
      break;
  }
  // Points beyond the ends count as the nearest end. The result is not snapped to steps; SetValue
  // does that.
  return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace ui
