/*
 * Records where a moving object has been and draws those points as a tapering, coloured strip of
 * quads. AfterUpdate drops expired points and may append the object's position to points_; Fill
 * then builds the strip from points_ and now_ without changing either. Gradient turns age into
 * colour and needs the sorted keys that SetKeys leaves behind.
 */
#include "ui/trail_renderer.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {

// Keys in time order, keys of the same time as given; sampling then needs no sort.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Finds the first key at or after t and blends from the key before it: values 0 at time 0 and 10
// at time 1 give 2.5 at t 0.25. Keys sharing a time make a hard step, so their given order
// matters.
template <typename Key, typename Value>
Value Sample(const std::vector<Key>& sorted, float t, Value fallback, Value (*value)(const Key&)) {
  if (sorted.empty()) return fallback;
  if (t <= sorted.front().time) return value(sorted.front());
  for (std::size_t i = 1; i < sorted.size(); i++) {
    if (t <= sorted[i].time) {
      const float span = sorted[i].time - sorted[i - 1].time;
      const float f = span > 0.0f ? (t - sorted[i - 1].time) / span : 1.0f;
      return value(sorted[i - 1]) + (value(sorted[i]) - value(sorted[i - 1])) * f;
    }
  }
  return value(sorted.back());
}

glm::vec3 Rgb(const Gradient::ColorKey& key) { return {key.color.r, key.color.g, key.color.b}; }
float Alpha(const Gradient::AlphaKey& key) { return key.alpha; }

}  // namespace

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  colorKeys_ = std::move(colors);
  alphaKeys_ = std::move(alphas);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

engine::Color Gradient::Evaluate(float t) const {
  const glm::vec3 rgb = Sample(colorKeys_, t, glm::vec3(1.0f), &Rgb);
  return {rgb.r, rgb.g, rgb.b, Sample(alphaKeys_, t, 1.0f, &Alpha)};
}

void TrailRenderer::OnEnable() {
  // The base call registers the widget with System.
  Widget::OnEnable();
  points_.clear();
  // With last_ empty, the next AfterUpdate records a point whatever the distance, so no streak
  // spans the time spent disabled.
  last_.reset();
}

void TrailRenderer::AfterUpdate() {
  // Fill measures ages from this same instant.
  now_ = engine::Time::Elapsed();
  while (!points_.empty() && now_ - points_.front().time > time) points_.pop_front();
  const glm::vec2 here(GetTransform().Position());
  // last_ outlives the points, so an object at rest records nothing new and points_ can run empty.
  // Steps of 3 and then 2 along a line, with a minimum of 4, record once, at 5.
  if (emitting && (!last_ || glm::length(here - *last_) >= minVertexDistance)) {
    points_.push_back({here, now_});
    last_ = here;
  }
  // Still for longer than its points live: a trail left behind has faded out.
  if (autodestruct && last_ && points_.empty()) engine::Destroy(&Object());
}

void TrailRenderer::Fill(FillContext& context) const {
  // A time of 0 must stop here, as the ages below divide by it.
  if (points_.empty() || time <= 0.0f) return;
  const std::optional<SpriteDraw> sprite = SpriteToDraw(atlas, spriteName);
  if (!sprite) return;
  const std::shared_ptr<const engine::Image>& image = sprite->image;
  const glm::vec4 uv = sprite->uv;
  // A copy, so this shading does not stay in the caller's context.
  FillContext shaded = context;
  shaded.shading = SlotShading();

  // From the tail to the object, so newer parts lie over older ones; while emitting, the strip
  // reaches where the object is now.
  std::vector<Point> strip(points_.begin(), points_.end());
  if (emitting) strip.push_back(Point{glm::vec2(GetTransform().Position()), now_});
  for (std::size_t i = 0; i + 1 < strip.size(); i++) {
    const Point& tail = strip[i];
    const Point& head = strip[i + 1];
    const glm::vec2 along = head.position - tail.position;
    const float length = glm::length(along);
    // Coinciding points have no direction, and side would divide by zero.
    if (length < 1e-4f) continue;
    const float ageHead = std::clamp(static_cast<float>((now_ - head.time) / time), 0.0f, 1.0f);
    const float ageTail = std::clamp(static_cast<float>((now_ - tail.time) / time), 0.0f, 1.0f);
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length;
    // Widths 40 to 0 at age 0.25 give 30, so 15 to either side.
    const glm::vec2 headHalf = side * (startWidth + (endWidth - startWidth) * ageHead) * 0.5f;
    const glm::vec2 tailHalf = side * (startWidth + (endWidth - startWidth) * ageTail) * 0.5f;
    // Each quad has one flat colour, taken midway between the ages of its ends.
    const engine::Color c = colorGradient.Evaluate((ageHead + ageTail) * 0.5f);
    const engine::Color color{c.r * context.color.r, c.g * context.color.g, c.b * context.color.b, c.a * context.alpha};
    if (color.a < 0.001f) continue;
    AddWorldQuad(
        shaded, image,
        {tail.position - tailHalf, head.position - headHalf, head.position + headHalf, tail.position + tailHalf}, uv,
        color);
  }
}

}  // namespace ui
