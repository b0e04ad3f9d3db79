#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

std::vector<std::string> journal;

// Writes every hook it receives as "<object>.<hook>".
class Recorder : public engine::Component {
 public:
  std::function<void(Recorder&)> onCreate;
  std::function<void(Recorder&)> onUpdate;

 protected:
  void OnCreate() override {
    Note("OnCreate");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnStart() override { Note("OnStart"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void AfterUpdate() override { Note("AfterUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) { journal.push_back(Name() + "." + hook); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  World world;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  engine::CreateObject("a")->AddComponent<Recorder>();
  EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable"}));
  world.Step(2);
  EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable", "a.OnStart", "a.Update", "a.AfterUpdate", "a.Update",
                              "a.AfterUpdate"}));
}

TEST_F(LifecycleTest, BuildDefersCreationUntilEveryObjectExists) {
  // Settings assigned after AddComponent inside a build are visible to OnCreate.
  std::string seen;
  {
    engine::BuildScope build;
    auto* r = engine::CreateObject("a")->AddComponent<Recorder>();
    r->onCreate = [&seen](Recorder& self) { seen = self.Object().GetTransform().Parent() ? "child" : "root"; };
    engine::CreateObject("b")->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"}));
  EXPECT_EQ(seen, "root");
}

TEST_F(LifecycleTest, InactiveObjectCreatesItsComponentsWhenFirstActivated) {
  engine::SceneObject* parent = engine::CreateObject("p");
  parent->SetActive(false);
  engine::SceneObject* child = engine::CreateObject("c", &parent->GetTransform());
  child->AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  world.Step();
  EXPECT_EQ(journal, (Journal{"c.OnCreate", "c.OnEnable", "c.OnStart", "c.Update", "c.AfterUpdate"}));
}

TEST_F(LifecycleTest, DeactivationAndDisablingPairEnableWithDisable) {
  engine::SceneObject* o = engine::CreateObject("a");
  Recorder* r = o->AddComponent<Recorder>();
  world.Step();
  journal.clear();
  o->SetActive(false);
  o->SetActive(true);
  r->SetEnabled(false);
  r->SetEnabled(false);
  world.Step();
  r->SetEnabled(true);
  EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForFrameEndAndRefsReadNone) {
  engine::SceneObject* parent = engine::CreateObject("p");
  engine::SceneObject* child = engine::CreateObject("c", &parent->GetTransform());
  child->AddComponent<Recorder>();
  engine::Ref<engine::SceneObject> parentRef(parent);
  engine::Ref<Recorder> childRef(child->GetComponent<Recorder>());
  world.Step();
  journal.clear();

  bool aliveAfterTheCall = false;
  parent->AddComponent<Recorder>()->onUpdate = [&](Recorder& self) {
    engine::Destroy(&self.Object());
    aliveAfterTheCall = self.Object().IsAlive() && childRef;
  };
  world.Step();
  EXPECT_TRUE(aliveAfterTheCall);
  // Destroyed at the end of the frame: disables first, then destroys, parents before children.
  const Journal tail(journal.end() - 4, journal.end());
  EXPECT_EQ(tail, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(parentRef, nullptr);
  EXPECT_TRUE(world.GetEngine().ActiveScene().Objects().empty());
}

TEST_F(LifecycleTest, DestroyNowFromOwnHookIsSafeAndImmediate) {
  engine::SceneObject* o = engine::CreateObject("a");
  engine::Ref<Recorder> ref(o->AddComponent<Recorder>());
  ref->onUpdate = [](Recorder& self) { engine::DestroyNow(&self.Object()); };
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.back(), "a.OnDestroy");
  world.Step();
  EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  engine::SceneObject* o = engine::CreateObject("a");
  Recorder* first = o->AddComponent<Recorder>();
  o->AddComponent<Recorder>();
  engine::DestroyNow(first);
  EXPECT_TRUE(o->IsAlive());
  EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  engine::SceneObject* o = engine::CreateObject("a");
  bool added = false;
  o->AddComponent<Recorder>()->onUpdate = [&added](Recorder& self) {
    if (added) return;
    added = true;
    engine::CreateObject("late")->AddComponent<Recorder>();
    (void)self;
  };
  world.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Update"), 0);
  world.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.OnStart"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Update"), 1);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachActiveComponents) {
  engine::CreateObject("a")->AddComponent<Recorder>();
  engine::SceneObject* off = engine::CreateObject("off");
  off->AddComponent<Recorder>();
  off->SetActive(false);
  journal.clear();
  world.GetEngine().SetPaused(true);
  world.GetEngine().SetPaused(true);
  world.GetEngine().SetPaused(false);
  world.GetEngine().NotifyQuit();
  EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume", "a.Quit"}));
}

class Thrower : public engine::Component {
 protected:
  void Update() override { throw std::runtime_error("bad bounce"); }
};

TEST_F(LifecycleTest, AThrowingUpdateIsLoggedWithItsNameAndTheFrameGoesOn) {
  engine::CreateObject("pitcher")->AddComponent<Thrower>();
  engine::CreateObject("a")->AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(world.Logged("Thrower.Update on \"pitcher\" failed: bad bounce"));
  EXPECT_EQ(journal.back(), "a.AfterUpdate");
}

TEST_F(LifecycleTest, FindsComponentsInSelfChildrenAndParents) {
  engine::SceneObject* root = engine::CreateObject("root");
  engine::SceneObject* mid = engine::CreateObject("mid", &root->GetTransform());
  engine::SceneObject* leaf = engine::CreateObject("leaf", &mid->GetTransform());
  Recorder* atMid = mid->AddComponent<Recorder>();
  Recorder* atLeaf = leaf->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), atMid);
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), atLeaf);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{atMid, atLeaf}));
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), atMid);
  EXPECT_EQ(world.GetEngine().FindAll<Recorder>().size(), 0u);
  EXPECT_EQ(world.GetEngine().FindAll<Recorder>(true).size(), 2u);
  EXPECT_EQ(atLeaf->TypeName(), "Recorder");
}

}  // namespace
