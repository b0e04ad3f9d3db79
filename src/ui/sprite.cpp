/*
 * Draws an atlas sprite as one quad or as up to nine. The setters only record the atlas and name;
 * GetSpriteData resolves them on demand and keeps the result for later frames. Fill then combines
 * that data with the atlas's texture and the widget's drawn rectangle, and adds nothing to the
 * list if any of them is missing.
 */
#include "ui/sprite.h"

#include <algorithm>
#include <utility>

namespace ui {

void Sprite::SetAtlas(std::shared_ptr<Atlas> atlas) {
  atlas_ = std::move(atlas);
  // Resetting the version is meant to make the next GetSpriteData look the name up again.
  cachedVersion_ = 0;
  if (atlas_) atlas_->CheckDynamicLoading();
}

void Sprite::SetSpriteName(std::string name) {
  if (name == spriteName_) return;
  spriteName_ = std::move(name);
  cachedVersion_ = 0;
}

void Sprite::OnCreate() {
  if (atlas_) atlas_->CheckDynamicLoading();
}

const SpriteData* Sprite::GetSpriteData() const {
  if (!atlas_ || spriteName_.empty()) return nullptr;
  // The kept pointer is used only while both atlas and version match, since a changed atlas may
  // hold other sprite data. A failed lookup is kept as null too, so a missing name isn't searched
  // for again each frame.
  if (cachedVersion_ != atlas_->Version() || cachedAtlas_ != atlas_.get()) {
    cached_ = atlas_->GetSprite(spriteName_);
    cachedAtlas_ = atlas_.get();
    cachedVersion_ = atlas_->Version();
  }
  return cached_;
}

glm::vec2 Sprite::NaturalSize() const {
  const SpriteData* data = GetSpriteData();
  return data ? glm::vec2(static_cast<float>(data->width), static_cast<float>(data->height)) : glm::vec2(0.0f);
}

void Sprite::Fill(FillContext& context) const {
  if (!atlas_ || spriteName_.empty()) return;
  const SpriteData* data = GetSpriteData();
  if (data == nullptr) {
    atlas_->WarnMissing(spriteName_);
    return;
  }
  const std::optional<SpriteDraw> draw = SpriteToDraw(*atlas_, *data);
  if (!draw) return;
  const std::shared_ptr<const engine::Image>& image = draw->image;
  const float texW = static_cast<float>(image->width);
  const float texH = static_cast<float>(image->height);
  const float u0 = draw->uv.x;
  const float vTop = draw->uv.y;
  const float u1 = draw->uv.z;
  const float vBottom = draw->uv.w;

  const std::optional<glm::vec4> rect = DrawnRect();
  if (!rect) return;
  const glm::vec4 region = DrawRegion();
  const float x0 = rect->x;
  const float y0 = rect->y;
  const float x1 = rect->z;
  const float y1 = rect->w;

  // A sliced sprite without a border has nothing to protect and takes this path too. The region's
  // y runs up from the bottom while v grows downwards: with region.w at 0.5, vt lies halfway
  // between vBottom and vTop.
  if (type_ == SpriteType::Simple || !data->HasBorder()) {
    const float ua = u0 + (u1 - u0) * region.x;
    const float ub = u0 + (u1 - u0) * region.z;
    const float vb = vBottom + (vTop - vBottom) * region.y;
    const float vt = vBottom + (vTop - vBottom) * region.w;
    AddQuad(context, image, {x0, y0, x1, y1}, {ua, vt, ub, vb});
    return;
  }

  // Nine parts; borders shrink together when the rectangle is smaller than both of them.
  float left = static_cast<float>(data->borderLeft);
  float right = static_cast<float>(data->borderRight);
  float bottom = static_cast<float>(data->borderBottom);
  float top = static_cast<float>(data->borderTop);
  const float rw = x1 - x0;
  const float rh = y1 - y0;
  // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and leave no
  // middle column.
  if (left + right > rw && left + right > 0.0f) {
    const float k = rw / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rh && bottom + top > 0.0f) {
    const float k = rh / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {x0, x0 + left, x1 - right, x1};
  // Texture cuts use the full border sizes, not the shrunk ones, so a narrow border still shows
  // its whole artwork, squeezed.
  const float us[4] = {u0, u0 + static_cast<float>(data->borderLeft) / texW,
                       u1 - static_cast<float>(data->borderRight) / texW, u1};
  const float ys[4] = {y0, y0 + bottom, y1 - top, y1};
  const float vs[4] = {vBottom, vBottom - static_cast<float>(data->borderBottom) / texH,
                       vTop + static_cast<float>(data->borderTop) / texH, vTop};
  for (int row = 0; row < 3; row++) {
    for (int col = 0; col < 3; col++) {
      const auto r = static_cast<std::size_t>(row);
      const auto q = static_cast<std::size_t>(col);
      if (xs[q + 1] - xs[q] <= 0.0f || ys[r + 1] - ys[r] <= 0.0f) continue;
      // Row 0 is the bottom one, so the quad's top v comes from the next entry, r + 1.
      AddQuad(context, image, {xs[q], ys[r], xs[q + 1], ys[r + 1]}, {us[q], vs[r + 1], us[q + 1], vs[r]});
    }
  }
}

}  // namespace ui
