/*
 * Checks the helpers that walk or change a transform tree. The fixture builds the chain UI
 * Root/Panel/Grid anew for every test, and the tests start from its middle or its end to see how
 * far an operation reaches up or down.
 */
#include "engine/engine.h"
#include "engine/testing/world.h"
#include "foundation/utils.h"

#include <gtest/gtest.h>

namespace {

using Brightfen::Utils;
using engine::testing::World;

class Panel : public engine::Component {};

struct UtilsSceneTest : ::testing::Test {
  World world;
  engine::SceneObject* root = engine::CreateObject("UI Root");
  // Parents are declared before their children because these initialisers run in order and use the
  // pointer above.
  engine::SceneObject* panel = engine::CreateObject("Panel", &root->GetTransform());
  engine::SceneObject* grid = engine::CreateObject("Grid", &panel->GetTransform());
};

TEST_F(UtilsSceneTest, FindInParentsPrefersTheObjectItselfThenWalksUp) {
  Panel* outer = root->AddComponent<Panel>();
  EXPECT_EQ(Utils::FindInParents<Panel>(&grid->GetTransform()), outer);
  Panel* own = grid->AddComponent<Panel>();
  EXPECT_EQ(Utils::FindInParents<Panel>(&grid->GetTransform()), own);
  EXPECT_EQ(Utils::FindInParents<Panel>(nullptr), nullptr);
  // An object with no parent and no Panel ends the walk at once with null.
  engine::SceneObject* loose = engine::CreateObject("loose");
  EXPECT_EQ(Utils::FindInParents<Panel>(&loose->GetTransform()), nullptr);
}

TEST_F(UtilsSceneTest, PathLayersAndReparenting) {
  EXPECT_EQ(Utils::GetHierarchyPath(&grid->GetTransform()), "UI Root/Panel/Grid");
  EXPECT_EQ(Utils::GetHierarchyPath(nullptr), "");

  Utils::SetLayerRecursively(panel, 5);
  EXPECT_EQ(root->Layer(), 0);
  EXPECT_EQ(panel->Layer(), 5);
  EXPECT_EQ(grid->Layer(), 5);

  engine::Transform& item = engine::CreateObject("item")->GetTransform();
  item.SetLocalPosition({3, 4, 5});
  item.SetLocalEulerAngles({0, 0, 45});
  item.SetLocalScale({2, 2, 2});
  // With the flags false and true, the position goes from (3, 4, 5) to zero and the scale from 2
  // to 1, while the 45 degree rotation is kept.
  Utils::SetParentAndResetLocalTransform(&grid->GetTransform(), &item, false, true);
  EXPECT_EQ(item.Parent(), &grid->GetTransform());
  EXPECT_EQ(item.LocalPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(item.LocalEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_EQ(item.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
