// Every screen of the game laid out on phones of other shapes than 1080 x 1920: nothing of a
// screen leaves the screen, and the HUD's parts keep clear of one another and of the buttons
// of whatever dialog is up.
#include "engine/testing/temp_folder.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "ui/label.h"
#include "ui/particle_system.h"
#include "ui/root.h"
#include "ui/system.h"
#include "ui/trail_renderer.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

struct Box {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

Box BoxOf(const ui::Widget& widget) {
  const std::array<glm::vec3, 4> corners = widget.WorldCorners();
  Box box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
  for (const glm::vec3& c : corners) {
    box.min = glm::min(box.min, glm::vec2(c.x, c.y));
    box.max = glm::max(box.max, glm::vec2(c.x, c.y));
  }
  return box;
}

bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const ui::Widget& w, const Box& b) {
  return w.Object().Name() + " [" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + " .. " +
         std::to_string(b.max.x) + ", " + std::to_string(b.max.y) + "]";
}

bool IsUnder(const engine::SceneObject& object, const engine::SceneObject& root) {
  for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    if (&t->Object() == &root) return true;
  }
  return false;
}

// The widgets a player sees under `root`: active, not faded out.
std::vector<const ui::Widget*> Shown(const engine::SceneObject& root) {
  std::vector<const ui::Widget*> out;
  for (const ui::Widget* w : ui::System::Widgets()) {
    if (w->IsActiveAndEnabled() && w->FinalAlpha() > 0.01f && IsUnder(w->Object(), root)) out.push_back(w);
  }
  return out;
}

class TallScreens : public ::testing::TestWithParam<std::array<int, 2>> {
 protected:
  GameScene::Options Size() const {
    GameScene::Options o;
    o.width = GetParam()[0];
    o.height = GetParam()[1];
    o.dataPath = folder_.Path();
    return o;
  }

  // Nothing shown under the named screens leaves the canvas. Full-screen backdrops (the dims, the
  // tap area, the fever tint) are as wide as the canvas or wider by design, and bursts fly free.
  static void ExpectInside(GameScene& scene, const std::vector<std::string>& screens, const std::string& when) {
    const glm::vec2 half = ui::Root::CanvasSize() * 0.5f;
    for (const std::string& name : screens) {
      const engine::SceneObject* root = scene.World().Find(name);
      ASSERT_NE(root, nullptr) << name;
      for (const ui::Widget* w : Shown(*root)) {
        if (dynamic_cast<const ui::ParticleSystem*>(w) != nullptr || dynamic_cast<const ui::TrailRenderer*>(w))
          continue;
        const Box b = BoxOf(*w);
        if (b.max.x - b.min.x >= ui::Root::kWidth - 1.0f) continue;
        EXPECT_TRUE(b.min.x >= -half.x - 0.5f && b.max.x <= half.x + 0.5f && b.min.y >= -half.y - 0.5f &&
                    b.max.y <= half.y + 0.5f)
            << when << ": " << Describe(*w, b) << " leaves the " << half.x * 2 << " x " << half.y * 2 << " canvas";
      }
    }
  }

  // The HUD's parts keep clear of one another and of the buttons (and texts) named.
  static void ExpectHudClear(GameScene& scene, const std::vector<std::string>& others, const std::string& when) {
    engine::SceneObject* hud = scene.World().Find("hud");
    ASSERT_NE(hud, nullptr);
    std::vector<std::pair<const ui::Widget*, Box>> parts;
    for (const char* name : {"stage name", "score", "coin icon", "coins", "stage progress", "boss progress"}) {
      engine::SceneObject* part = scene.World().Find(name, hud);
      ASSERT_NE(part, nullptr) << name;
      const ui::Widget* w = part->GetComponent<ui::Widget>();
      ASSERT_NE(w, nullptr) << name;
      if (w->IsActiveAndEnabled() && w->FinalAlpha() > 0.01f) parts.emplace_back(w, BoxOf(*w));
    }
    ASSERT_GE(parts.size(), 5u) << when;
    // At the top of the screen however tall, not floating where a 1920-unit screen's top is.
    const float top = ui::Root::CanvasSize().y * 0.5f;
    EXPECT_GT(parts[1].second.max.y, top - 150.0f) << when << ": " << Describe(*parts[1].first, parts[1].second);
    for (std::size_t i = 0; i < parts.size(); i++) {
      for (std::size_t j = i + 1; j < parts.size(); j++) {
        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
            << when << ": " << Describe(*parts[i].first, parts[i].second) << " overlaps "
            << Describe(*parts[j].first, parts[j].second);
      }
    }
    for (const std::string& name : others) {
      engine::SceneObject* other = scene.World().Find(name);
      ASSERT_NE(other, nullptr) << name;
      for (const ui::Widget* w : Shown(*other)) {
        const Box b = BoxOf(*w);
        for (const auto& [part, box] : parts) {
          EXPECT_FALSE(Overlap(box, b)) << when << ": " << Describe(*part, box) << " overlaps " << Describe(*w, b);
        }
      }
    }
  }

  engine::testing::TempFolder folder_;
};

TEST_P(TallScreens, TitleHudGameOverAndShopFit) {
  GameScene scene(Size());
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  ExpectInside(scene, {"hud", "title"}, "title");
  ExpectHudClear(scene, {"logo", "tap to start", "shop button"}, "title");

  scene.TapOn("shop button", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  ExpectInside(scene, {"bat shop"}, "shop");
  ExpectHudClear(scene, {"draw", "video", "back"}, "shop");
  scene.TapOn("back", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);

  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.4);  // the rating and the coins are up
  ExpectInside(scene, {"hud", "rating"}, "play");
  ExpectHudClear(scene, {"rating"}, "play");
  // The shop button has gone below the bottom, however tall the phone.
  const ui::Widget* shop = scene.World().Find("shop button")->GetComponent<ui::Widget>();
  EXPECT_LT(BoxOf(*shop).max.y, -ui::Root::CanvasSize().y * 0.5f);

  ASSERT_TRUE(scene.LetBallPass());
  ASSERT_TRUE(scene.PlayUntil(GameState::Gameover));
  scene.Play(1.0);
  ExpectInside(scene, {"hud", "game over"}, "game over");
  ExpectHudClear(scene, {"restart", "video for coins"}, "game over");
}

TEST_P(TallScreens, ContinueCoinPopUpAndFreeDrawInvitationFit) {
  {
    GameScene::Options o = Size();
    o.devMode = true;                              // a video's coins arrive at once
    o.adProfile = GameScene::AdsThatAlwaysFill();  // a continue needs a video ready
    GameScene scene(o);
    ASSERT_TRUE(scene.Loaded());
    scene.Play(1.0);
    scene.TapOn("tap area");
    // Hit until a continue may be offered, then let one by.
    bool asked = false;
    for (int pitch = 0; pitch < 8 && !asked; pitch++) {
      ASSERT_TRUE(scene.SwingAtNextBall());
      scene.Play(0.3);
      if (pitch >= 2) {
        ASSERT_TRUE(scene.LetBallPass());
        asked = GameScene::State() == GameState::AskForContinue;
        if (!asked) break;
      }
    }
    ASSERT_TRUE(asked) << "no continue offered";
    scene.Play(1.0);
    ExpectInside(scene, {"hud", "continue"}, "continue");
    ExpectHudClear(scene, {"continue button", "no thanks"}, "continue");
    scene.TapOn("no thanks", 1.0);
    ASSERT_TRUE(scene.PlayUntil(GameState::Gameover));
    scene.Play(1.0);
    scene.TapOn("video for coins", 0.5);
    ExpectInside(scene, {"get coins"}, "coin pop-up");
    ExpectHudClear(scene, {"get coins"}, "coin pop-up");
  }
  // A day after the first start the free draw invites.
  GameScene::Options later = Size();
  later.devMode = true;  // the same save as above
  later.later = std::chrono::hours(25);
  GameScene scene(later);
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.5);
  engine::SceneObject* invite = scene.World().Find("free draw invitation");
  ASSERT_NE(invite, nullptr);
  ASSERT_TRUE(scene.World().Find("go", invite)->ActiveInHierarchy()) << "no invitation";
  ExpectInside(scene, {"free draw invitation", "title"}, "free draw invitation");
  ExpectHudClear(scene, {"go"}, "free draw invitation");
}

INSTANTIATE_TEST_SUITE_P(Phones, TallScreens,
                         ::testing::Values(std::array<int, 2>{1080, 2340}, std::array<int, 2>{720, 1280},
                                           std::array<int, 2>{1080, 1920}),
                         [](const auto& param) {
                           return std::to_string(param.param[0]) + "x" + std::to_string(param.param[1]);
                         });

}  // namespace
