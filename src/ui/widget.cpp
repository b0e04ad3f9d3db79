/*
 * Holds a widget's size, pivot and colour and turns them into corners, hit tests and quads.
 * Setters that find a real change tell System, with which the widget is registered only while
 * enabled. LocalCorners is the base for WorldCorners, Contains and DrawnRect, so its corner order
 * matters to all of them. Quads pass through AddWorldQuad, which attaches clip, uv and shading
 * before adding them to the context's list.
 */
#include "ui/widget.h"

#include "engine/transform.h"
#include "ui/system.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Numbers rise from 1 in order of construction and are not reused.
std::uint64_t NextOrder() {
  static std::uint64_t next = 1;
  return next++;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// The pivot as a fraction of the size from the bottom left, with y upwards.
glm::vec2 PivotOffset(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft:
      return {0.0f, 1.0f};
    case Pivot::Top:
      return {0.5f, 1.0f};
    case Pivot::TopRight:
      return {1.0f, 1.0f};
    case Pivot::Left:
      return {0.0f, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1.0f, 0.5f};
    case Pivot::BottomLeft:
      return {0.0f, 0.0f};
    case Pivot::Bottom:
      return {0.5f, 0.0f};
    case Pivot::BottomRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

// The blend colour's alpha is its weight: red 1 towards 0 at weight 0.25 gives 0.75. The result's
// alpha is the argument alone; tint.a is not read.
engine::Color ShadeColor(engine::Color tint, engine::Color blend, float gamma, float alpha) {
  // The draw list multiplies a tint only, so the blend colour and gamma are folded into it.
  const float k = std::clamp(blend.a, 0.0f, 1.0f);
  engine::Color c{tint.r + (blend.r - tint.r) * k, tint.g + (blend.g - tint.g) * k, tint.b + (blend.b - tint.b) * k,
                  alpha};
  // A gamma of 0 or less is skipped, as it has no usable inverse. Gamma 2 turns 0.25 into 0.5; the
  // clamp keeps negative values out of pow.
  if (gamma > 0.0f && gamma != 1.0f) {
    const float inv = 1.0f / gamma;
    c.r = std::pow(std::clamp(c.r, 0.0f, 1.0f), inv);
    c.g = std::pow(std::clamp(c.g, 0.0f, 1.0f), inv);
    c.b = std::pow(std::clamp(c.b, 0.0f, 1.0f), inv);
  }
  return c;
}

Widget::Widget() : order_(NextOrder()) {}

void Widget::SetColor(engine::Color color) {
  color_ = {color.r, color.g, color.b};
  // Alpha goes through SetAlpha instead of into color_.
  SetAlpha(color.a);
}

void Widget::SetWidth(float width) {
  // Clamped before comparing, so a negative width on a widget of width 0 counts as no change.
  width = std::max(0.0f, width);
  if (width == width_) return;
  width_ = width;
  System::MarkChanged();
}

void Widget::SetHeight(float height) {
  height = std::max(0.0f, height);
  if (height == height_) return;
  height_ = height;
  System::MarkChanged();
}

void Widget::SetDepth(int depth) {
  if (depth == depth_) return;
  depth_ = depth;
  // Depth and render queue report a change of order; size, pivot and hit target use MarkChanged.
  System::MarkOrderChanged();
}

void Widget::SetRenderQueue(int queue) {
  if (queue == renderQueue_) return;
  renderQueue_ = queue;
  System::MarkOrderChanged();
}

void Widget::SetPivot(ui::Pivot pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  System::MarkChanged();
}

void Widget::SetHitTarget(bool hit) {
  if (hit == hitTarget_) return;
  hitTarget_ = hit;
  System::MarkChanged();
}

void Widget::SetDrawRegion(glm::vec4 region) {
  region = glm::clamp(region, glm::vec4(0.0f), glm::vec4(1.0f));
  // A reversed range collapses to nothing: x 0.8 to 0.3 becomes 0.8 to 0.8, and DrawnRect then
  // returns no rectangle.
  if (region.z < region.x) region.z = region.x;
  if (region.w < region.y) region.w = region.y;
  drawRegion_ = region;
}

// Runs bottom left, top left, top right, bottom right; a width of 100 with a centred pivot spans
// -50 to 50.
std::array<glm::vec3, 4> Widget::LocalCorners() const {
  const glm::vec2 p = PivotOffset();
  const float x0 = -p.x * width_;
  const float y0 = -p.y * height_;
  const float x1 = x0 + width_;
  const float y1 = y0 + height_;
  return {glm::vec3(x0, y0, 0.0f), glm::vec3(x0, y1, 0.0f), glm::vec3(x1, y1, 0.0f), glm::vec3(x1, y0, 0.0f)};
}

std::array<glm::vec3, 4> Widget::WorldCorners() const {
  const glm::mat4 m = GetTransform().LocalToWorld();
  std::array<glm::vec3, 4> corners = LocalCorners();
  for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
  return corners;
}

bool Widget::Contains(glm::vec2 worldPoint) const {
  const std::array<glm::vec3, 4> c = WorldCorners();
  // Inside a convex quad: on the same side of all four edges (either winding).
  int positive = 0;
  int negative = 0;
  for (int i = 0; i < 4; i++) {
    const glm::vec2 a(c[static_cast<std::size_t>(i)]);
    const glm::vec2 b(c[static_cast<std::size_t>((i + 1) % 4)]);
    // The sign tells the side of the edge; 0 is on its line and counts for neither, so border
    // points are inside. Only x and y matter.
    const float side = Cross(b - a, worldPoint - a);
    if (side > 0.0f) positive++;
    if (side < 0.0f) negative++;
  }
  return positive == 0 || negative == 0;
}

std::optional<glm::vec4> Widget::DrawnRect() const {
  const std::array<glm::vec3, 4> c = LocalCorners();
  // Corners 0 and 2 are opposite, so their difference is the full size.
  const float w = c[2].x - c[0].x;
  const float h = c[2].y - c[0].y;
  // A region from 0.25 to 0.75 of a centred width of 100 gives -25 to 25.
  const glm::vec4 r{c[0].x + w * drawRegion_.x, c[0].y + h * drawRegion_.y, c[0].x + w * drawRegion_.z,
                    c[0].y + h * drawRegion_.w};
  if (r.z <= r.x || r.w <= r.y) return std::nullopt;
  return r;
}

void Widget::MakePixelPerfect() {
  const glm::vec2 size = NaturalSize();
  // Without a natural size in both directions the present size stays.
  if (size.x > 0.0f && size.y > 0.0f) SetSize(size.x, size.y);
}

void Widget::Fill(FillContext& /*context*/) const {}

void Widget::OnEnable() { System::Register(*this); }

void Widget::OnDisable() { System::Unregister(*this); }

// `local` holds left, bottom, right and top. The corners go bottom left, bottom right, top right,
// top left, unlike LocalCorners, to match the uv order in AddWorldQuad.
void Widget::AddQuad(FillContext& context, const std::shared_ptr<const engine::Image>& image, glm::vec4 local,
                     glm::vec4 uv) {
  // The quad lies in its plane (z 0), so only the matrix's x and y columns and its origin
  // count; summed in the order the full product sums them, the corners come out the same.
  const glm::mat4& m = context.toWorld;
  const glm::vec2 ax(m[0]);
  const glm::vec2 ay(m[1]);
  const glm::vec2 origin(m[3]);
  auto world = [&](float x, float y) { return (ax * x + ay * y) + origin; };
  AddWorldQuad(context, image,
               {world(local.x, local.y), world(local.z, local.y), world(local.z, local.w), world(local.x, local.w)}, uv,
               context.color);
}

void Widget::AddWorldQuad(FillContext& context, const std::shared_ptr<const engine::Image>& image,
                          const std::array<glm::vec2, 4>& corners, glm::vec4 uv, const engine::Color& color) {
  engine::DrawQuad quad;
  quad.image = image;
  for (std::size_t i = 0; i < 4; i++) quad.corners[i] = corners[i];
  if (context.clipped) {
    // Tests the quad's bounding box: one wholly outside the clip is dropped, one that touches it
    // is kept. A partly covered quad is not cut here but carries the clip with it.
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    if (hi.x < context.clip.min.x || lo.x > context.clip.max.x || hi.y < context.clip.min.y ||
        lo.y > context.clip.max.y) {
      return;
    }
    quad.clipped = true;
    quad.clip = context.clip;
    quad.clipSoftness = context.softness;
  }
  // The first two corners take uv.w and the last two uv.y, so callers must pass corners in this
  // order or the image is turned.
  quad.uv[0] = {uv.x, uv.w};
  quad.uv[1] = {uv.z, uv.w};
  quad.uv[2] = {uv.z, uv.y};
  quad.uv[3] = {uv.x, uv.y};
  quad.color = color;
  quad.shading = context.shading;
  context.list->Add(std::move(quad));
}

}  // namespace ui
