#pragma once

#include "engine/component.h"
#include "engine/transform.h"
#include "ui/event_delegate.h"

#include <functional>
#include <vector>

namespace ui {

/// The order of a layout's children: as in the hierarchy, by name, by local x, by local y from
/// the top, or by a comparison given in code.
enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };

/// What grids and tables share: which direct children take part and in what order, and when
/// they are laid out (when the layout starts, on Reposition, or in the next update after
/// RepositionNext). Each layout's Reposition places the children, then runs OnReposition.
class ChildLayout : public engine::Component {
 public:
  using Compare = std::function<bool(const engine::Transform*, const engine::Transform*)>;

  Sorting GetSorting() const { return sorting_; }
  void SetSorting(Sorting sorting) { sorting_ = sorting; }
  /// The comparison of Sorting::Custom (strict weak order).
  void SetCustomSort(Compare compare) { customSort_ = std::move(compare); }
  /// Inactive children take no place (true by default).
  bool HideInactive() const { return hideInactive_; }
  void SetHideInactive(bool hide) { hideInactive_ = hide; }

  /// The live direct children that take part, in the layout's order.
  std::vector<engine::Transform*> GetChildList() const;
  /// Lays the children out now, then runs the on-reposition callbacks.
  virtual void Reposition() = 0;
  /// Lays out in the next frame's update.
  void RepositionNext() { repositionNow_ = true; }
  EventDelegateList& OnReposition() { return onReposition_; }

 protected:
  void OnStart() override { Reposition(); }
  void Update() override;
  /// Layouts call this at the start of Reposition: a pending RepositionNext is then done.
  void ClearPending() { repositionNow_ = false; }

 private:
  Sorting sorting_ = Sorting::None;
  Compare customSort_;
  bool hideInactive_ = true;
  bool repositionNow_ = false;
  EventDelegateList onReposition_;
};

/// Sorts `list` by `sorting` (stable; Custom uses `compare` when given).
void SortChildren(std::vector<engine::Transform*>& list, Sorting sorting, const ChildLayout::Compare& compare);

}  // namespace ui
