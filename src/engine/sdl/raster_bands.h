#pragma once

#include "engine/sdl/software_raster.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace engine::sdl {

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

  /// Draws `items` into `target`, returning once every band is done.
  void Draw(std::span<const RasterItem> items, const RasterTarget& target);
  /// Band threads started so far (the caller draws the first band itself).
  int Threads() const { return static_cast<int>(workers_.size()); }
  /// The bands a target of `height` rows is cut into.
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
  int rows_ = 0;
  std::uint64_t frame_ = 0;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine::sdl
