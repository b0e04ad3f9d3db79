#pragma once

#include "engine/component.h"
#include "engine/render_texture.h"

#include <memory>

namespace engine {

/// A camera on a scene object. Without a target it shows the whole screen; with a target
/// texture what it sees (the frame behind the quads that sample the texture) goes there, at the
/// texture's size.
class Camera : public Component {
 public:
  /// The size of what it draws on: its target's, else the screen's.
  int PixelWidth() const;
  int PixelHeight() const;
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

 private:
  std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
