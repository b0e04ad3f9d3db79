#pragma once

#include "engine/draw_list.h"
#include "engine/event.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace ui {

class Widget;

/// The toolkit's frame work for one engine run. On first use in a run it hooks a kept "[UI]"
/// object into the engine: at frame begin it notices screen resizes, before rendering it puts
/// every visible widget into engine::DrawList::Frame(). The UI's commands go first, under what
/// other systems add (debug buttons, overlays); when nobody cleared the list since the last
/// frame, the UI's commands of that frame are replaced rather than piled up. State kept for a
/// run (registries, the localization table, materials) starts over with a new engine.
/// Main thread only.
class System {
 public:
  /// Hooks the toolkit into the running engine if it is not yet; the toolkit calls it itself.
  static void EnsureRun();

  /// Widgets join while enabled on an active object (Widget does this itself).
  static void Register(Widget& widget);
  static void Unregister(Widget& widget);
  /// The enabled widgets, in no particular order.
  static const std::vector<Widget*>& Widgets();

  /// Appends the draw commands of every visible widget to `list`: panels by depth, widgets by
  /// depth within their panel, ties by creation order. Widgets without any panel get one on
  /// their root object first.
  static void Build(engine::DrawList& list);
  /// The top-most enabled hit-target widget under `worldPoint` (inside its panels' clipping), in
  /// the draw order; none when there is none. A widget whose final alpha (its own times its
  /// panels' and parents') is 0 takes no hit.
  static Widget* HitTest(glm::vec2 worldPoint);

  /// Nonzero while a draw or hit-test pass runs (elements cache their alphas for it).
  static std::uint64_t PassStamp();

  /// Counts the changes of what widgets and panels show or how they take hits (alpha, size,
  /// depth, clipping, hit targets, the widgets enabled); with the engine's counts of transform
  /// and component changes it tells a cached hit test that nothing changed. Elements call
  /// MarkChanged from their setters.
  static std::uint64_t Changes();
  static void MarkChanged();
  /// A change that can also reorder the drawing (depths, render queues, the widgets enabled).
  static void MarkOrderChanged();

  /// Raised at the beginning of a frame whose canvas size differs from the last frame's.
  static engine::Event<>& OnScreenResize();

 private:
  static void FillFrame();
  static void CheckScreen();
};

}  // namespace ui
