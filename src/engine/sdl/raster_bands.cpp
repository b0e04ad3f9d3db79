/*
 * Finds which part of the screen differs between two item lists, and draws rows of a frame on
 * several threads. Draw cuts the rows into bands, keeps the first for the calling thread and
 * publishes the rest under mutex_ by raising frame_. Each worker copies the shared frame, draws
 * its own band unlocked and counts busy_ down; Draw returns once that reaches zero, so the items
 * only have to live for the call.
 */
#include "engine/sdl/raster_bands.h"

#include "engine/cores.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::sdl {
namespace {

// Bands of fewer rows cost more in handing over than they save.
constexpr int kMinRows = 96;

// Where an item can draw, a pixel wider each way than the pixel centres it covers.
ChangedArea AreaOf(const RasterItem& item, int width, int height) {
  float top = item.top;
  float bottom = item.top + item.height;
  float left = item.left;
  float right = item.left + item.width;
  if (item.polygon) {
    top = left = std::numeric_limits<float>::max();
    bottom = right = std::numeric_limits<float>::lowest();
    const int count = std::clamp(item.count, 0, static_cast<int>(item.vertices.size()));
    for (int i = 0; i < count; i++) {
      const RasterVertex& v = item.vertices[static_cast<std::size_t>(i)];
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
      left = std::min(left, v.x);
      right = std::max(right, v.x);
    }
  }
  // NaN fails these tests: such an item could be anywhere.
  if (!(top >= -1e6f && bottom <= 1e6f && left >= -1e6f && right <= 1e6f)) return {0, height, width, 0};
  // Top 10.5 and bottom 30.5 give first row 9 and end row 32, the end being exclusive. The fields
  // run first, end, right, left.
  return {std::clamp(static_cast<int>(std::floor(top)) - 1, 0, height),
          std::clamp(static_cast<int>(std::ceil(bottom)) + 1, 0, height),
          std::clamp(static_cast<int>(std::ceil(right)) + 1, 0, width),
          std::clamp(static_cast<int>(std::floor(left)) - 1, 0, width)};
}

void Include(ChangedArea& area, const ChangedArea& more) {
  if (more.Empty()) return;
  if (area.Empty()) {
    area = more;
  } else {
    area = {std::min(area.first, more.first), std::max(area.end, more.end), std::max(area.right, more.right),
            std::min(area.left, more.left)};
  }
}

}  // namespace

ChangedArea ChangedAreaOf(std::span<const RasterItem> before, std::span<const RasterItem> after, int width,
                          int height) {
  // Equal items at both ends are set aside, so one insertion does not shift everything after it: A
  // B C against A B X C leaves only X.
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) head++;
  std::size_t tail = 0;
  // Limited to what the head left over, so no item is matched twice.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    tail++;
  }
  const std::span<const RasterItem> was = before.subspan(head, before.size() - head - tail);
  const std::span<const RasterItem> now = after.subspan(head, after.size() - head - tail);
  ChangedArea changed;
  for (std::size_t i = 0; i < std::max(was.size(), now.size()); i++) {
    // Matched by place, an item unchanged there leaves its pixels as they were.
    if (was.size() == now.size() && was[i] == now[i]) continue;
    // Both the old and the new place count: the old one must be repainted, the new one painted.
    if (i < was.size()) Include(changed, AreaOf(was[i], width, height));
    if (i < now.size()) Include(changed, AreaOf(now[i], width, height));
  }
  return changed;
}

// Never more than 4 bands or the usable cores, and at least 1, which is the calling thread alone.
RasterBands::RasterBands(int maxBands) : maxBands_(std::clamp(std::min(maxBands, UsableCores()), 1, 4)) {}

RasterBands::~RasterBands() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so a worker about to wait cannot miss it.
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

// 191 rows make one band, 192 make two if maxBands_ allows.
int RasterBands::BandsFor(int height) const { return std::clamp(height / kMinRows, 1, maxBands_); }

void RasterBands::Draw(std::span<const RasterItem> items, const RasterTarget& target, RowSpan span) {
  span = {std::max(span.first, 0), std::min(span.end, target.height)};
  if (span.Empty()) return;
  const int bands = BandsFor(span.end - span.first);
  // Rounded up so that no row is left over: 1001 rows in 4 bands are 251, 251, 251 and 248.
  const int rows = (span.end - span.first + bands - 1) / bands;
  if (bands == 1) {
    RasterItems(items, target, span.first, span.end);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // Threads are started once, the first time a frame has bands for them.
    while (static_cast<int>(workers_.size()) < bands - 1) {
      // Band 0 belongs to the calling thread, so workers count from 1 and keep their number for
      // life.
      const int band = static_cast<int>(workers_.size()) + 1;
      workers_.emplace_back([this, band] { Work(band); });
    }
    items_ = items;
    target_ = target;
    bands_ = bands;
    span_ = span;
    rows_ = rows;
    // Counts all workers, even those without a band in this frame, since each of them wakes and
    // reports back.
    busy_ = static_cast<int>(workers_.size());
    frame_++;
  }
  wake_.notify_all();
  RasterItems(items, target, span.first, std::min(span.first + rows, span.end));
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
    const int first = span_.first + band * rows_;
    const int end = std::min(first + rows_, span_.end);
    // A smaller span can use fewer bands than there are threads; the spare ones only check in.
    const bool mine = band < bands_;
    lock.unlock();
    if (mine) RasterItems(items, target, first, end);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace engine::sdl
