#pragma once

#include "ui/child_layout.h"

#include <glm/vec2.hpp>

namespace ui {

enum class TableDirection { Down, Up };

/// Lays its direct children out in rows and columns sized by their widgets: each column as wide
/// as its widest child, each row as tall as its tallest, with `padding` around every cell.
/// `columns` 0 puts every child in one row. A child keeps its local z; the widgets of inactive
/// children are measured only while inactive children take part.
class Table : public ChildLayout {
 public:
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns; }
  TableDirection Direction() const { return direction_; }
  void SetDirection(TableDirection direction) { direction_ = direction; }
  glm::vec2 Padding() const { return padding_; }
  void SetPadding(glm::vec2 padding) { padding_ = padding; }

  void Reposition() override;

 private:
  int columns_ = 0;
  TableDirection direction_ = TableDirection::Down;
  glm::vec2 padding_{0.0f};
};

}  // namespace ui
