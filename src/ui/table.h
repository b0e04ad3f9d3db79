#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/transform.h"
#include "ui/event_delegate.h"
#include "ui/grid.h"

namespace ui {

enum class TableDirection { Down, Up };

/// Lays its direct children out in rows and columns sized by their widgets: each column as wide
/// as its widest child, each row as tall as its tallest, with `padding` around every cell.
/// `columns` 0 puts every child in one row. A child keeps its local z.
class Table : public engine::Component {
 public:
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns; }
  TableDirection Direction() const { return direction_; }
  void SetDirection(TableDirection direction) { direction_ = direction; }
  glm::vec2 Padding() const { return padding_; }
  void SetPadding(glm::vec2 padding) { padding_ = padding; }
  Sorting GetSorting() const { return sorting_; }
  void SetSorting(Sorting sorting) { sorting_ = sorting; }
  void SetCustomSort(Grid::Compare compare) { customSort_ = std::move(compare); }
  /// Inactive children take no cell and their widgets are not measured (true by default).
  bool HideInactive() const { return hideInactive_; }
  void SetHideInactive(bool hide) { hideInactive_ = hide; }

  std::vector<engine::Transform*> GetChildList() const;
  /// Lays the children out now, then runs the on-reposition callbacks.
  void Reposition();
  void RepositionNext() { repositionNow_ = true; }
  EventDelegateList& OnReposition() { return onReposition_; }

 protected:
  void OnStart() override { Reposition(); }
  void Update() override;

 private:
  int columns_ = 0;
  TableDirection direction_ = TableDirection::Down;
  glm::vec2 padding_{0.0f};
  Sorting sorting_ = Sorting::None;
  Grid::Compare customSort_;
  bool hideInactive_ = true;
  bool repositionNow_ = false;
  EventDelegateList onReposition_;
};

}  // namespace ui
