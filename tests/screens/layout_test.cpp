/*
 * Runs small layout and utility behaviours in a simulated World and checks the depths, active
 * flags, transforms and requests they leave behind. Each test has its World before it creates
 * objects, sets the behaviours' fields, then steps frames so that the behaviours can act; the
 * EnableOffedObj test calls its methods directly and needs no frame. Where a behaviour must react
 * to a change, or must ignore one, the test makes the change between two steps and compares the
 * results.
 */
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "screens/auto_rotate.h"
#include "screens/auto_rotate2.h"
#include "screens/cap_screen.h"
#include "screens/disable_grid_item_if_non_overlap.h"
#include "screens/dont_destory_obj.h"
#include "screens/enable_offed_obj.h"
#include "screens/follow.h"
#include "screens/move_to_tag.h"
#include "screens/panel_offset.h"
#include "screens/rotate_by.h"
#include "screens/to_alpha_zero.h"
#include "ui/grid.h"
#include "ui/panel.h"
#include "ui/sprite.h"
#include "ui_animation/widget_depth_offset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

// The two offsets differ in kind. The widget's is taken once: 10 + 2 = 12, and it stays 12 after
// the reference moves to 20. The panel's is worked out again from its target: 5 + 3 = 8, then 7 +
// 3 = 10.
TEST(DepthOffsets, TheWidgetOffsetAppliesOnceAndThePanelOffsetFollows) {
  World world;
  engine::SceneObject* parent = engine::CreateObject("reference");
  auto* reference = parent->AddComponent<ui::Sprite>();
  reference->SetDepth(10);
  engine::SceneObject* child = engine::CreateObject("badge", &parent->GetTransform());
  auto* badge = child->AddComponent<ui::Sprite>();
  child->AddComponent<WidgetDepthOffset>()->depthOffset = 2;  // finds the reference upwards

  auto* target = engine::CreateObject("dialog")->AddComponent<ui::Panel>();
  target->SetDepth(5);
  engine::SceneObject* overlay = engine::CreateObject("overlay");
  auto* own = overlay->AddComponent<ui::Panel>();
  auto* offset = overlay->AddComponent<PanelOffset>();  // takes the panel on its object
  offset->targetPanel = target;
  offset->i_offset = 3;

  world.Step();
  EXPECT_EQ(badge->Depth(), 12);
  EXPECT_EQ(own->Depth(), 8);
  reference->SetDepth(20);
  target->SetDepth(7);
  world.Step();
  EXPECT_EQ(badge->Depth(), 12);
  EXPECT_EQ(own->Depth(), 10);
}

// A clipped panel 400 x 300 at the origin over a column of 100 x 150 cells laid out by the grid.
class GridCulling : public ::testing::Test {
 protected:
  // The region is a centre and a size, so the panel covers x -200..200 and y -150..150. The
  // vertical grid places cell i at y = -150 * i, which puts the six cells at 0, -150, -300, -450,
  // -600 and -750. They are created before the first step, so the first frame already sees them
  // all.
  void SetUp() override {
    engine::SceneObject* view = engine::CreateObject("scroll view");
    panel_ = view->AddComponent<ui::Panel>();
    panel_->SetClipping(ui::Clipping::SoftClip);
    panel_->SetBaseClipRegion({0, 0, 400, 300});
    engine::SceneObject* gridObject = engine::CreateObject("grid", &view->GetTransform());
    grid_ = gridObject->AddComponent<ui::Grid>();
    grid_->SetCellSize(100, 150);
    grid_->SetArrangement(ui::Arrangement::Vertical);
    culling_ = gridObject->AddComponent<DisableGridItemIfNonOverlap>();
    culling_->panel = panel_;
    culling_->grid = grid_;
    for (int i = 0; i < 6; i++) {
      cells_.push_back(engine::CreateObject("cell " + std::to_string(i), &gridObject->GetTransform()));
    }
  }
  // Reads each cell's own flag, which is what the culling switches, in order of creation.
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (engine::SceneObject* cell : cells_) out.push_back(cell->ActiveSelf());
    return out;
  }

  // Constructed before SetUp() runs, so the objects created there already have a world.
  World world_;
  ui::Panel* panel_ = nullptr;
  ui::Grid* grid_ = nullptr;
  DisableGridItemIfNonOverlap* culling_ = nullptr;
  std::vector<engine::SceneObject*> cells_;
};

// A cell reaches 75 above and below its centre. At rest the cell at -150 covers -225..-75 and
// overlaps the panel, while the one at -300 covers -375..-225 and does not. After the scroll the
// panel covers -600..-300, so the cells at -300, -450 and -600 are kept; -150 ends at -225 and
// -750 starts at -675, both outside.
TEST_F(GridCulling, KeepsOnlyTheCellsOverThePanelAndFollowsTheScroll) {
  world_.Step();
  // The panel spans y -150..150: the cells at 0 and -150 overlap it, the one at -300 does not.
  EXPECT_EQ(Active(), (std::vector<bool>{true, true, false, false, false, false}));
  panel_->SetClipOffset({0.0f, -450.0f});  // scrolled down: the panel now spans y -600..-300
  // The transform moves up by as much as the clip window moves down, so the window stays in place
  // on screen while the cells slide through it. Both change before the step, so the culling sees
  // one finished scroll.
  panel_->GetTransform().SetLocalPosition({0.0f, 450.0f, 0.0f});
  world_.Step();
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, true, true, false}));
}

// Cell 4 is at y -600, outside the panel, so a full pass would switch it off. It stays on through
// an idle frame and goes off only when a seventh cell causes a new pass.
TEST_F(GridCulling, DoesNothingInAFrameWithoutAScrollOrANewCell) {
  world_.Step();
  cells_[4]->SetActive(true);  // someone else's change stands until the next scroll
  world_.Step();
  EXPECT_TRUE(cells_[4]->ActiveSelf());
  cells_.push_back(engine::CreateObject("cell 6", &grid_->GetTransform()));
  // Places the new cell at y -900, so it is outside the panel too when the pass runs.
  grid_->Reposition();
  world_.Step();
  EXPECT_FALSE(cells_[4]->ActiveSelf());
  EXPECT_FALSE(cells_.back()->ActiveSelf());
  // The list counts inactive cells as well: seven entries, though only the first two overlap the
  // panel.
  EXPECT_EQ(culling_->l_children.size(), 7u);
}

TEST(OneLineBehaviours, SpinFollowMoveFadeAndSurvive) {
  World world;  // 1/60 s frames
  // LoadScene() below needs a scene under this name; its builder adds nothing, so what survives
  // was carried over.
  engine::SceneManager::Register("next", [](engine::Scene&) {});
  auto* wheel = engine::CreateObject("wheel")->AddComponent<AutoRotate>();
  wheel->rotateSpeed = 60.0f;
  wheel->autoActive = true;
  auto* spinner = engine::CreateObject("spinner")->AddComponent<AutoRotate2>();
  spinner->speed = {0.0f, 0.0f, -120.0f};
  auto* turner = engine::CreateObject("turner")->AddComponent<RotateBy>();
  turner->euler = {0.0f, 0.0f, 30.0f};
  engine::SceneObject* leader = engine::CreateObject("leader");
  auto* follower = engine::CreateObject("follower")->AddComponent<Follow>();
  follower->trans = leader;
  engine::SceneObject* spot = engine::CreateObject("spot");
  spot->SetTag("Finish");
  spot->GetTransform().SetPosition({7, 8, 0});
  auto* mover = engine::CreateObject("mover")->AddComponent<MoveToTag>();
  mover->s_tag = "Finish";
  auto* label = engine::CreateObject("label")->AddComponent<ui::Sprite>();
  engine::CreateObject("fader")->AddComponent<ToAlphaZero>()->widget = label;

  // 30 frames of 1/60 s make 0.5 s, so the speeds are per second: 60 gives 30 degrees, -120 gives
  // -60, and RotateBy's 30 gives 15.
  world.Step(30);  // half a second
  EXPECT_NEAR(wheel->GetTransform().EulerAngles().z, 30.0f, 0.05f);
  EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().z, 300.0f, 0.05f);  // -60, as 0..360
  EXPECT_NEAR(turner->GetTransform().LocalEulerAngles().z, 15.0f, 0.05f);
  EXPECT_EQ(mover->GetTransform().Position(), glm::vec3(7, 8, 0));
  EXPECT_EQ(label->Alpha(), 0.0f);
  leader->GetTransform().SetPosition({1, 2, 3});
  // The leader moved after the last frame, so the follower needs one more to catch up. The wheel
  // turns by another degree in that frame.
  world.Step();
  EXPECT_EQ(follower->GetTransform().Position(), glm::vec3(1, 2, 3));
  wheel->activeLoading(false);
  world.Step(10);
  // 30 degrees from the first half second plus 1 from the single step. Had the wheel kept turning
  // for these ten frames, it would read 41.
  EXPECT_NEAR(wheel->GetTransform().EulerAngles().z, 31.0f, 0.05f);

  engine::SceneObject* kept = engine::CreateObject("kept");
  kept->AddComponent<DontDestoryObj>();
  world.LoadScene("next");
  EXPECT_TRUE(kept->IsAlive());
  // The tagged object belonged to the scene that was left, so finding nothing shows that the load
  // did clear it, and that the kept object survived for a reason.
  EXPECT_EQ(engine::Engine::Get().FindWithTag("Finish"), nullptr);
}

// Only objects whose own flag was off are recorded, so undoing the change leaves "shown" on.
// "deep" is hidden inside a hidden parent, so the search has to go down through inactive objects.
TEST(EnableOffedObj, ShowsTheHiddenObjectsUnderItsRootsAndHidesThemBack) {
  World world;
  engine::SceneObject* root = engine::CreateObject("root");
  engine::SceneObject* shown = engine::CreateObject("shown", &root->GetTransform());
  engine::SceneObject* hidden = engine::CreateObject("hidden", &root->GetTransform());
  engine::SceneObject* deep = engine::CreateObject("deep", &hidden->GetTransform());
  hidden->SetActive(false);
  deep->SetActive(false);
  auto* tool = engine::CreateObject("tool")->AddComponent<EnableOffedObj>();
  tool->go_root.emplace_back(root);
  tool->enableDisabledObj();
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_TRUE(deep->ActiveSelf());
  // "hidden" and "deep"; the root and "shown" were already on.
  EXPECT_EQ(tool->go_disabledObject.size(), 2u);
  tool->DisableBackObj();
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_FALSE(deep->ActiveSelf());
  EXPECT_TRUE(shown->ActiveSelf());
  // Hiding the objects again does not have to empty the list; after this call it is empty.
  tool->clearUp();
  EXPECT_TRUE(tool->go_disabledObject.empty());
}

TEST(CapScreen, TheSpaceKeyAsksForAScreenshotInTheDataFolder) {
  World world;
  engine::CreateObject("tool")->AddComponent<CapScreen>();
  // Switched off first, so that finding drawing on later shows that the request turned it on.
  world.GetEngine().SetDrawing(false);
  world.Step();
  // A frame without the key leaves no request. Taking a request also removes it, which is why the
  // second take after the key press is empty.
  EXPECT_FALSE(engine::Application::TakeScreenshotRequest().has_value());
  world.PressKey(engine::Key::Space);
  world.Step();
  EXPECT_TRUE(world.Logged("cap Screen"));
  EXPECT_TRUE(world.GetEngine().Drawing());  // the asked-for frame is drawn even headless
  EXPECT_EQ(engine::Application::TakeScreenshotRequest(), engine::Application::DataPath() / "Screenshot.png");
  EXPECT_FALSE(engine::Application::TakeScreenshotRequest().has_value());  // once
  // A name that climbs out of the folder and one with a subfolder are both refused, and each
  // refusal logs its own line, hence the count of 2.
  EXPECT_FALSE(engine::Application::CaptureScreenshot("../up.png"));
  EXPECT_FALSE(engine::Application::CaptureScreenshot("shots/a.png"));
  EXPECT_EQ(world.Logs().CountContaining("a screenshot needs a plain file name"), 2u);
}

}  // namespace
