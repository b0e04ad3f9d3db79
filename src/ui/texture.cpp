#include "ui/texture.h"

namespace ui {

glm::vec2 Texture::NaturalSize() const {
  if (!image_) return glm::vec2(0.0f);
  return {static_cast<float>(image_->width) * uvRect_.z, static_cast<float>(image_->height) * uvRect_.w};
}

void Texture::Fill(FillContext& context) const {
  if (!image_ || image_->width <= 0 || image_->height <= 0) return;
  const std::array<glm::vec3, 4> c = LocalCorners();
  const glm::vec4 region = DrawRegion();
  const float w = c[2].x - c[0].x;
  const float h = c[2].y - c[0].y;
  const float x0 = c[0].x + w * region.x;
  const float x1 = c[0].x + w * region.z;
  const float y0 = c[0].y + h * region.y;
  const float y1 = c[0].y + h * region.w;
  if (x1 <= x0 || y1 <= y0) return;
  const float u0 = uvRect_.x + uvRect_.z * region.x;
  const float u1 = uvRect_.x + uvRect_.z * region.z;
  const float vBottom = uvRect_.y + uvRect_.w;
  const float vb = vBottom - uvRect_.w * region.y;
  const float vt = vBottom - uvRect_.w * region.w;
  AddQuad(context, image_, {x0, y0, x1, y1}, {u0, vt, u1, vb});
}

}  // namespace ui
