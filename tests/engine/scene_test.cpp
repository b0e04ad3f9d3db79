/*
 * Follows objects through scene loads, across the kept scene and out of templates. SetUp registers
 * two scene builders, which run when their scene is loaded. SceneManager::LoadScene only requests
 * the change: the old scene stays active until the end of the next step, while the World helper
 * returns with the scene already in place. Objects marked to be kept move to a separate scene that
 * a load does not clear.
 */
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

class Marker : public engine::Component {
 public:
  // Shared by all instances and so by all tests in the process, which is why SetUp sets it back to
  // zero.
  static inline int destroyed = 0;

 protected:
  void OnDestroy() override { destroyed++; }
};

struct SceneTest : ::testing::Test {
  void SetUp() override {
    Marker::destroyed = 0;
    engine::SceneManager::Register("first", [](engine::Scene&) {
      engine::CreateObject("keeper")->AddComponent<Marker>();
      engine::CreateObject("local")->AddComponent<Marker>();
    });
    engine::SceneManager::Register("second",
                                   [](engine::Scene&) { engine::CreateObject("newcomer")->AddComponent<Marker>(); });
  }
  // Lists names in the order the scene holds its objects, so the comparisons check order as well
  // as content.
  std::vector<std::string> Names(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (auto* o : scene.Objects()) out.push_back(o->Name());
    return out;
  }
  World world;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtFrameEndAndKeepsKeptObjects) {
  ASSERT_TRUE(world.LoadScene("first"));
  // The builder creates "keeper" before "local", so it is at the front.
  engine::SceneObject* keeper = world.GetEngine().ActiveScene().Objects().front();
  engine::KeepAcrossScenes(keeper);
  std::vector<std::string> loaded;
  // Added after the first load, so the list records only the load of "second".
  engine::SceneManager::OnSceneLoaded().Add([&](engine::Scene& s) { loaded.push_back(s.Name()); });

  EXPECT_TRUE(engine::SceneManager::LoadScene("second"));
  EXPECT_TRUE(engine::SceneManager::IsLoading());
  // "keeper" has already left the active scene, since keeping an object moves it at once and not
  // at the load.
  EXPECT_EQ(Names(engine::SceneManager::ActiveScene()), (std::vector<std::string>{"local"}));
  world.Step();
  EXPECT_FALSE(engine::SceneManager::IsLoading());
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "second");
  EXPECT_EQ(Names(engine::SceneManager::ActiveScene()), (std::vector<std::string>{"newcomer"}));
  EXPECT_EQ(Names(world.GetEngine().KeptScene()), (std::vector<std::string>{"keeper"}));
  // Of the two markers in "first", only the one on "local" goes down with its scene.
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
  EXPECT_EQ(world.GetEngine().FindAll<Marker>().size(), 2u);
}

TEST_F(SceneTest, KeepingAChildKeepsItsWholeHierarchy) {
  engine::SceneObject* root = engine::CreateObject("root");
  engine::SceneObject* child = engine::CreateObject("child", &root->GetTransform());
  engine::KeepAcrossScenes(child);
  // Keeping works on the whole tree from its root, because a parent and child are not split
  // between scenes.
  EXPECT_EQ(Names(world.GetEngine().KeptScene()), (std::vector<std::string>{"root", "child"}));
  // Parenting under a kept object moves the newcomer to the kept scene too.
  engine::SceneObject* other = engine::CreateObject("other");
  other->GetTransform().SetParent(&child->GetTransform());
  EXPECT_EQ(&other->GetScene(), &world.GetEngine().KeptScene());
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnError) {
  EXPECT_FALSE(engine::SceneManager::LoadScene("nowhere"));
  EXPECT_FALSE(engine::SceneManager::IsLoading());
  EXPECT_TRUE(world.Logged("SceneManager: no scene named \"nowhere\""));
}

TEST_F(SceneTest, TemplatesAreCopiedWithTheirComponentsCreatedTogether) {
  int createdWithChild = 0;
  class Probe : public engine::Component {
   public:
    // A local class cannot use the test's local variables, so the counter is handed in by pointer.
    int* out = nullptr;

   protected:
    void OnCreate() override {
      // The factory adds Probe before it creates "trail". Seeing one child here means OnCreate was
      // held back until the factory had built the whole object, and by then out is set too.
      if (GetTransform().ChildCount() == 1) (*out)++;
    }
  };
  engine::Resources::RegisterTemplate("ball", [&createdWithChild](engine::Transform* parent) {
    engine::SceneObject* ball = engine::CreateObject("ball", parent);
    ball->AddComponent<Probe>()->out = &createdWithChild;
    engine::CreateObject("trail", &ball->GetTransform());
    return ball;
  });
  engine::SceneObject* court = engine::CreateObject("court");
  engine::SceneObject* a = engine::Resources::Instantiate("ball", &court->GetTransform());
  engine::SceneObject* b = engine::Resources::Instantiate("ball");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().Parent(), &court->GetTransform());
  // Both copies, with and without a parent, were complete when their OnCreate ran.
  EXPECT_EQ(createdWithChild, 2);
  EXPECT_EQ(engine::Resources::Instantiate("bat"), nullptr);
  EXPECT_TRUE(world.Logged("Resources: no template \"bat\""));
}

}  // namespace
