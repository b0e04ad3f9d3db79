// The toolkit's staggered and varied motions where a player sees them: the shop's slots flying
// into their cells, the coins of a hit flying to the counter, the "more games" cells rising.
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "game_scene_rig.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// Where the grid puts slot i: three to a row of 300 x 320 cells, centred on b4.
glm::vec3 CellOf(int i) { return {static_cast<float>(i % 3 - 1) * 300.0f, static_cast<float>(1 - i / 3) * 320.0f, 0}; }

// Watches the opening frame by frame. Slot 0 belongs at (-300, 320), slot 4 at the centre and slot
// 8 at (300, -320), so the order of arrival runs row by row from the top left.
TEST(ShopOpening, TheSlotsFlyUpIntoTheirCellsOneAfterAnotherAndRestThereAndTheClosedShopIsOff) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  engine::SceneObject* shop = scene.Object("bat shop");
  std::vector<engine::Transform*> slots;
  for (int i = 0; i < 9; i++) slots.push_back(&scene.Object("slot b" + std::to_string(i), shop)->GetTransform());

  // A bare tap, with no time played after it, so that frame 0 of the loop is the first frame of
  // the opening.
  scene.World().Tap(scene.PointOf("shop button"));
  // Per slot: the first frame it shows off its cell (moving), and the first it is home for good.
  std::vector<int> firstAway(9, -1);
  std::vector<int> home(9, -1);
  bool sawSmall = false;
  for (int frame = 0; frame < 60; frame++) {
    scene.World().Step();
    for (int i = 0; i < 9; i++) {
      const glm::vec3 p = slots[static_cast<std::size_t>(i)]->LocalPosition();
      const bool atHome = glm::length(p - CellOf(i)) < 0.01f;
      if (!atHome && firstAway[static_cast<std::size_t>(i)] < 0) firstAway[static_cast<std::size_t>(i)] = frame;
      if (atHome && home[static_cast<std::size_t>(i)] < 0) home[static_cast<std::size_t>(i)] = frame;
      if (!atHome) {
        // Leaving the cell cancels an arrival already noted. What remains after the loop is the
        // start of the last unbroken stay, so a slot that merely passes through its cell does not
        // count as home.
        home[static_cast<std::size_t>(i)] = -1;
        EXPECT_LT(p.y, CellOf(i).y) << "slot " << i << " comes up from below";
        EXPECT_NEAR(p.x, CellOf(i).x, 0.01f) << "straight up into its column";
      }
      if (slots[static_cast<std::size_t>(i)]->LocalScale().x < 0.9f) sawSmall = true;
    }
  }
  EXPECT_TRUE(sawSmall) << "the slots grow on the way";
  for (int i = 0; i < 9; i++) {
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_EQ(firstAway[static_cast<std::size_t>(i)], 0) << "every slot starts below its cell";
    ASSERT_GE(home[static_cast<std::size_t>(i)], 0) << "and ends in it";
    if (i > 0) {
      EXPECT_GT(home[static_cast<std::size_t>(i)], home[static_cast<std::size_t>(i - 1)]) << "in turn";
    }
    EXPECT_FLOAT_EQ(slots[static_cast<std::size_t>(i)]->LocalScale().x, 1.0f);
  }
  EXPECT_LE(home[8], 40) << "the last one is home within two thirds of a second";

  // Closed, the shop rests below the screen with its parts switched off.
  scene.TapOn("back", 1.0, shop);
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_FALSE(scene.Object("slots", shop)->ActiveSelf());
  EXPECT_FALSE(scene.Object("card", shop)->ActiveSelf());
  // And the next opening flies them in again.
  scene.World().Tap(scene.PointOf("shop button"));
  // Six frames in, the last slot is still on its way. The transforms collected at the start still
  // serve here, because closing switches the parts off and does not destroy them.
  scene.World().Step(6);
  EXPECT_TRUE(scene.Object("slots", shop)->ActiveSelf());
  EXPECT_LT(slots[8]->LocalPosition().y, CellOf(8).y);
}

// The distance of `p` from the line through `a` and `b` (in the screen's plane).
float OffLine(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  // With d of length one, the cross product of r and d is the distance from the line. For a = (0,
  // 0), b = (0, 10) and p = (3, 4), d is (0, 1) and the result is |3 * 1 - 4 * 0| = 3. The points
  // a and b must differ in x or y, or the normalizing divides by zero.
  const glm::vec2 d = glm::normalize(glm::vec2(b - a));
  const glm::vec2 r = glm::vec2(p - a);
  return std::abs(r.x * d.y - r.y * d.x);
}

// Collects the path of each coin while it lives and judges the paths afterwards, since the coins
// themselves are gone by then.
TEST(HitCoins, FlyToTheCounterEachOnAnArcOfItsOwn) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.SwingAtNextBall());
  const glm::vec3 counter = scene.Object("coin icon")->GetTransform().Position();
  engine::SceneObject* feedback = scene.Object("hit feedback");

  // The coin is held by a Ref, which gives null once the coin is destroyed; a raw pointer would
  // dangle as soon as it arrived.
  struct Flight {
    engine::Ref<engine::Transform> coin;
    std::vector<glm::vec3> path;
  };
  std::vector<Flight> flights;
  for (int frame = 0; frame < 240; frame++) {
    scene.World().Step();
    // Coins may appear on different frames, so the children are searched again after each step and
    // a coin not seen before opens a new flight.
    for (engine::Transform* child : feedback->GetTransform().Children()) {
      if (child->Object().Name() != "coin") continue;
      const bool known =
          std::any_of(flights.begin(), flights.end(), [child](const Flight& f) { return f.coin.Get() == child; });
      if (!known) flights.push_back({engine::Ref<engine::Transform>(child), {}});
    }
    for (Flight& f : flights) {
      // The position followed is that of the coin's first child, not of the coin object. A path
      // stops growing when its coin goes, which makes its last entry the last frame the coin was
      // there.
      if (engine::Transform* coin = f.coin.Get()) f.path.push_back(coin->Child(0)->Position());
    }
  }
  ASSERT_GE(flights.size(), 2u) << "a hit pays more than one coin";
  std::vector<float> bows;
  for (const Flight& f : flights) {
    EXPECT_EQ(f.coin.Get(), nullptr) << "every coin is gone once it arrives";
    ASSERT_GT(f.path.size(), 20u);
    EXPECT_LT(glm::length(f.path.back() - counter), 80.0f) << "its last frame is by the counter";
    EXPECT_GT(glm::length(f.path.front() - counter), 500.0f) << "from where the ball was hit";
    // The bow is the greatest distance of the path from the straight line between its first point
    // and the counter. A straight flight would give about 0.
    float bow = 0.0f;
    for (const glm::vec3& p : f.path) bow = std::max(bow, OffLine(p, f.path.front(), counter));
    EXPECT_GT(bow, 40.0f) << "it flies on an arc, not a line";
    bows.push_back(bow);
  }
  // Sorted, the ends are the flattest and the most curved flight; it is enough that these two
  // differ.
  std::sort(bows.begin(), bows.end());
  EXPECT_GT(bows.back() - bows.front(), 5.0f) << "and the arcs differ";
}

TEST(MoreGamesOpening, TheCellsRiseIntoTheirRowInTurnAndRestCentred) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  scene.World().Tap(scene.PointOf("more games button"));
  // Four frames after the tap the cells are still rising, so their heights show who started first.
  // Once all are home they share one height and the order can no longer be seen.
  scene.World().Step(4);
  engine::SceneObject* strip = scene.Object("more games strip");
  std::vector<float> ys;
  for (int i = 0; i < 4; i++)
    ys.push_back(scene.Object("unit " + std::to_string(i), strip)->GetTransform().Position().y);
  EXPECT_GT(ys[0], ys[3]) << "the first cell is further up than the last";
  scene.Play(0.6);
  // Cells placed evenly about x = 0 cancel out in the sum, so the check needs neither their width
  // nor their spacing.
  float sum = 0.0f;
  for (int i = 0; i < 4; i++) {
    const glm::vec3 p = scene.Object("unit " + std::to_string(i), strip)->GetTransform().Position();
    EXPECT_NEAR(p.y, 10.0f, 0.5f) << "every cell home in the row";
    sum += p.x;
  }
  EXPECT_NEAR(sum, 0.0f, 0.5f) << "the row is centred";
}

}  // namespace
