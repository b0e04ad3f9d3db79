/*
 * Allocates a shared, zero-filled image at four bytes a pixel; a 0 by 5 request becomes 1 by 5, 20
 * bytes.
 */
#include "engine/render_texture.h"

#include <algorithm>
#include <cstddef>

namespace engine {

RenderTexture::RenderTexture(int width, int height) : image_(std::make_shared<Image>()) {
  image_->width = std::max(1, width);
  image_->height = std::max(1, height);
  image_->rgba.assign(static_cast<std::size_t>(image_->width) * static_cast<std::size_t>(image_->height) * 4, 0);
}

}  // namespace engine
