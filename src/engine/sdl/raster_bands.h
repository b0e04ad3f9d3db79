#pragma once

#include "engine/sdl/software_raster.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace engine::sdl {

/// Rows [first, end) of a target; empty when first >= end.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool Empty() const { return first >= end; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

/// Rows [first, end) and columns [left, right) of a target: where a frame changed.
struct ChangedArea {
  int first = 0;
  int end = 0;
  int right = 0;
  int left = 0;
  bool Empty() const { return first >= end || right <= left; }
  friend bool operator==(const ChangedArea&, const ChangedArea&) = default;
};

/// Where, in a target of `width` x `height`, `after` may draw other pixels than `before` did:
/// every item of one that the other lacks at the same place lies inside it. Items are matched
/// from both ends, so one inserted or removed marks only its own rows.
ChangedArea ChangedAreaOf(std::span<const RasterItem> before, std::span<const RasterItem> after, int width, int height);

/// RasterItems over a whole target in horizontal bands, drawn at once on up to four cores. The
/// band threads start with the first frame that needs them and live until destruction; each
/// frame only wakes them. One caller at a time.
class RasterBands {
 public:
  /// At most `maxBands` bands a frame (clamped to 1..4), never more than the usable cores.
  explicit RasterBands(int maxBands = 4);
  RasterBands(const RasterBands&) = delete;
  RasterBands& operator=(const RasterBands&) = delete;
  ~RasterBands();

  /// Draws `items` into `rows` of `target` (all of it by default), returning once every band is done.
  void Draw(std::span<const RasterItem> items, const RasterTarget& target, RowSpan rows = {0, 1 << 30});
  /// Band threads started so far (the caller draws the first band itself).
  int Threads() const { return static_cast<int>(workers_.size()); }
  /// The bands that `height` rows are cut into.
  int BandsFor(int height) const;

 private:
  void Work(int band);

  int maxBands_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // This frame's work, read by the workers under the lock's hand-over.
  std::span<const RasterItem> items_;
  RasterTarget target_;
  int bands_ = 1;
  RowSpan span_;
  int rows_ = 0;
  std::uint64_t frame_ = 0;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine::sdl
