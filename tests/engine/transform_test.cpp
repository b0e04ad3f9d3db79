/*
 * Checks how a transform's local values combine with those of its parents, and how changes and
 * reparenting carry through the hierarchy. Positions are worked out as scale first, then rotation,
 * then translation, going up from child to parent. Setting a world position runs the same steps
 * backwards to find the local one. Reparenting also affects sibling order and whether an object is
 * active.
 */
#include "engine/engine.h"
#include "engine/testing/world.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

using engine::testing::World;

// Compares each component with a tolerance, since rotations leave small float errors that exact
// equality would reject.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Members are built in the order they are declared, so the world exists before the two objects are
// created.
struct TransformTest : ::testing::Test {
  World world;
  engine::Transform& parent = engine::CreateObject("parent")->GetTransform();
  engine::Transform& child = engine::CreateObject("child")->GetTransform();
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved by
  // 10 along x.
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(child.EulerAngles(), {0, 0, 90});
  child.SetPosition({10, -4, 0});
  // Backwards: (10, -4, 0) less the parent's position is (0, -4, 0), turned back it is (-4, 0, 0),
  // and halved it is (-2, 0, 0).
  ExpectNear(child.LocalPosition(), {-2, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
}

// World matrices are kept between changes: every change above must still reach the grandchild.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  engine::Transform& grandchild = engine::CreateObject("grandchild")->GetTransform();
  child.SetParent(&parent, false);
  grandchild.SetParent(&child, false);
  grandchild.SetLocalPosition({1, 0, 0});
  // Reading between the changes matters: it gives the grandchild a kept value that the next change
  // has to replace.
  ExpectNear(grandchild.Position(), {1, 0, 0});
  parent.SetLocalPosition({10, 0, 0});
  ExpectNear(grandchild.Position(), {11, 0, 0});
  child.SetLocalEulerAngles({0, 0, 90});
  ExpectNear(grandchild.Position(), {10, 1, 0});
  parent.SetLocalScale({2, 2, 2});
  ExpectNear(grandchild.Position(), {10, 2, 0});
  // Under a parent at x = 10 with scale 2, world zero means a local x of (0 - 10) / 2 = -5. The
  // grandchild keeps its turned and doubled offset of (0, 2, 0).
  child.SetPosition({0, 0, 0});
  ExpectNear(grandchild.Position(), {0, 2, 0});
  engine::Transform& other = engine::CreateObject("other")->GetTransform();
  other.SetLocalPosition({-5, 0, 0});
  child.SetParent(&other, false);
  ExpectNear(grandchild.Position(), {-5 - 5, 1, 0});  // child's local (-5, 0, 0) was kept
  child.SetParent(nullptr, false);
  // With no parent the child's local (-5, 0, 0) becomes its world position, and the grandchild's
  // offset is no longer scaled.
  ExpectNear(grandchild.Position(), {-5, 1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
  parent.SetLocalPosition({5, 5, 0});
  parent.SetLocalScale({2, 2, 1});
  child.SetLocalPosition({1, 1, 0});
  // Passing true keeps the world values, so the local ones are recomputed: (1 - 5) / 2 = -2 for x
  // and y, and a scale of 1 / 2.
  child.SetParent(&parent, true);
  ExpectNear(child.Position(), {1, 1, 0});
  ExpectNear(child.LocalPosition(), {-2, -2, 0});
  ExpectNear(child.LocalScale(), {0.5f, 0.5f, 1});

  // Passing false keeps the local values instead, so the child jumps to where they put it without
  // a parent.
  child.SetParent(nullptr, false);
  ExpectNear(child.Position(), {-2, -2, 0});
  EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  engine::Transform& second = engine::CreateObject("second")->GetTransform();
  child.SetParent(&parent);
  second.SetParent(&parent);
  EXPECT_EQ(parent.Child(0), &child);
  EXPECT_EQ(parent.Child(1), &second);
  second.SetAsFirstSibling();
  EXPECT_EQ(parent.Child(0), &second);
  EXPECT_EQ(child.SiblingIndex(), 1u);
  // A parent placed under its own child would close a loop, so the call returns false and leaves
  // the parent at the root.
  EXPECT_FALSE(parent.SetParent(&child));
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(parent.Find("child"), &child);
  EXPECT_EQ(parent.Find("missing"), nullptr);
}

TEST(TransformEuler, RoundTripsAndNormalizes) {
  // Angles come back as their equivalent from 0 up to 360, so -90 returns as 270, 450 as 90 and
  // -20 as 340.
  struct Case {
    glm::vec3 in;
    glm::vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},    {{0, 0, -90}, {0, 0, 270}},   {{30, 45, 60}, {30, 45, 60}},
      {{0, 0, 450}, {0, 0, 90}}, {{10, 200, 0}, {10, 200, 0}}, {{-20, 0, 10}, {340, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectNear(engine::Transform::ToEuler(engine::Transform::FromEuler(c.in)), c.out, 1e-3f);
  }
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  parent.Object().SetActive(false);
  child.SetParent(&parent);
  // The object's own flag stays on; only the state combined with its parents turns off, which is
  // why detaching it is enough to make it active again.
  EXPECT_TRUE(child.Object().ActiveSelf());
  EXPECT_FALSE(child.Object().ActiveInHierarchy());
  child.SetParent(nullptr);
  EXPECT_TRUE(child.Object().ActiveInHierarchy());
}

}  // namespace
