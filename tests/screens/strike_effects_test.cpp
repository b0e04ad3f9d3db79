/*
 * Checks the visual answers to a hit: ring sizes for the selected bat, particle bursts, and
 * floating damage labels. Tests that need a real court and ball go through GameRig, while the
 * burst test builds a bare view and the label test instantiates the damage template directly.
 * Values travel from a bat profile or a damage number through the view to UI objects, and the
 * tests read them back there. Missing roots, labels and templates are also tried and must leave
 * earlier state as it was.
 */
#include "../game/game_rig.h"
#include "game_view_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using game_testing::GameRig;
using view_testing::playing;

TEST(StrikeAreaController, SelectingABatResizesTheOuterRingsHeightAndBothInnerRings) {
  GameRig rig;
  view_testing::ViewRig& ui = rig.ui;
  // The ui_units lambda below divides by a literal 0.5, so a rig with another scale has to stop
  // here.
  ASSERT_FLOAT_EQ(ui.uiRoot->UnitScale(), 0.5f);
  rig.game->setBat("b4");
  const std::vector<BatHitArea>& areas = rig.bat->batProfile.batHitAreas;
  ASSERT_EQ(areas.size(), 5u);
  const float pitch = std::abs(rig.game->court.pt_ball->Position().y - rig.game->court.pt_strike->Position().y);
  ASSERT_GT(pitch, 0.0f);
  // The radius is a fraction of the pitch, converted to UI units and then cut to a whole number: a
  // world length of 30.7 gives 61.4, so 61.
  const auto ui_units = [&](std::size_t i) { return std::trunc(areas[i].getRadius() * pitch / 0.5f); };

  EXPECT_EQ(ui.rings[0]->Width(), 50.0f) << "the outer ring keeps its scene width";
  EXPECT_EQ(ui.rings[0]->Height(), ui_units(0)) << "and gets the radius, not doubled, as height";
  // The rig's rings start at 50 plus their index, so 51 and 52 here mean these two were left
  // alone.
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(ui.rings[i]->Width(), 50.0f + static_cast<float>(i));
    EXPECT_EQ(ui.rings[i]->Height(), 50.0f + static_cast<float>(i));
  }
  // Doubling comes after truncation: 61.6 units give 2 * 61 = 122, not 123.
  for (std::size_t i : {3u, 4u}) {
    EXPECT_EQ(ui.rings[i]->Width(), 2.0f * ui_units(i));
    EXPECT_EQ(ui.rings[i]->Height(), 2.0f * ui_units(i));
  }

  // A profile with more areas than rings, and a missing root, change nothing and do not crash.
  BatProfile wide = rig.bat->batProfile;
  // Areas 5 and 6 have no ring, so ring 4 must still follow area 4.
  wide.batHitAreas.resize(7, areas.back());
  rig.view->setStrikeArea(wide);
  EXPECT_EQ(ui.rings[4]->Width(), 2.0f * ui_units(4));
  rig.view->uiRoot = nullptr;
  rig.view->setStrikeArea(BatProfile{{areas[0], areas[1]}});
  EXPECT_EQ(ui.rings[1]->Height(), 51.0f);
  EXPECT_TRUE(rig.world.Logged("StrikeAreaController: no UI root or court; the rings keep their size"));
}

TEST(StrikeEffectBursts, PlayMovesTheObjectToTheHitAndStartsEveryEffect) {
  engine::testing::World world;
  view_testing::ViewRig ui;
  GameViewController* view = engine::CreateObject("view")->AddComponent<GameViewController>();
  ui.build(*view);
  const glm::vec3 hit{12.0f, -340.0f, 0.0f};

  view->startStrikeEffect(hit, StrikeEffectSize::Big);
  EXPECT_EQ(view->strikeHitEffController->GetTransform().Position(), hit);
  for (ui::ParticleSystem* burst : ui.hitBursts) EXPECT_TRUE(burst->IsPlaying());
  EXPECT_FALSE(ui.sparkles->IsPlaying()) << "sparkles are for perfect hits only";

  view->startStrikeSparkleEffct(hit);
  EXPECT_EQ(view->strikeSparkleController->GetTransform().Position(), hit);
  EXPECT_TRUE(ui.sparkles->IsPlaying());
}

TEST(BallsDmgViewController, TheHitOrderPicksColourAndSize) {
  engine::testing::World world;
  view_testing::registerTemplates();
  engine::SceneObject* object = engine::Resources::Instantiate(view_testing::kDmgTemplate);
  auto* dmg = object->GetComponent<BallsDmgViewController>();
  ui::Label* label = dmg->uiLabel_dmg.Get();
  dmg->c_nomral = {0.1f, 0.1f, 0.1f, 1.0f};
  dmg->c_homerun = {0.4f, 0.4f, 0.4f, 1.0f};
  dmg->c_prefect = {0.5f, 0.5f, 0.5f, 1.0f};
  dmg->s_normal = 30;
  dmg->s_homerun = 40;
  dmg->s_prefect = 50;
  label->SetColor({0.9f, 0.9f, 0.9f, 1.0f});
  label->SetFontSize(20.0f);

  // One label serves all rows, so their order matters: 0 runs first and shows the label's own 0.9
  // and 20, and 6 runs right after 4 and still shows 0.4 and 40.
  struct Case {
    int order;
    float red;
    float size;
  };
  // Orders outside 1 to 5 keep what the previous case left.
  for (const Case& c : {Case{0, 0.9f, 20.0f}, Case{1, 0.1f, 30.0f}, Case{3, 0.1f, 30.0f}, Case{4, 0.4f, 40.0f},
                        Case{6, 0.4f, 40.0f}, Case{5, 0.5f, 50.0f}, Case{2, 0.1f, 30.0f}}) {
    dmg->setDmgValue(12, c.order);
    EXPECT_EQ(label->Text(), "-12");
    EXPECT_FLOAT_EQ(label->Color().r, c.red) << "order " << c.order;
    EXPECT_FLOAT_EQ(label->FontSize(), c.size) << "order " << c.order;
  }
  // Setting the value does not start the tween; play() does.
  EXPECT_EQ(playing(dmg->uiTweenAnimation_dmg.Get(), "dmg"), 0);
  dmg->play();
  EXPECT_EQ(playing(dmg->uiTweenAnimation_dmg.Get(), "dmg"), 1);

  dmg->uiLabel_dmg = nullptr;
  dmg->setDmgValue(3, 4);  // no label: nothing to show
  EXPECT_EQ(label->Text(), "-12");
}

TEST(GameViewBossDamage, EachHitFloatsItsOwnTruncatedLabelAtTheBall) {
  GameRig rig(game_testing::atStage(1));
  rig.startRun();
  const glm::vec3 ball = rig.game->ball()->Position();
  engine::Transform* effects = rig.view->t_gainCoin.Get();

  rig.view->enableBossDMG(37.9f, 4);
  rig.view->enableBossDMG(2.5f, 5);
  // The view's own label shows the latest hit with its fraction, while the floating copies drop
  // it: 2.5 reads "-2.5" here and "-2" there.
  EXPECT_EQ(rig.view->l_boss_dmg->Text(), "-2.5");
  ASSERT_EQ(effects->ChildCount(), 2u) << "earlier labels are not reused";
  const char* const expected[] = {"-37", "-2"};
  for (std::size_t i = 0; i < 2; i++) {
    engine::Transform* label = effects->Child(i);
    auto* dmg = label->Object().GetComponent<BallsDmgViewController>();
    EXPECT_EQ(dmg->uiLabel_dmg->Text(), expected[i]);
    EXPECT_EQ(label->Position(), ball);
    EXPECT_EQ(label->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(playing(dmg->uiTweenAnimation_dmg.Get(), "dmg"), 1);
  }
  // Child 0 came from the call with order 4, which picks the homerun style.
  EXPECT_FLOAT_EQ(effects->Child(0)->Object().GetComponent<BallsDmgViewController>()->uiLabel_dmg->FontSize(), 72.0f)
      << "the homerun size";

  rig.view->p_dmg = "test/none";
  rig.view->enableBossDMG(1.0f, 1);
  EXPECT_EQ(effects->ChildCount(), 2u);
  EXPECT_TRUE(rig.world.Logged("GameViewController: no damage label template \"test/none\""));
}

}  // namespace
