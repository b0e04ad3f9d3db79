/*
 * Tests what happens between starting the app and standing in a scene: fitting the root to the
 * screen's shape, the boot step that goes on to the game, and the curtain that covers a scene
 * change. Scenes are registered as small builders that do nothing or note that they ran, so a load
 * can be seen without real content. Objects that must outlast a load are part of what is checked,
 * and time is stepped by hand to look at the states in between.
 */
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/testing/world.h"
#include "screens/initialization.h"
#include "screens/scale_with_resolution.h"
#include "screens/scene_loader.h"
#include "ui/sprite.h"
#include "ui/tween_alpha.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

TEST(ScaleWithResolution, ShrinksOnlyScreensLongerThanItsRatio) {
  struct Case {
    OrientationType orientation;
    float width, height, scale;
  };
  // In portrait the scale is width / height over 2/3, capped at 1: 1080 / 1920 is 0.5625, which
  // gives 0.84375 or 27/32, while 1536 / 2048 is 0.75 and stays at 1. The last landscape case
  // comes to 0.375.
  const Case cases[] = {
      {OrientationType::Portrait, 1080, 1620, 1.0f},           // exactly 3:2
      {OrientationType::Portrait, 1080, 1920, 27.0f / 32.0f},  // 16:9
      {OrientationType::Portrait, 1080, 2400, 27.0f / 40.0f},  // 20:9
      {OrientationType::Portrait, 1536, 2048, 1.0f},           // a tablet keeps its scale
      {OrientationType::Landspace, 1920, 1080, 1.0f},
      {OrientationType::Landspace, 1080, 1920, 0.6666667f * 1080 / 1920},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ScaleWithResolution::ScaleFor(c.orientation, c.width, c.height), c.scale, 1e-5f)
        << c.width << " x " << c.height;
  }
}

// The root is kept across scenes, so the same object meets each load. The screen's height changes
// before a load to tell a scale worked out at the load from one left as it was.
TEST(ScaleWithResolution, AppliesWhenCreatedAndAgainAfterEverySceneLoad) {
  World world;
  engine::SceneManager::Register("next", [](engine::Scene&) {});
  engine::SceneObject* root = engine::CreateObject("ui root");
  engine::KeepAcrossScenes(root);
  auto* fit = root->AddComponent<ScaleWithResolution>();
  EXPECT_NEAR(root->GetTransform().LocalScale().x, 27.0f / 32.0f, 1e-5f);
  world.GetEngine().ScreenFacts().height = 2400;
  world.Step();
  EXPECT_NEAR(root->GetTransform().LocalScale().x, 27.0f / 32.0f, 1e-5f);  // no load, no change
  world.LoadScene("next");
  EXPECT_NEAR(root->GetTransform().LocalScale().y, 27.0f / 40.0f, 1e-5f);
  // With the component gone, the 1620 screen, which would give a scale of 1, must leave the 27/40
  // of the load before.
  engine::DestroyNow(fit);
  world.GetEngine().ScreenFacts().height = 1620;
  world.LoadScene("next");
  EXPECT_NEAR(root->GetTransform().LocalScale().z, 27.0f / 40.0f, 1e-5f);  // no longer listening
}

TEST(Initialization, NotesTheBootAndLoadsTheGame) {
  World world;
  bool gameBuilt = false;
  engine::SceneManager::Register("game", [&](engine::Scene&) { gameBuilt = true; });
  // The flag is static and may still be set from an earlier boot in the same process, so it is
  // cleared before the component is created.
  Initialization::Inited() = false;
  engine::CreateObject("boot")->AddComponent<Initialization>();
  world.Step(2);
  EXPECT_TRUE(Initialization::Inited());
  EXPECT_TRUE(gameBuilt);
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "game");
}

// A loader as a scene holds one: a curtain sprite faded by an alpha tween bound to finishTweening.
SceneLoader* MakeLoader() {
  engine::SceneObject* object = engine::CreateObject("loader");
  auto* loader = object->AddComponent<SceneLoader>();
  engine::SceneObject* curtain = engine::CreateObject("curtain", &object->GetTransform());
  curtain->AddComponent<ui::Sprite>();
  auto* fade = curtain->AddComponent<ui::TweenAlpha>();
  fade->from = 0.0f;
  fade->to = 1.0f;
  fade->SetDuration(0.25f);
  // The tween starts disabled and the curtain inactive, so nothing moves until a load is asked
  // for.
  fade->SetEnabled(false);
  fade->OnFinished().Add([loader] { loader->finishTweening(); });
  curtain->SetActive(false);
  loader->go_loading = curtain;
  loader->tc_bg = fade;
  return loader;
}

// The fade takes 0.25 s each way. At 0.2 s the scene must not be built yet, at 0.3 s it is built
// once, and only after the lift is the load reported and the curtain switched off.
TEST(SceneLoader, DropsTheCurtainLoadsAndLiftsItThenSaysSo) {
  World world;
  int builds = 0;
  engine::SceneManager::Register("stage", [&](engine::Scene&) { builds++; });
  SceneLoader* loader = MakeLoader();
  std::vector<std::string> finished;
  auto token = SceneLoader::OnFinishedLoadScene().Add([&](const std::string& name) { finished.push_back(name); });

  SceneLoader::LoadScene("stage");
  EXPECT_TRUE(loader->go_loading->ActiveSelf());
  EXPECT_TRUE(loader->_isTweeningForward);
  world.RunFor(0.2);
  EXPECT_EQ(builds, 0);  // still dropping
  world.RunFor(0.1);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "stage");
  EXPECT_TRUE(loader->_loading);
  EXPECT_TRUE(finished.empty());
  world.Step();
  EXPECT_FALSE(loader->_isTweeningForward);  // lifting
  world.RunFor(0.3);
  EXPECT_EQ(finished, std::vector<std::string>{"stage"});
  EXPECT_FALSE(loader->_loading);
  EXPECT_FALSE(loader->go_loading->ActiveSelf());
  EXPECT_EQ(SceneLoader::Instance(), loader);  // survived the load

  SceneLoader::LoadScene("stage");  // and serves the next one
  world.RunFor(1.0);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(finished, (std::vector<std::string>{"stage", "stage"}));
  EXPECT_FALSE(loader->go_loading->ActiveSelf());
  // The handler refers to a local vector while the event is static, so it has to be removed before
  // the test returns.
  SceneLoader::OnFinishedLoadScene().Remove(token);
}

TEST(SceneLoader, ASecondLoaderRemovesItselfAndTheFirstKeepsServing) {
  World world;
  SceneLoader* first = MakeLoader();
  engine::SceneObject* later = engine::CreateObject("second loader");
  later->AddComponent<SceneLoader>();
  world.Step();
  EXPECT_EQ(SceneLoader::Instance(), first);
  EXPECT_EQ(later->GetComponent<SceneLoader>(), nullptr);
  EXPECT_TRUE(later->IsAlive());  // only the component goes
}

// The scene is not registered here either, but the error names the absent loader, and the call
// returns without one.
TEST(SceneLoader, WithoutALoaderALoadIsAnError) {
  World world;
  SceneLoader::LoadScene("stage");
  EXPECT_TRUE(world.Logged("SceneLoader: no loader for scene \"stage\""));
}

}  // namespace
