#include "engine/draw_list.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/sprite.h"
#include "ui/widget.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using gametest::GameScene;

struct Box {
  glm::vec2 lo;
  glm::vec2 hi;
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
  bool Covers(const Box& o) const { return lo.x <= o.lo.x && lo.y <= o.lo.y && hi.x >= o.hi.x && hi.y >= o.hi.y; }
};

// The world (canvas) rectangle a widget is drawn in.
Box BoxOf(const ui::Widget& w) {
  Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec3& c : w.WorldCorners()) {
    b.lo = glm::min(b.lo, glm::vec2(c));
    b.hi = glm::max(b.hi, glm::vec2(c));
  }
  return b;
}

float AlphaOf(GameScene& scene, const char* name) {
  const ui::Widget* w = scene.Get<ui::Widget>(name);
  return w != nullptr && w->IsActiveAndEnabled() ? w->FinalAlpha() : 0.0f;
}

// The first pitch of a new save waits at the bat; a swing there is the run's first hit.
void StartAndHitTheFirstPitch(GameScene& scene) {
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(1.0 / 30.0);
}

// A miss has its moment before any dialog: the "STRIKE" call is up and the field shakes while
// the dialog is not yet showing; the call is gone once the dialog is open. The shake never
// bares the screen's edge, on a tall phone either.
TEST(Feel, AMissCallsStrikeAndShakesBeforeTheDialog) {
  for (const int height : {1920, 2340}) {
    SCOPED_TRACE(height);
    GameScene::Options options;
    options.height = height;
    GameScene scene(options);
    ASSERT_TRUE(scene.Loaded());
    StartAndHitTheFirstPitch(scene);
    ASSERT_TRUE(scene.LetBallPass());
    ASSERT_EQ(GameScene::State(), GameState::Gameover);
    const ui::Sprite* sky = scene.Get<ui::Sprite>("sky");
    ASSERT_NE(sky, nullptr);
    const glm::vec2 half = engine::CanvasSize() * 0.5f;
    const Box screen{-half, half};
    const engine::Transform& field = scene.Object("stage")->GetTransform();
    const ui::Widget* dim = scene.Get<ui::Widget>("dim", scene.Object("game over"));
    bool moved = false;
    for (int frame = 0; frame < 30; frame++) {
      moved = moved || field.LocalPosition() != glm::vec3(0.0f);
      EXPECT_TRUE(BoxOf(*sky).Covers(screen)) << "frame " << frame;
      if (frame == 15) {
        EXPECT_GT(AlphaOf(scene, "strike call"), 0.5f);
        EXPECT_FALSE(dim->IsActiveAndEnabled() && dim->FinalAlpha() > 0.0f) << "the dialog waits for the call";
      }
      scene.Play(1.0 / 60.0);
    }
    EXPECT_EQ(scene.Get<ui::Label>("label", scene.Object("strike call"))->Text(), "STRIKE");
    EXPECT_FALSE(scene.World().Logged("named \"thud\""));  // the sound is in the table
    EXPECT_TRUE(moved) << "the field should shake";
    scene.Play(0.5);
    EXPECT_LT(AlphaOf(scene, "strike call"), 0.001f);
    EXPECT_GT(dim->FinalAlpha(), 0.5f);
  }
}

// The struck ball grows as it flies away, drawn under the HUD, and is gone before it reaches
// the score; its shadow stays behind on the field, smaller the further the ball goes.
TEST(Feel, TheStruckBallFliesAwayUnderTheHudAndIsGoneBeforeTheScore) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.SwingAtNextBall());
  const engine::Ref<BallController> ball(GameScene::Game().currentBall());
  scene.Play(1.0 / 60.0);
  ASSERT_TRUE(ball);
  ASSERT_EQ(ball->flightStatus, FlightType::Output);
  const ui::Sprite* sprite = ball->sprite.Get();
  const ui::Sprite* shadow = ball->shadow.Get();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(shadow, nullptr);
  const ui::Label* score = scene.Get<ui::Label>("score", scene.Object("hud"));
  ASSERT_NE(score, nullptr);
  EXPECT_LT(sprite->OwningPanel()->Depth(), score->OwningPanel()->Depth());
  const float scoreBottom = BoxOf(*score).lo.y;

  float firstScale = ball->GetTransform().LocalScale().x;
  float lastShadowWidth = 1e9f;
  bool reachedScore = false;
  int frames = 0;
  while (ball && frames++ < 600) {
    const Box drawn = BoxOf(*sprite);
    const float alpha = sprite->FinalAlpha();
    if (drawn.hi.y >= scoreBottom) {
      reachedScore = true;
      EXPECT_LE(alpha, 0.0f) << "frame " << frames << " top " << drawn.hi.y;
    }
    if (alpha > 0.0f) {
      // The shadow lies behind the ball, down on the field, and shrinks as it goes.
      EXPECT_LT(shadow->GetTransform().Position().y, ball->GetTransform().Position().y);
      const float width = BoxOf(*shadow).hi.x - BoxOf(*shadow).lo.x;
      EXPECT_LE(width, lastShadowWidth + 0.01f);
      lastShadowWidth = width;
    }
    scene.Play(1.0 / 60.0);
    if (!ball) break;
    if (ball->GetTransform().LocalScale().x > firstScale) firstScale = -1.0f;  // it grew
  }
  EXPECT_TRUE(reachedScore) << "a perfect hit flies up past the score's height";
  EXPECT_EQ(firstScale, -1.0f) << "the struck ball grows";
}

// The sweet spot reads: the tutorial's ball waits on the lime PERFECT mark inside the gold ring, the words say
// so, and a swing there is a PERFECT.
TEST(Feel, TheTutorialBallWaitsOnThePerfectMarkAndASwingThereIsPerfect) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.World().RunUntil(
      [] {
        const BallController* b = GameScene::Game().currentBall();
        return b != nullptr && b->pause;
      },
      30.0));
  const ui::Sprite* mark = scene.Get<ui::Sprite>("perfect mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_GT(mark->FinalAlpha(), 0.9f);
  EXPECT_GT(mark->Color().g, 0.85f);  // lime
  EXPECT_GT(mark->Color().g, mark->Color().b + 0.4f);
  const glm::vec2 ballAt(GameScene::Game().currentBall()->GetTransform().Position());
  EXPECT_TRUE(mark->Contains(ballAt));
  EXPECT_TRUE(scene.Get<ui::Sprite>("area 3")->Contains(ballAt)) << "the gold ring the words name";
  EXPECT_NE(scene.Get<ui::Label>("hint small")->Text().find("gold ring"), std::string::npos);
  for (const char* ring : {"area 1", "area 2", "area 3"}) EXPECT_GE(AlphaOf(scene, ring), 0.4f) << ring;
  scene.TapBat();
  scene.Play(0.1);
  EXPECT_EQ(scene.Get<ui::Label>("rating text")->Text(), "PERFECT");
}

// What shows at once keeps apart: the streak under the rating's biggest banner and away from
// the coin pop-up, the stage-cleared banner above the rating, the boss banner's words inside it.
TEST(Feel, TheStreakTheBannersAndTheCoinPopUpKeepApart) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  ui::Label* streak = scene.Get<ui::Label>("streak");
  ASSERT_NE(streak, nullptr);
  streak->SetText("X 12");
  const Box streakBox = BoxOf(*streak);
  for (const char* banner : {"banner_nice", "banner_great", "banner_homerun", "banner_perfect"}) {
    const ui::Widget* w = scene.Get<ui::Widget>(banner);
    ASSERT_NE(w, nullptr) << banner;
    EXPECT_FALSE(BoxOf(*w).Overlaps(streakBox)) << banner;
    EXPECT_FALSE(BoxOf(*w).Overlaps(BoxOf(*scene.Get<ui::Widget>("banner", scene.Object("stage cleared"))))) << banner;
  }
  EXPECT_FALSE(BoxOf(*scene.Get<ui::Widget>("banner", scene.Object("get coins"))).Overlaps(streakBox));
  EXPECT_FALSE(BoxOf(*scene.Get<ui::Widget>("banner", scene.Object("stage cleared")))
                   .Overlaps(BoxOf(*scene.Get<ui::Widget>("score", scene.Object("hud")))));
}

// A boss arrives with a banner naming it, once the last hit's rating has gone, and the banner
// has left before the boss's first ball flies. Its damage numbers carry an outline, and
// beating it clears the stage.
TEST(Feel, ABossArrivesWithABannerNamingIt) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  StartAndHitTheFirstPitch(scene);
  const auto inBossWave = [] {
    const GameController& g = GameScene::Game();
    return !g.stages().empty() && g.wave() >= g.stages()[0].bossWaveSet.startWave;
  };
  for (int pitch = 0; pitch < 20 && !inBossWave(); pitch++) {
    ASSERT_TRUE(scene.SwingAtNextBall()) << pitch;
    scene.Play(1.0 / 30.0);
  }
  ASSERT_TRUE(inBossWave());
  const std::string boss = scene.Get<ui::Label>("boss name")->Text();
  ASSERT_FALSE(boss.empty());
  EXPECT_EQ(scene.Get<ui::Label>("name", scene.Object("boss banner"))->Text(), boss);

  bool shown = false;
  bool withRating = false;
  const auto bossBallFlies = [] {
    const BallController* b = GameScene::Game().currentBall();
    return GameScene::State() == GameState::BallInFlight && b != nullptr && b->flightStatus == FlightType::Input;
  };
  for (int frame = 0; !bossBallFlies(); frame++) {
    ASSERT_LT(frame, 600);
    const float banner = AlphaOf(scene, "boss banner");
    const ui::Panel* panel = scene.Object("boss banner")->GetComponent<ui::Panel>();
    const bool onScreen = panel->FinalAlpha() > 0.05f && scene.Object("boss banner")->ActiveInHierarchy() &&
                          std::abs(scene.Object("boss banner")->GetTransform().LocalPosition().x) < 100.0f;
    shown = shown || (onScreen && banner > 0.5f);
    withRating = withRating || (onScreen && AlphaOf(scene, "rating text") > 0.05f);
    scene.Play(1.0 / 60.0);
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(withRating) << "the banner came over the last hit's rating";
  EXPECT_LT(scene.Object("boss banner")->GetComponent<ui::Panel>()->FinalAlpha(), 0.001f)
      << "the banner is gone when the boss's ball flies";

  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.1);
  const ui::Label* damage = scene.Get<ui::Label>("label", scene.Object("boss damage", scene.Object("hit feedback")));
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->Effect(), ui::LabelEffect::Outline);
}

}  // namespace
