/*
 * Selects and orders the children a layout places, and runs a postponed layout from Update.
 * GetChildList filters the transform's children, then passes them to SortChildren.
 */
#include "ui/child_layout.h"

#include "engine/scene_object.h"

#include <algorithm>

namespace ui {

void SortChildren(std::vector<engine::Transform*>& list, Sorting sorting, const ChildLayout::Compare& compare) {
  using T = const engine::Transform*;
  switch (sorting) {
    case Sorting::None:
      return;
    case Sorting::Alphabetic:
      std::stable_sort(list.begin(), list.end(), [](T a, T b) { return a->Object().Name() < b->Object().Name(); });
      return;
    case Sorting::Horizontal:
      std::stable_sort(list.begin(), list.end(), [](T a, T b) { return a->LocalPosition().x < b->LocalPosition().x; });
      return;
    case Sorting::Vertical:
      // The greater y comes first: local y values 10, 30 and 20 are ordered 30, 20, 10.
      std::stable_sort(list.begin(), list.end(), [](T a, T b) { return a->LocalPosition().y > b->LocalPosition().y; });
      return;
    case Sorting::Custom:
      if (compare) std::stable_sort(list.begin(), list.end(), compare);
      return;
  }
}

std::vector<engine::Transform*> ChildLayout::GetChildList() const {
  std::vector<engine::Transform*> list;
  for (engine::Transform* child : GetTransform().Children()) {
    // Children that are no longer alive are dropped even when hideInactive_ is false.
    if (!child->Object().IsAlive()) continue;
    if (hideInactive_ && !child->Object().ActiveSelf()) continue;
    list.push_back(child);
  }
  SortChildren(list, sorting_, customSort_);
  return list;
}

void ChildLayout::Update() {
  // The flag is not cleared here, so a Reposition that skips ClearPending would run again on every
  // update.
  if (repositionNow_) Reposition();
}

}  // namespace ui
