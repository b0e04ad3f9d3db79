#pragma once

#include "engine/draw_list.h"

#include <cstdint>
#include <vector>

namespace engine::sdl {

/// What was drawn last: the draw list, the versions of its images and the output's size, so a
/// frame that would draw the same pixels again can be skipped.
class FrameMemo {
 public:
  /// Whether `list` on an output of `width` x `height` draws what was kept last.
  bool Same(const DrawList& list, int width, int height) const;
  /// Keeps `list` (holding its images) as the last frame drawn.
  void Keep(const DrawList& list, int width, int height);
  /// The next frame is drawn whatever it holds (the output's pixels were lost).
  void Forget();

 private:
  static void VersionsOf(const DrawList& list, std::vector<std::uint64_t>& out);

  bool kept_ = false;
  int width_ = 0;
  int height_ = 0;
  DrawList list_;
  std::vector<std::uint64_t> versions_;
  mutable std::vector<std::uint64_t> scratch_;
};

}  // namespace engine::sdl
