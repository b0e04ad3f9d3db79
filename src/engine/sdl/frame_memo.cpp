/*
 * Decides whether a frame can be skipped: Keep stores the drawn list with its image versions and
 * the output's size, Same compares a new frame with them, and Forget makes the next comparison
 * fail.
 */
#include "engine/sdl/frame_memo.h"

namespace engine::sdl {

void FrameMemo::VersionsOf(const DrawList& list, std::vector<std::uint64_t>& out) {
  out.clear();
  for (const DrawList::Command& command : list.Order()) {
    if (command.kind != DrawList::Command::Kind::Quad) continue;
    const DrawQuad& quad = list.Quad(command.index);
    // A quad without an image still adds an entry, so the versions line up with the quads in
    // order.
    out.push_back(quad.image != nullptr ? quad.image->version : 0);
  }
}

bool FrameMemo::Same(const DrawList& list, int width, int height) const {
  if (!kept_ || width != width_ || height != height_ || !(list == list_)) return false;
  // An image changed in place keeps its identity but not its version.
  VersionsOf(list, scratch_);
  return scratch_ == versions_;
}

void FrameMemo::Keep(const DrawList& list, int width, int height) {
  list_ = list;
  VersionsOf(list, versions_);
  width_ = width;
  height_ = height;
  kept_ = true;
}

void FrameMemo::Forget() {
  kept_ = false;
  list_.Clear();
  versions_.clear();
}

}  // namespace engine::sdl
