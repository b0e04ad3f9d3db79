/*
 * Runs the staggered tweens that fly the cells of a grid or table to their laid-out places, and
 * the tween that resizes a grid's cells. Starters set off one delay apart from an offset added to
 * their place, while cells outside the stagger jump to the end position at once and ignored ones
 * stay put. The stagger tests play through a UITweenerAnimation on a shared column of ten cells,
 * so the run time it returns is checked too. With n starters a run lasts n * f_perDelay +
 * f_perDuration.
 */
#include "ui_animation/tween_grid.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/grid.h"
#include "ui/panel.h"
#include "ui/sprite.h"
#include "ui/table.h"
#include "ui_animation/tween_grid_dimension.h"
#include "ui_animation/tween_table.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

constexpr float kCell = 100.0f;
constexpr float kStartDrop = -500.0f;

// A column of ten cells in a panel that clips to the first four: cell k's slot is at y = -100 k.
struct Column {
  // Has to stay the first member: members are built in declaration order, and the objects below
  // are created while this world exists. It is also destroyed last.
  World world;
  engine::SceneObject* panelObject = engine::CreateObject("panel");
  ui::Panel* panel = panelObject->AddComponent<ui::Panel>();
  engine::SceneObject* gridObject = engine::CreateObject("grid", &panelObject->GetTransform());
  ui::Grid* grid = gridObject->AddComponent<ui::Grid>();
  TweenGrid* tween = gridObject->AddComponent<TweenGrid>();
  UITweenerAnimation* animation = panelObject->AddComponent<UITweenerAnimation>();
  std::vector<engine::Transform*> cells;
  std::vector<int> started;

  explicit Column(bool clip = true) {
    panel->SetClipping(clip ? ui::Clipping::SoftClip : ui::Clipping::None);
    // Centre y -150 and height 350 cover y -325 to 25. The slots at 0, -100, -200 and -300 fall
    // inside, and the next one at -400 does not.
    panel->SetBaseClipRegion({0.0f, -150.0f, 100.0f, 350.0f});
    grid->SetCellSize(kCell, kCell);
    grid->SetMaxPerLine(1);
    for (int i = 0; i < 10; i++) {
      cells.push_back(&engine::CreateObject("cell " + std::to_string(i), &gridObject->GetTransform())->GetTransform());
    }
    tween->from = {0.0f, kStartDrop, 0.0f};
    tween->from_scale = {0.5f, 0.5f, 1.0f};
    tween->f_perDelay = 0.1f;
    tween->f_perDuration = 0.3f;
    // Kept off until the collection plays it, so the frame stepped at the end of this constructor
    // does not already run the stagger.
    tween->SetEnabled(false);
    tween->OnItemStarted = [this](int i) { started.push_back(i); };
    animation->d_AddTweenByComponent(animation->d_New("open", 1), tween);
    animation->init();
    world.Step();
  }
  float Y(int i) const { return cells[static_cast<std::size_t>(i)]->LocalPosition().y; }
  float Slot(int i) const { return -kCell * static_cast<float>(i); }
  float Play(bool forward = true) { return animation->Play("open", forward, true); }
};

// One row of the stagger test. The starters need at least two entries, since the test reads the
// second one, and their order is part of what is checked.
struct StaggerCase {
  const char* name;
  bool clip;
  bool reverse;
  int include;  // -1: no compulsory range
  int exclude;  // -1: no ignored range
  float duration;
  std::vector<int> starters;  // in the order they start
};

class GridStagger : public ::testing::TestWithParam<StaggerCase> {};

TEST_P(GridStagger, VisibleCellsStartOneAfterAnotherAndTheRestJumpToTheirSlots) {
  const StaggerCase& c = GetParam();
  Column column(c.clip);
  column.tween->b_reverse = c.reverse;
  if (c.include >= 0) column.tween->SetInclude(true, c.include, c.include);
  if (c.exclude >= 0) {
    column.tween->SetExclude(true, c.exclude, c.exclude);
    // Moved off its slot at y -100, so a cell that is left alone can be told from one that was put
    // in its place.
    column.cells[static_cast<std::size_t>(c.exclude)]->SetLocalPosition({7.0f, 7.0f, 0.0f});
  }
  EXPECT_NEAR(column.Play(), c.duration, 1e-5f) << "a collection waits for the whole stagger";
  EXPECT_NEAR(column.tween->Duration(), c.duration, 1e-5f);

  column.world.Step();
  for (int i = 0; i < 10; i++) {
    const bool starter = std::find(c.starters.begin(), c.starters.end(), i) != c.starters.end();
    if (i == c.exclude) {
      EXPECT_FLOAT_EQ(column.Y(i), 7.0f) << "an ignored cell is never moved";
    } else if (!starter) {
      EXPECT_FLOAT_EQ(column.Y(i), column.Slot(i)) << "cell " << i << " is outside the stagger";
      EXPECT_FLOAT_EQ(column.cells[static_cast<std::size_t>(i)]->LocalScale().x, 1.0f);
    } else if (i != c.starters.front()) {
      EXPECT_FLOAT_EQ(column.Y(i), column.Slot(i) + kStartDrop) << "cell " << i << " waits its turn";
    }
  }
  // 0.15 s into the run the second starter is a sixth of its way: it started at 0.1 s.
  column.world.RunFor(0.15 - 1.0 / 60.0);
  // At 0.15 s the second starter has flown 0.05 s of its 0.3 s and is still 500 * 5 / 6 = 416.7
  // below its slot. One frame moves it about 28, so the tolerance of 10 also catches a start that
  // is a frame off. In a row of four, the last starter sets off at 0.3 s and has not moved.
  const int second = c.starters[1];
  EXPECT_NEAR(column.Y(second), column.Slot(second) + kStartDrop * (1.0f - 1.0f / 6.0f), 10.0f);
  EXPECT_FLOAT_EQ(column.Y(c.starters.back()), column.Slot(c.starters.back()) + kStartDrop);

  column.world.RunFor(c.duration);
  EXPECT_FALSE(column.tween->Enabled());
  EXPECT_EQ(column.started, c.starters) << "each starter once, in turn";
  for (int i = 0; i < 10; i++) {
    if (i != c.exclude) {
      EXPECT_FLOAT_EQ(column.Y(i), column.Slot(i));
    }
  }
  EXPECT_FLOAT_EQ(column.cells[static_cast<std::size_t>(c.starters.front())]->LocalScale().x, 1.0f);
}

// Four starters take 4 * 0.1 + 0.3 = 0.7 s and ten take 1.3 s. In the third row cell 8 joins
// although it is clipped and cell 1 drops out, which leaves four starters and the same 0.7 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridStagger,
    ::testing::Values(StaggerCase{"FourOfTenVisible", true, false, -1, -1, 0.7f, {0, 1, 2, 3}},
                      StaggerCase{"Reversed", true, true, -1, -1, 0.7f, {3, 2, 1, 0}},
                      StaggerCase{"CompulsoryAndIgnored", true, false, 8, 1, 0.7f, {0, 2, 3, 8}},
                      StaggerCase{"NoClipping", false, false, -1, -1, 1.3f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}),
    [](const ::testing::TestParamInfo<StaggerCase>& p) { return std::string(p.param.name); });

TEST(TweenGrid, ABackwardRunFliesTheCellsOutAndANewRunStartsEachOnceAgain) {
  Column column;
  column.tween->b_disableAtZero = true;
  // Hidden cells keep their places.
  column.grid->SetHideInactive(false);
  column.Play();
  column.world.RunFor(0.8);
  ASSERT_EQ(column.started.size(), 4u);
  for (int i = 0; i < 4; i++) EXPECT_TRUE(column.cells[static_cast<std::size_t>(i)]->Object().ActiveSelf());

  EXPECT_NEAR(column.Play(false), 0.7f, 1e-5f);
  column.world.RunFor(0.8);
  // The backward run reports its four starters again, on top of the four from the forward run.
  EXPECT_EQ(column.started.size(), 8u);
  // Played backward, the cells outside the stagger jump to their start too.
  for (int i = 0; i < 10; i++) {
    EXPECT_FLOAT_EQ(column.Y(i), column.Slot(i) + kStartDrop);
    EXPECT_FALSE(column.cells[static_cast<std::size_t>(i)]->Object().ActiveSelf()) << "hidden at its start";
  }
  column.Play();
  // One frame is shorter than the 0.1 s delay, so cell 0 has left its start while cell 1 still
  // waits there, hidden.
  column.world.Step();
  EXPECT_TRUE(column.cells[0]->Object().ActiveSelf()) << "moving again";
  EXPECT_FALSE(column.cells[1]->Object().ActiveSelf()) << "not yet started";
}

TEST(TweenGridDimension, GrowsTheCellsAndLaysTheGridOutAgainOnEverySample) {
  Column column;
  auto* grow = column.gridObject->AddComponent<TweenGridDimension>();
  grow->from = {100.0f, 100.0f};
  grow->to = {100.0f, 200.0f};
  grow->b_reposition = true;
  grow->SetDuration(0.4f);
  // The column's own stagger stays disabled, so the positions come from the grid alone. Halfway
  // through the 0.4 s the height is 150 and cell 3 sits at -3 * 150 = -450; its tolerance is three
  // times that of the height because an error in the height counts three times.
  column.world.RunFor(0.2);
  EXPECT_NEAR(column.grid->CellHeight(), 150.0f, 5.0f);
  EXPECT_NEAR(column.Y(3), -450.0f, 15.0f);
  column.world.RunFor(0.25);
  EXPECT_FLOAT_EQ(column.grid->CellHeight(), 200.0f);
  EXPECT_FLOAT_EQ(column.Y(3), -600.0f);
}

TEST(TweenTable, CellsOfATableFlyToTheirLaidOutPlacesInTurn) {
  World world;
  engine::SceneObject* root = engine::CreateObject("panel");
  root->AddComponent<ui::Panel>();
  engine::SceneObject* tableObject = engine::CreateObject("table", &root->GetTransform());
  auto* table = tableObject->AddComponent<ui::Table>();
  std::vector<engine::Transform*> cells;
  for (int i = 0; i < 3; i++) {
    engine::SceneObject* cell = engine::CreateObject("cell", &tableObject->GetTransform());
    cell->AddComponent<ui::Sprite>()->SetSize(100.0f + 50.0f * static_cast<float>(i), 80.0f);
    cells.push_back(&cell->GetTransform());
  }
  auto* tween = tableObject->AddComponent<TweenTable>();
  tween->from = {0.0f, -300.0f, 0.0f};
  tween->f_perDelay = 0.1f;
  tween->f_perDuration = 0.2f;
  tween->SetEnabled(false);
  std::vector<int> started;
  tween->OnItemStarted = [&started](int i) { started.push_back(i); };
  world.Step();
  table->Reposition();
  std::vector<glm::vec3> places;
  for (engine::Transform* c : cells) places.push_back(c->LocalPosition());
  // Widths of 100 and 150 side by side put the centres 50 + 75 = 125 apart.
  EXPECT_FLOAT_EQ(places[1].x - places[0].x, 125.0f) << "the table sizes cells by their widgets";

  EXPECT_NEAR(tween->TotalDuration(), 0.5f, 1e-5f);
  tween->ResetToBeginning();
  tween->PlayForward();
  // At 0.05 s the first cell is a quarter of the way through its 0.2 s. The third sets off at 0.2
  // s and still waits at its start.
  world.RunFor(0.05);
  EXPECT_GT(cells[0]->LocalPosition().y, places[0].y - 300.0f);
  EXPECT_FLOAT_EQ(cells[2]->LocalPosition().y, places[2].y - 300.0f);
  world.RunFor(0.5);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
  for (std::size_t i = 0; i < cells.size(); i++) EXPECT_EQ(cells[i]->LocalPosition(), places[i]);
}

}  // namespace
