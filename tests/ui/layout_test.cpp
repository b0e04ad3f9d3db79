/*
 * Checks where a grid and a table place their children. The children are created first, the layout
 * component is added and configured, and Reposition moves them at once, after which their local
 * positions are compared in child order. Lines grow to the right and downwards by default, so y
 * goes negative, and the z of a child is left alone.
 */
#include "engine/testing/world.h"
#include "ui/grid.h"
#include "ui/table.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;
using uitest::Make;

// Drops z, so tests that care about depth read it from the child separately.
std::vector<glm::vec2> Positions(const engine::SceneObject& parent) {
  std::vector<glm::vec2> out;
  for (const engine::Transform* c : parent.GetTransform().Children()) out.emplace_back(c->LocalPosition());
  return out;
}

// Gives child i a depth of i, which lets a test see whether a layout overwrote z. The grid still
// has to be repositioned or stepped before the children move.
ui::Grid* MakeGrid(int children, int maxPerLine) {
  engine::SceneObject* o = Make("grid");
  for (int i = 0; i < children; i++) Make("c" + std::to_string(i), o, {0, 0, static_cast<float>(i)});
  ui::Grid* g = o->AddComponent<ui::Grid>();
  g->SetCellSize(100, 50);
  g->SetMaxPerLine(maxPerLine);
  return g;
}

TEST(Grid, FillsRowsOrColumnsOfCellsAndKeepsEachChildsDepth) {
  World world;
  ui::Grid* g = MakeGrid(5, 2);
  int repositioned = 0;
  g->OnReposition().Add([&] { repositioned++; });
  g->Reposition();
  // Child i goes to column i % 2 and row i / 2: child 4 is in column 0, row 2, so at (0, 2 x -50).
  EXPECT_EQ(Positions(g->Object()), (std::vector<glm::vec2>{{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}));
  EXPECT_EQ(g->GetTransform().Child(4)->LocalPosition().z, 4.0f);
  EXPECT_EQ(repositioned, 1);

  // Vertical swaps the roles, filling two cells down before moving right: child 4 is in column 2,
  // row 0, at (200, 0).
  g->SetArrangement(ui::Arrangement::Vertical);
  g->Reposition();
  EXPECT_EQ(Positions(g->Object()), (std::vector<glm::vec2>{{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}));

  g->SetMaxPerLine(0);  // one line
  g->SetArrangement(ui::Arrangement::Horizontal);
  g->Reposition();
  EXPECT_EQ(Positions(g->Object()).back(), glm::vec2(400, 0));
}

TEST(Grid, ThePivotMovesTheBlockAroundTheOrigin) {
  World world;
  ui::Grid* g = MakeGrid(5, 2);  // two columns, three rows: spans 100 x 100 between cell centres
  g->SetPivot(ui::Pivot::Center);
  g->Reposition();
  // Centring shifts the block by half its span, (-50, +50). The last child was at (0, -100) and so
  // lands on (-50, -50).
  EXPECT_EQ(Positions(g->Object()).front(), glm::vec2(-50, 50));
  EXPECT_EQ(Positions(g->Object()).back(), glm::vec2(-50, -50));
  g->SetPivot(ui::Pivot::BottomRight);
  g->Reposition();
  EXPECT_EQ(Positions(g->Object()).front(), glm::vec2(-100, 100));
}

TEST(Grid, HidesInactiveChildrenSortsAndSnapsToCells) {
  World world;
  ui::Grid* g = MakeGrid(0, 0);
  engine::SceneObject* o = &g->Object();
  Make("b", o);
  Make("hidden", o)->SetActive(false);
  Make("a", o);
  // Inactive children are skipped by default, so "hidden" takes no cell and "b" follows "a"
  // directly at x 100.
  g->SetSorting(ui::Sorting::Alphabetic);
  std::vector<std::string> names;
  for (const engine::Transform* t : g->GetChildList()) names.push_back(t->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  g->Reposition();
  EXPECT_EQ(o->GetTransform().Find("a")->LocalPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(o->GetTransform().Find("b")->LocalPosition(), glm::vec3(100, 0, 0));
  g->SetHideInactive(false);
  EXPECT_EQ(g->GetChildList().size(), 3u);

  // Cell snap rounds halves to the even cell.
  ui::Grid* snap = MakeGrid(0, 0);
  // With cells of 100 by 50, x 150 is 1.5 cells and 250 is 2.5, and both round to 2, giving 200.
  // On y, 75 is 1.5 cells and becomes 100, and -30 is -0.6 cells and becomes -50.
  Make("x", &snap->Object(), {150, 75, 0});
  Make("y", &snap->Object(), {250, -30, 0});
  snap->SetArrangement(ui::Arrangement::CellSnap);
  snap->Reposition();
  EXPECT_EQ(Positions(snap->Object()), (std::vector<glm::vec2>{{200, 100}, {200, -50}}));
}

TEST(Grid, RepositionNextWaitsForTheNextUpdateAndStartLaysOut) {
  World world;
  ui::Grid* g = MakeGrid(2, 0);
  world.Step();  // started: laid out
  EXPECT_EQ(Positions(g->Object()).back(), glm::vec2(100, 0));
  g->SetCellSize(30, 30);
  g->RepositionNext();
  EXPECT_EQ(Positions(g->Object()).back(), glm::vec2(100, 0));
  world.Step();
  EXPECT_EQ(Positions(g->Object()).back(), glm::vec2(30, 0));
}

TEST(Table, SizesColumnsAndRowsByTheirLargestWidgets) {
  World world;
  engine::SceneObject* o = Make("table");
  // Columns are 100 and 60 wide and rows 80 and 20 high, plus 5 of padding on both sides. The
  // third widget starts below a row of 90, so its centre is at y -(90 + 5 + 10) = -105.
  const glm::vec2 sizes[] = {{100, 50}, {60, 80}, {40, 20}};
  for (int i = 0; i < 3; i++) {
    ui::Texture* t = uitest::Quad("c" + std::to_string(i), o, {}, sizes[i]);
    t->GetTransform().SetLocalPosition({0, 0, 7});
  }
  ui::Table* table = o->AddComponent<ui::Table>();
  table->SetColumns(2);
  table->SetPadding({5, 5});
  table->Reposition();
  // Centred widgets: a cell's left edge is at x + padding, its top at y - padding.
  EXPECT_EQ(Positions(*o), (std::vector<glm::vec2>{{55, -30}, {145, -45}, {25, -105}}));
  EXPECT_EQ(o->GetTransform().Child(0)->LocalPosition().z, 7.0f);

  table->SetDirection(ui::TableDirection::Up);
  // Zero columns means a single row: the third widget's x is 110 + 70 + 5 + 20 = 205. Up makes y
  // positive.
  table->SetColumns(0);
  table->Reposition();
  EXPECT_EQ(Positions(*o), (std::vector<glm::vec2>{{55, 30}, {145, 45}, {205, 15}}));
}

}  // namespace
