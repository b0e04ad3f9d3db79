#pragma once

#include "ui/child_layout.h"
#include "ui/widget.h"

namespace ui {

/// How a grid fills its cells: rows first, columns first, or each child snapped to the cell
/// grid where it already is.
enum class Arrangement { Horizontal, Vertical, CellSnap };

/// Lays its direct children out in cells of a fixed size, at most `maxPerLine` per line (0: one
/// line); a child keeps its local z.
class Grid : public ChildLayout {
 public:
  Arrangement GetArrangement() const { return arrangement_; }
  void SetArrangement(Arrangement arrangement) { arrangement_ = arrangement; }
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

  void Reposition() override;

 private:
  Arrangement arrangement_ = Arrangement::Horizontal;
  ui::Pivot pivot_ = ui::Pivot::TopLeft;
  int maxPerLine_ = 0;
  float cellWidth_ = 200.0f;
  float cellHeight_ = 200.0f;
};

}  // namespace ui
