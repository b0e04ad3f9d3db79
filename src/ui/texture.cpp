/*
 * Draws the uv rectangle's share of an image, cut to the widget's drawn region, taking the first
 * material's texture when no image is set.
 */
#include "ui/texture.h"

namespace ui {

glm::vec2 Texture::NaturalSize() const {
  if (!image_) return glm::vec2(0.0f);
  return {static_cast<float>(image_->width) * uvRect_.z, static_cast<float>(image_->height) * uvRect_.w};
}

void Texture::Fill(FillContext& context) const {
  const std::shared_ptr<const engine::Image>& image =
      image_ != nullptr || sharedMaterials.empty() || sharedMaterials.front() == nullptr
          ? image_
          : sharedMaterials.front()->MainTexture();
  if (!image || image->width <= 0 || image->height <= 0) return;
  const std::optional<glm::vec4> rect = DrawnRect();
  if (!rect) return;
  const glm::vec4 region = DrawRegion();
  const float u0 = uvRect_.x + uvRect_.z * region.x;
  const float u1 = uvRect_.x + uvRect_.z * region.z;
  const float vBottom = uvRect_.y + uvRect_.w;
  // v grows downwards, so with the full uv rectangle a region.y of 0.25 gives vb = 0.75.
  const float vb = vBottom - uvRect_.w * region.y;
  const float vt = vBottom - uvRect_.w * region.w;
  // System::Build reuses one context for many widgets, so the shading goes on a copy and can't
  // reach the next one.
  FillContext shaded = context;
  shaded.shading = SlotShading();
  AddQuad(shaded, image, *rect, {u0, vt, u1, vb});
}

}  // namespace ui
