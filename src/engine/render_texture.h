#pragma once

#include "engine/draw_list.h"

#include <memory>

namespace engine {

/// An image of a given size that a camera draws into instead of the screen. Its pixels are
/// refilled by the renderer on every frame something samples it, and its version grows then.
class RenderTexture {
 public:
  /// Sizes below 1 count as 1.
  RenderTexture(int width, int height);

  int Width() const { return image_->width; }
  int Height() const { return image_->height; }
  /// The pixels (RGBA8, rows top first), filled once something drew into it.
  const std::shared_ptr<Image>& GetImage() const { return image_; }

 private:
  std::shared_ptr<Image> image_;
};

}  // namespace engine
