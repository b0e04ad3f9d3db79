#pragma once

#include "engine/draw_list.h"
#include "engine/event.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <map>
#include <memory>

namespace ui {

class Panel;
class Widget;

/// A run of widgets of one panel that a draw pass emits together, in one render queue. A new
/// call starts at every change of panel or of render queue, and for every widget that owns one
/// (OwnsDrawCall). Calls live for their pass: keep none beyond it.
///
/// When a call sets its clipping (at the start of the pass, or on UpdateClip) it records it in
/// shared fields and raises OnSetClipping, or, for a panel that clips by a texture,
/// OnSetTextureClipping; listeners compare the recorded call with their own.
class DrawCall {
 public:
  /// The clipping a call set last: the rectangle is centre x, centre y, half width, half height
  /// in its clip panel's space, the softness in the same units, the angle the panel is turned
  /// by about z in degrees.
  struct Clip {
    const DrawCall* drawCall = nullptr;
    int clipRangeId = 0;
    int clipArgsId = 0;
    glm::vec4 clipRange{0.0f};
    glm::vec2 softness{0.0f};
    float angle = 0.0f;
  };
  struct TextureClip {
    const DrawCall* drawCall = nullptr;
    int clipRangeId = 0;
    glm::vec4 clipRange{0.0f};
    std::shared_ptr<const engine::Image> texture;
  };
  static const Clip& LastClip();
  static const TextureClip& LastTextureClip();
  static engine::Event<>& OnSetClipping();
  static engine::Event<>& OnSetTextureClipping();

  DrawCall(Panel* panel, Widget* first, int renderQueue);

  /// The panel whose widgets it draws.
  Panel* GetPanel() const { return panel_; }
  /// The panel that cuts it: its own when that clips, else the nearest clipping one above;
  /// none when nothing clips.
  Panel* ClipPanel() const { return clipPanel_; }
  /// Its queue after the pass numbered the calls: the base queue plus its place among the
  /// calls of that queue.
  int FinalRenderQueue() const { return finalRenderQueue_; }
  /// Those of its first widget.
  engine::Color BlendColor() const;
  float Gamma() const;
  std::size_t WidgetCount() const { return count_; }
  /// Sets its clipping again from its clip panel as it is now (raising the event).
  void UpdateClip();

  /// Groups one pass's widgets, given in draw order, into calls; Finish numbers them, sets
  /// their clipping and tells the owning widgets, before anything is drawn.
  class Builder {
   public:
    /// Starts a pass: the calls of the last one are gone.
    Builder();
    void Add(Panel* panel, Widget* widget);
    void Finish();
    std::size_t Count() const;
  };

 private:
  Panel* panel_;
  Panel* clipPanel_;
  Widget* first_;
  int renderQueue_;
  int finalRenderQueue_;
  std::size_t count_ = 1;
};

}  // namespace ui
