#pragma once

#include "engine/draw_list.h"
#include "ui/element.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

class Widget;

/// How a panel cuts what it draws. Texture masks cut by their rectangle (the draw list has no
/// masks), with the mask kept for those who ask.
enum class Clipping { None, SoftClip, TextureMask };

/// A group of widgets drawn together: every widget draws in the nearest panel on its object or
/// above it. Panels draw by depth (then creation order); a panel can clip its widgets to a
/// region of its own space, and nested clipping panels cut by all their regions. Widgets with
/// no panel above them get one on their root object when they first draw.
class Panel : public Element {
 public:
  Panel();

  int Depth() const { return depth_; }
  void SetDepth(int depth);

  Clipping GetClipping() const { return clipping_; }
  void SetClipping(Clipping clipping);
  /// The clip region in the panel's space: centre x, centre y, width, height.
  glm::vec4 BaseClipRegion() const { return baseClipRegion_; }
  /// Sizes below 0 count as 0.
  void SetBaseClipRegion(glm::vec4 region);
  /// Moves the clip region in the panel's space (scrolling moves the panel and undoes it here).
  glm::vec2 ClipOffset() const { return clipOffset_; }
  void SetClipOffset(glm::vec2 offset);
  /// Width of the soft edge inside the region, x and y, in the panel's units.
  glm::vec2 ClipSoftness() const { return clipSoftness_; }
  void SetClipSoftness(glm::vec2 softness);
  std::shared_ptr<const engine::Image> ClipTexture() const { return clipTexture_; }
  void SetClipTexture(std::shared_ptr<const engine::Image> texture) { clipTexture_ = std::move(texture); }

  /// The clip region moved by the clip offset. Without clipping: the visible canvas, in the
  /// panel's space.
  glm::vec4 FinalClipRegion() const;
  /// True when this panel itself clips.
  bool HasClipping() const { return clipping_ != Clipping::None; }
  /// True when this panel or one above it clips.
  bool HasCumulativeClipping() const;
  /// The nearest panel above this one, or none.
  Panel* ParentPanel() const;

  /// The corners of FinalClipRegion() in world units: bottom left, top left, top right, bottom right.
  std::array<glm::vec3, 4> WorldCorners() const;
  /// The world rectangle left by this panel's clipping and that of every panel above; none when
  /// nothing clips.
  std::optional<engine::Rect> WorldClipRect() const;
  /// The soft edge of the nearest clipping panel in world units (0 when none).
  float WorldSoftness() const;
  /// True when the world point lies inside every clip region (always without clipping).
  bool IsVisible(glm::vec3 worldPoint) const;
  /// True when the world rectangle spanned by `worldCorners` touches every clip region.
  bool IsVisible(const std::array<glm::vec3, 4>& worldCorners) const;
  bool IsVisible(const Widget& widget) const;

  std::uint64_t Order() const { return order_; }

 protected:
  bool IsPanel() const override { return true; }

 private:
  std::optional<engine::Rect> OwnWorldRect() const;

  int depth_ = 0;
  Clipping clipping_ = Clipping::None;
  glm::vec4 baseClipRegion_{0.0f, 0.0f, 300.0f, 200.0f};
  glm::vec2 clipOffset_{0.0f};
  glm::vec2 clipSoftness_{4.0f, 4.0f};
  std::shared_ptr<const engine::Image> clipTexture_;
  std::uint64_t order_;
};

}  // namespace ui
