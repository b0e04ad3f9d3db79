#pragma once

#include "engine/component.h"
#include "ui/widget.h"

/// Puts the renderer on its object (its widget: a particle system, a trail, a sprite) in another
/// render queue once, when created, so an effect can draw over or under the whole UI.
class RenderQueue : public engine::Component {
 public:
  int renderQueue = ui::Widget::kUiRenderQueue;

 protected:
  void OnCreate() override;
};
