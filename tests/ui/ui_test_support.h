#pragma once

#include "engine/draw_list.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/root.h"
#include "ui/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace uitest {

/// A scene object at a local position under `parent` (none: at the top).
inline engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr,
                                 glm::vec3 position = glm::vec3(0.0f)) {
  engine::SceneObject* o = engine::CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  o->GetTransform().SetLocalPosition(position);
  return o;
}

/// A one-pixel white image, so textures draw.
inline std::shared_ptr<const engine::Image> Pixel() {
  auto image = std::make_shared<engine::Image>();
  image->width = 1;
  image->height = 1;
  image->rgba = {255, 255, 255, 255};
  return image;
}

/// A drawing widget of the given size, depth and tint on a new object.
inline ui::Texture* Quad(const std::string& name, engine::SceneObject* parent, glm::vec3 position, glm::vec2 size,
                         int depth = 0, engine::Color color = {}) {
  ui::Texture* t = Make(name, parent, position)->AddComponent<ui::Texture>();
  t->SetImage(Pixel());
  t->SetSize(size.x, size.y);
  t->SetDepth(depth);
  t->SetColor(color);
  return t;
}

/// The screen pixel of a canvas point (the test screen maps them one to one, offset to the centre).
inline glm::vec2 Screen(glm::vec2 canvas) { return ui::Root::CanvasToScreen(canvas); }

/// Presses, moves and releases the primary pointer in canvas units; seen by the next frame.
inline void Down(engine::testing::World& world, glm::vec2 canvas) {
  world.GetEngine().InputEvents().PointerDown(Screen(canvas));
}
inline void Move(engine::testing::World& world, glm::vec2 canvas) {
  world.GetEngine().InputEvents().PointerMove(Screen(canvas));
}
inline void Up(engine::testing::World& world, glm::vec2 canvas) {
  world.GetEngine().InputEvents().PointerUp(Screen(canvas));
}

}  // namespace uitest
