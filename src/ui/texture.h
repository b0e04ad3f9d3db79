#pragma once

#include "engine/draw_list.h"
#include "ui/material.h"
#include "ui/widget.h"

#include <glm/vec4.hpp>

#include <memory>

namespace ui {

/// A widget that draws a whole image (or the part given by its uv rectangle) over its rectangle.
/// With materials it shades by the first, and draws its main texture when it has no image.
class Texture : public Widget, public MaterialSlots {
 public:
  const std::shared_ptr<const engine::Image>& Image() const { return image_; }
  void SetImage(std::shared_ptr<const engine::Image> image) { image_ = std::move(image); }
  /// The part of the image drawn: x, y of its top left and width, height, as fractions.
  glm::vec4 UvRect() const { return uvRect_; }
  void SetUvRect(glm::vec4 rect) { uvRect_ = rect; }

  /// The drawn part of the image in pixels (one pixel is one UI unit); zero without an image.
  glm::vec2 NaturalSize() const override;
  /// Without an image it draws nothing.
  void Fill(FillContext& context) const override;

 private:
  std::shared_ptr<const engine::Image> image_;
  glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace ui
