/*
 * Works out which part of the world a panel leaves visible and answers visibility questions from
 * it. A panel's region starts in its own space, becomes four world corners, then an upright world
 * rectangle, and is intersected with those of the panels above it; both the point and the corner
 * tests use that result. Nothing is cached, so each question walks the parent chain again. Changes
 * of depth, clipping kind, region or offset are reported to System, and only when the value really
 * differs.
 */
#include "ui/panel.h"

#include "engine/transform.h"
#include "ui/system.h"
#include "ui/widget.h"

#include <algorithm>

namespace ui {
namespace {

// Never repeats within the process, so panels of equal depth still have a definite order. The
// increment takes no lock.
std::uint64_t NextOrder() {
  static std::uint64_t next = 1;
  return next++;
}

// None means unlimited, so the other rectangle passes through unchanged. For x ranges 0 to 10 and
// 20 to 30, min becomes 20 and max 10; max is then raised to 20, leaving zero width.
std::optional<engine::Rect> Intersect(const std::optional<engine::Rect>& a, const std::optional<engine::Rect>& b) {
  if (!a) return b;
  if (!b) return a;
  engine::Rect r{glm::max(a->min, b->min), glm::min(a->max, b->max)};
  // An empty intersection stays a (degenerate) rectangle, so everything in it is cut.
  r.max = glm::max(r.max, r.min);
  return r;
}

}  // namespace

Panel::Panel() : order_(NextOrder()) {}

void Panel::SetDepth(int depth) {
  if (depth == depth_) return;
  depth_ = depth;
  System::MarkOrderChanged();
}

void Panel::SetClipping(Clipping clipping) {
  if (clipping == clipping_) return;
  clipping_ = clipping;
  System::MarkChanged();
}

void Panel::SetBaseClipRegion(glm::vec4 region) {
  // Clamped before the comparison, so setting a width of -5 twice reports a change at most once.
  region.z = std::max(0.0f, region.z);
  region.w = std::max(0.0f, region.w);
  if (region == baseClipRegion_) return;
  baseClipRegion_ = region;
  System::MarkChanged();
}

void Panel::SetClipOffset(glm::vec2 offset) {
  if (offset == clipOffset_) return;
  clipOffset_ = offset;
  System::MarkChanged();
}

void Panel::SetClipSoftness(glm::vec2 softness) { clipSoftness_ = glm::max(softness, glm::vec2(0.0f)); }

glm::vec4 Panel::FinalClipRegion() const {
  if (HasClipping()) {
    return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z, baseClipRegion_.w};
  }
  const engine::Transform& t = GetTransform();
  // The world origin is taken as the canvas centre and brought into panel space.
  const glm::vec3 centre = t.InverseTransformPoint(glm::vec3(0.0f));
  const glm::vec3 scale = t.LossyScale();
  const glm::vec2 canvas = engine::CanvasSize();
  // Dividing by the scale turns canvas units into panel units: a canvas 1280 wide at scale 2 gives
  // 640. A zero scale counts as 1 to avoid dividing by zero, and a mirrored panel keeps positive
  // sizes.
  const float sx = scale.x != 0.0f ? std::abs(scale.x) : 1.0f;
  const float sy = scale.y != 0.0f ? std::abs(scale.y) : 1.0f;
  return {centre.x, centre.y, canvas.x / sx, canvas.y / sy};
}

bool Panel::HasCumulativeClipping() const {
  for (const Panel* p = this; p != nullptr; p = p->ParentPanel()) {
    if (p->HasClipping()) return true;
  }
  return false;
}

Panel* Panel::ParentPanel() const { return OwningPanel(); }

std::array<glm::vec3, 4> Panel::WorldCorners() const {
  const glm::vec4 r = FinalClipRegion();
  const float x0 = r.x - r.z * 0.5f;
  const float x1 = r.x + r.z * 0.5f;
  const float y0 = r.y - r.w * 0.5f;
  const float y1 = r.y + r.w * 0.5f;
  const engine::Transform& t = GetTransform();
  return {t.TransformPoint({x0, y0, 0.0f}), t.TransformPoint({x0, y1, 0.0f}), t.TransformPoint({x1, y1, 0.0f}),
          t.TransformPoint({x1, y0, 0.0f})};
}

std::optional<engine::Rect> Panel::OwnWorldRect() const {
  if (!HasClipping()) return std::nullopt;
  const std::array<glm::vec3, 4> c = WorldCorners();
  // Upright bounds of the corners: a rotated panel clips by a larger rectangle than its region, so
  // 100 by 100 turned by 45 degrees gives about 141 by 141.
  engine::Rect r{glm::vec2(c[0]), glm::vec2(c[0])};
  for (const glm::vec3& p : c) {
    r.min = glm::min(r.min, glm::vec2(p));
    r.max = glm::max(r.max, glm::vec2(p));
  }
  return r;
}

std::optional<engine::Rect> Panel::WorldClipRect() const {
  std::optional<engine::Rect> rect;
  for (const Panel* p = this; p != nullptr; p = p->ParentPanel()) rect = Intersect(rect, p->OwnWorldRect());
  return rect;
}

// The nearest clipping panel decides alone: a TextureMask ends the search with 0 even below a
// SoftClip panel.
float Panel::WorldSoftness() const {
  for (const Panel* p = this; p != nullptr; p = p->ParentPanel()) {
    if (p->clipping_ == Clipping::SoftClip) {
      const glm::vec3 scale = p->GetTransform().LossyScale();
      // One width serves both axes, so the smaller wins: softness (4, 8) at scale 0.5 gives 2.
      return std::min(p->clipSoftness_.x * std::abs(scale.x), p->clipSoftness_.y * std::abs(scale.y));
    }
    if (p->HasClipping()) return 0.0f;
  }
  return 0.0f;
}

bool Panel::IsVisible(glm::vec3 worldPoint) const {
  const std::optional<engine::Rect> clip = WorldClipRect();
  return !clip || clip->Contains(glm::vec2(worldPoint));
}

bool Panel::IsVisible(const std::array<glm::vec3, 4>& worldCorners) const {
  const std::optional<engine::Rect> clip = WorldClipRect();
  if (!clip) return true;
  glm::vec2 lo(worldCorners[0]);
  glm::vec2 hi(worldCorners[0]);
  for (const glm::vec3& c : worldCorners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  // Compares the bounds of the corners, and edges that merely touch count as visible.
  return hi.x >= clip->min.x && lo.x <= clip->max.x && hi.y >= clip->min.y && lo.y <= clip->max.y;
}

bool Panel::IsVisible(const Widget& widget) const { return IsVisible(widget.WorldCorners()); }

}  // namespace ui
