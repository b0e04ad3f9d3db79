#include "engine/sdl/raster_bands.h"

#include "engine/cores.h"

#include <algorithm>

namespace engine::sdl {
namespace {

// Bands of fewer rows cost more in handing over than they save.
constexpr int kMinRows = 96;

}  // namespace

RasterBands::RasterBands(int maxBands) : maxBands_(std::clamp(std::min(maxBands, UsableCores()), 1, 4)) {}

RasterBands::~RasterBands() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int RasterBands::BandsFor(int height) const { return std::clamp(height / kMinRows, 1, maxBands_); }

void RasterBands::Draw(std::span<const RasterItem> items, const RasterTarget& target) {
  const int bands = BandsFor(target.height);
  const int rows = (target.height + bands - 1) / bands;
  if (bands == 1) {
    RasterItems(items, target, 0, target.height);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // Threads are started once, the first time a frame has bands for them.
    while (static_cast<int>(workers_.size()) < bands - 1) {
      const int band = static_cast<int>(workers_.size()) + 1;
      workers_.emplace_back([this, band] { Work(band); });
    }
    items_ = items;
    target_ = target;
    bands_ = bands;
    rows_ = rows;
    busy_ = static_cast<int>(workers_.size());
    frame_++;
  }
  wake_.notify_all();
  RasterItems(items, target, 0, rows);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  items_ = {};
}

void RasterBands::Work(int band) {
  std::unique_lock lock(mutex_);
  // Started by a frame's Draw, which counts it among that frame's bands.
  std::uint64_t seen = frame_ - 1;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || frame_ != seen; });
    if (stop_) return;
    seen = frame_;
    const std::span<const RasterItem> items = items_;
    const RasterTarget target = target_;
    const int rows = rows_;
    const bool mine = band < bands_;
    lock.unlock();
    if (mine) RasterItems(items, target, band * rows, (band + 1) * rows);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace engine::sdl
