#pragma once

#include "engine/draw_list.h"
#include "ui/element.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

/// Where a widget's transform sits on its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The pivot as a fraction of the rectangle: (0, 0) its bottom left, (1, 1) its top right.
glm::vec2 PivotOffset(Pivot pivot);

/// What a widget needs to emit its draw commands in one pass.
struct FillContext {
  engine::DrawList* list = nullptr;
  /// The widget's colour with its final alpha, blend colour and gamma folded in.
  engine::Color color;
  /// The final alpha alone (for widgets that colour parts themselves).
  float alpha = 1.0f;
  /// The clip rectangle of its panels in canvas units, when any of them clips.
  bool clipped = false;
  engine::Rect clip;
  float softness = 0.0f;
  /// The widget's local-to-world (canvas) matrix.
  glm::mat4 toWorld{1.0f};
  /// A material's per-pixel shading for the quads added (none: ordinary quads).
  std::shared_ptr<const engine::Shading> shading;
};

class DrawCall;

/// A rectangle of the UI with a colour, a depth and a size, placed by its transform at its
/// pivot. UI units are canvas units: the canvas is 1080 wide with its origin at the centre.
/// The base class draws nothing (a container whose alpha fades its children); sprites, labels,
/// textures and particle systems draw. A widget draws while it is enabled on an active object
/// and its final alpha is above 0.001, in its panel's order (panel depth, then widget depth,
/// then creation order), cut by its panels' clipping.
class Widget : public Element {
 public:
  Widget();

  /// Tint colour; its alpha is the widget's alpha.
  engine::Color Color() const { return {color_.r, color_.g, color_.b, alpha_}; }
  void SetColor(engine::Color color);
  /// A colour mixed over the image by its alpha (0: none).
  engine::Color BlendColor() const { return blend_; }
  void SetBlendColor(engine::Color blend) { blend_ = blend; }
  /// Gamma correction of the drawn colour; 1 leaves it, above 1 brightens. Values <= 0 count as 1.
  float Gamma() const { return gamma_; }
  void SetGamma(float gamma) { gamma_ = gamma; }

  /// Draw order within its panel; higher draws later (on top).
  int Depth() const { return depth_; }
  void SetDepth(int depth);

  /// The render queue of the UI's own material: every panel draws in it.
  static constexpr int kUiRenderQueue = 3000;
  /// Which queue its material draws in: a widget in a lower queue draws under the whole UI,
  /// one in a higher queue over it, whatever the panels' depths (an effect over the dialogs).
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue);

  float Width() const { return width_; }
  float Height() const { return height_; }
  /// Sizes below 0 count as 0.
  virtual void SetWidth(float width);
  virtual void SetHeight(float height);
  void SetSize(float width, float height) {
    SetWidth(width);
    SetHeight(height);
  }
  ui::Pivot GetPivot() const { return pivot_; }
  /// Moves the rectangle around the transform; the transform stays.
  virtual void SetPivot(ui::Pivot pivot);
  glm::vec2 PivotOffset() const { return ui::PivotOffset(pivot_); }

  /// The part of the rectangle drawn, as (x0, y0, x1, y1) fractions; (0, 0, 1, 1) by default.
  glm::vec4 DrawRegion() const { return drawRegion_; }
  void SetDrawRegion(glm::vec4 region);

  /// True: taps on it reach the pointer handlers on its object (it has a collider), while it is
  /// drawn: at a final alpha of 0 it takes no tap.
  bool HitTarget() const { return hitTarget_; }
  void SetHitTarget(bool hit);

  /// Corners of its rectangle in its own space: bottom left, top left, top right, bottom right.
  std::array<glm::vec3, 4> LocalCorners() const;
  /// The same corners in world (canvas) units.
  std::array<glm::vec3, 4> WorldCorners() const;
  /// True when `worldPoint` falls inside its rectangle (rotation and scale included).
  bool Contains(glm::vec2 worldPoint) const;

  /// The size of its image (sprite or texture) in UI units; zero without one.
  virtual glm::vec2 NaturalSize() const { return {0.0f, 0.0f}; }
  /// Sets its size to NaturalSize(), when that is not zero.
  void MakePixelPerfect();

  /// Emits its draw commands into `context.list`.
  virtual void Fill(FillContext& context) const;

  /// Creation order, the last tie-break of the draw order.
  std::uint64_t Order() const { return order_; }

  /// True: it draws in a draw call of its own, which it hears of before anything is drawn.
  virtual bool OwnsDrawCall() const { return false; }
  /// Its own draw call of this pass, before any widget fills (only when OwnsDrawCall()).
  virtual void WillRender(DrawCall& /*call*/) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

  /// The drawn part of its rectangle (DrawRegion of LocalCorners) as local (x0, y0, x1, y1);
  /// none when it is empty.
  std::optional<glm::vec4> DrawnRect() const;
  /// Adds a quad for the local rectangle `local` (x0, y0, x1, y1) with image coordinates `uv`
  /// (u0, v0, u1, v1; v grows downwards); nothing when it lies outside the clip.
  static void AddQuad(FillContext& context, const std::shared_ptr<const engine::Image>& image, glm::vec4 local,
                      glm::vec4 uv);
  /// Adds a quad by its world corners (counter-clockwise from the bottom left) in `color`, cut
  /// by the context's clip; the uv rectangle as for AddQuad.
  static void AddWorldQuad(FillContext& context, const std::shared_ptr<const engine::Image>& image,
                           const std::array<glm::vec2, 4>& corners, glm::vec4 uv, const engine::Color& color);

 private:
  struct Rgb {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
  };
  Rgb color_;
  engine::Color blend_{1.0f, 1.0f, 1.0f, 0.0f};
  float gamma_ = 1.0f;
  int depth_ = 0;
  int renderQueue_ = kUiRenderQueue;
  float width_ = 100.0f;
  float height_ = 100.0f;
  ui::Pivot pivot_ = ui::Pivot::Center;
  glm::vec4 drawRegion_{0.0f, 0.0f, 1.0f, 1.0f};
  bool hitTarget_ = false;
  std::uint64_t order_;
  friend class System;
  std::size_t registrySlot_ = kUnregistered;  // its place among the enabled widgets
  static constexpr std::size_t kUnregistered = static_cast<std::size_t>(-1);
};

/// The colour a widget draws with: `tint` mixed towards `blend` by its alpha, then gamma applied.
engine::Color ShadeColor(engine::Color tint, engine::Color blend, float gamma, float alpha);

}  // namespace ui
