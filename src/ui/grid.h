#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"
#include "ui/event_delegate.h"
#include "ui/widget.h"

namespace ui {

/// How a grid fills its cells: rows first, columns first, or each child snapped to the cell
/// grid where it already is.
enum class Arrangement { Horizontal, Vertical, CellSnap };
/// The order of a grid's or a table's children: as in the hierarchy, by name, by local x, by
/// local y from the top, or by a comparison given in code.
enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };

/// Lays its direct children out in cells of a fixed size, at most `maxPerLine` per line (0: one
/// line). It lays out when it starts and when asked (Reposition now, or RepositionNext for the
/// next frame); a child keeps its local z.
class Grid : public engine::Component {
 public:
  using Compare = std::function<bool(const engine::Transform*, const engine::Transform*)>;

  Arrangement GetArrangement() const { return arrangement_; }
  void SetArrangement(Arrangement arrangement) { arrangement_ = arrangement; }
  Sorting GetSorting() const { return sorting_; }
  void SetSorting(Sorting sorting) { sorting_ = sorting; }
  /// The comparison of Sorting::Custom (strict weak order).
  void SetCustomSort(Compare compare) { customSort_ = std::move(compare); }
  /// Where the grid's origin sits on the laid-out block (top left by default).
  ui::Pivot GetPivot() const { return pivot_; }
  void SetPivot(ui::Pivot pivot) { pivot_ = pivot; }
  int MaxPerLine() const { return maxPerLine_; }
  void SetMaxPerLine(int count) { maxPerLine_ = count; }
  float CellWidth() const { return cellWidth_; }
  float CellHeight() const { return cellHeight_; }
  void SetCellSize(float width, float height) {
    cellWidth_ = width;
    cellHeight_ = height;
  }
  /// Inactive children take no cell (true by default).
  bool HideInactive() const { return hideInactive_; }
  void SetHideInactive(bool hide) { hideInactive_ = hide; }

  /// The direct children that take cells, in the grid's order.
  std::vector<engine::Transform*> GetChildList() const;
  /// Lays the children out now, then runs the on-reposition callbacks.
  void Reposition();
  /// Lays out in the next frame's update.
  void RepositionNext() { repositionNow_ = true; }
  EventDelegateList& OnReposition() { return onReposition_; }

 protected:
  void OnStart() override { Reposition(); }
  void Update() override;

 private:
  Arrangement arrangement_ = Arrangement::Horizontal;
  Sorting sorting_ = Sorting::None;
  Compare customSort_;
  ui::Pivot pivot_ = ui::Pivot::TopLeft;
  int maxPerLine_ = 0;
  float cellWidth_ = 200.0f;
  float cellHeight_ = 200.0f;
  bool hideInactive_ = true;
  bool repositionNow_ = false;
  EventDelegateList onReposition_;
};

/// Sorts `list` by `sorting` (stable; Custom uses `compare` when given).
void SortChildren(std::vector<engine::Transform*>& list, Sorting sorting, const Grid::Compare& compare);

}  // namespace ui
