/*
 * Checks when components receive their hooks, and in which order, through creation, frames,
 * disabling, destruction, pausing and quitting. Recorder components append each hook to one shared
 * journal, and the tests compare that journal, or parts of it, with the expected sequence.
 * Callbacks set on a Recorder let a test change the scene from inside OnCreate or Update, where
 * the order of steps matters most. The fixture gives every test its own World and an empty
 * journal; frames advance only when a test calls world.Step().
 */
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

// Outlives the objects that write to it, so entries can still be read after their component is
// destroyed.
std::vector<std::string> journal;

// Writes every hook it receives as "<object>.<hook>".
class Recorder : public engine::Component {
 public:
  // Optional; set it inside a BuildScope, because outside one OnCreate has already run when
  // AddComponent returns.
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
    // Noted before the callback runs, since the callback may destroy this very object and Note
    // reads its name.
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
  // The journal is shared by all tests, so entries from the previous one are wiped here.
  void SetUp() override { journal.clear(); }
  World world;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  engine::CreateObject("a")->AddComponent<Recorder>();
  // Both hooks run inside AddComponent, before any frame; OnStart waits for the first step.
  EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable"}));
  world.Step(2);
  // The second frame adds just Update and AfterUpdate: OnStart runs once.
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
  // The hooks held back run when the scope closes, object by object: both of a's come before b's.
  EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"}));
  EXPECT_EQ(seen, "root");
}

TEST_F(LifecycleTest, InactiveObjectCreatesItsComponentsWhenFirstActivated) {
  engine::SceneObject* parent = engine::CreateObject("p");
  // Turned off before the child exists, so the child is never active while its component is added.
  parent->SetActive(false);
  engine::SceneObject* child = engine::CreateObject("c", &parent->GetTransform());
  child->AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(journal.empty());
  // The child was not switched off itself; it is inactive through its parent.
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
  // A repeated disable changes nothing and must not add a second OnDisable.
  r->SetEnabled(false);
  world.Step();
  r->SetEnabled(true);
  // The object going off and on gives the first pair, the component the second. The step in
  // between adds nothing because the component is disabled then.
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
  // Added after the first step and the clear, so the parent's own creation hooks are in the
  // journal too; that is why only its tail is compared below.
  parent->AddComponent<Recorder>()->onUpdate = [&](Recorder& self) {
    engine::Destroy(&self.Object());
    // Read right after Destroy, within the same Update: both the object and the reference to its
    // child's component must still be good.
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
  // Destroying the parent took the child along, which leaves the scene empty.
  EXPECT_TRUE(world.GetEngine().ActiveScene().Objects().empty());
}

TEST_F(LifecycleTest, DestroyNowFromOwnHookIsSafeAndImmediate) {
  engine::SceneObject* o = engine::CreateObject("a");
  engine::Ref<Recorder> ref(o->AddComponent<Recorder>());
  // Destroys the object whose Update is running, so the walk over components has to survive losing
  // its current entry.
  ref->onUpdate = [](Recorder& self) { engine::DestroyNow(&self.Object()); };
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.back(), "a.OnDestroy");
  world.Step();
  // Still the last entry after another frame: no AfterUpdate or Update follows the destruction.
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
    // The callback runs every frame; without this flag the second step would create another "late"
    // object.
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
  // Done before the journal is cleared, so its OnDisable does not count among the entries
  // compared.
  off->SetActive(false);
  journal.clear();
  world.GetEngine().SetPaused(true);
  // Pausing when already paused sends no second Pause.
  world.GetEngine().SetPaused(true);
  world.GetEngine().SetPaused(false);
  world.GetEngine().NotifyQuit();
  EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume", "a.Quit"}));
}

class Thrower : public engine::Component {
 protected:
  // Leaves Update by an exception, which the engine must catch and log under the component's type,
  // hook and object name.
  void Update() override { throw std::runtime_error("bad bounce"); }
};

TEST_F(LifecycleTest, AThrowingUpdateIsLoggedWithItsNameAndTheFrameGoesOn) {
  engine::CreateObject("pitcher")->AddComponent<Thrower>();
  engine::CreateObject("a")->AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(world.Logged("Thrower.Update on \"pitcher\" failed: bad bounce"));
  // The pitcher was created first, so its failing Update came earlier in the frame and the
  // recorder still got all its hooks.
  EXPECT_EQ(journal.back(), "a.AfterUpdate");
}

TEST_F(LifecycleTest, FindsComponentsInSelfChildrenAndParents) {
  engine::SceneObject* root = engine::CreateObject("root");
  engine::SceneObject* mid = engine::CreateObject("mid", &root->GetTransform());
  engine::SceneObject* leaf = engine::CreateObject("leaf", &mid->GetTransform());
  Recorder* atMid = mid->AddComponent<Recorder>();
  Recorder* atLeaf = leaf->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), atMid);
  // The search upwards begins with the object itself, so the leaf finds its own component before
  // mid's.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), atLeaf);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{atMid, atLeaf}));
  // This hides the leaf as well, so searches find neither component unless the argument asks for
  // inactive ones too.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), atMid);
  EXPECT_EQ(world.GetEngine().FindAll<Recorder>().size(), 0u);
  EXPECT_EQ(world.GetEngine().FindAll<Recorder>(true).size(), 2u);
  EXPECT_EQ(atLeaf->TypeName(), "Recorder");
}

}  // namespace

namespace {

// Only AfterUpdate: the Update walk never meets it, the AfterUpdate walk does.
class LateOnly : public engine::Component {
 public:
  int afterUpdates = 0;

 protected:
  void AfterUpdate() override { afterUpdates++; }
};

// Names of the objects that updated, in order. The dot in ".Update" keeps "a.AfterUpdate" out, and
// cutting those 7 characters turns "a.Update" into "a".
std::vector<std::string> Updates() {
  std::vector<std::string> out;
  for (const std::string& line : journal) {
    if (line.ends_with(".Update")) out.push_back(line.substr(0, line.size() - 7));
  }
  return out;
}

TEST_F(LifecycleTest, UpdatesKeepCreationOrderThroughDisablingReactivatingAndRemoval) {
  std::vector<Recorder*> rs;
  for (const char* name : {"a", "b", "c", "d", "e"}) rs.push_back(engine::CreateObject(name)->AddComponent<Recorder>());
  LateOnly* late = engine::CreateObject("late")->AddComponent<LateOnly>();
  world.Step();
  // Taken out and back in any order, they come back to their places.
  rs[3]->SetEnabled(false);
  rs[1]->Object().SetActive(false);
  rs[0]->SetEnabled(false);
  rs[3]->SetEnabled(true);
  rs[0]->SetEnabled(true);
  rs[1]->Object().SetActive(true);
  // Removes "c" for good, while the four others stay in the order they were created.
  engine::DestroyNow(rs[2]);
  journal.clear();
  world.Step();
  EXPECT_EQ(Updates(), (Journal{"a", "b", "d", "e"}));
  // One for each of the two steps so far, although this component has no Update of its own.
  EXPECT_EQ(late->afterUpdates, 2);

  // A component that destroys a later one and disables an earlier one in its Update: the later
  // one updates no more this frame, and the walk goes on safely.
  rs[3]->onUpdate = [&rs, last = engine::Ref<engine::SceneObject>(&rs[4]->Object())](Recorder&) {
    engine::DestroyNow(last.Get());
    rs[0]->SetEnabled(false);
  };
  journal.clear();
  world.Step();
  // "a" is still listed because it had updated before "d" disabled it; "e" was destroyed before
  // its turn came.
  EXPECT_EQ(Updates(), (Journal{"a", "b", "d"}));
  journal.clear();
  world.Step();
  // The callback runs again here with its reference to "e" already empty, which DestroyNow has to
  // accept.
  EXPECT_EQ(Updates(), (Journal{"b", "d"}));
}

TEST_F(LifecycleTest, TearingDownManyObjectsLeavesTheSceneAndTheCountsRight) {
  engine::SceneObject* parent = engine::CreateObject("parent");
  std::vector<engine::SceneObject*> children;
  for (int i = 0; i < 50; i++) {
    children.push_back(engine::CreateObject("c" + std::to_string(i), &parent->GetTransform()));
    children.back()->AddComponent<Recorder>();
  }
  world.Step();
  const std::size_t before = world.GetEngine().ComponentCount();
  const std::size_t objects = world.GetEngine().ActiveScene().ObjectCount();
  // Every other child goes, from the front: the rest keep their order and their indexes.
  for (std::size_t i = 0; i < children.size(); i += 2) engine::DestroyNow(children[i]);
  // The even indexes 0 to 48 go, 25 children with one Recorder each.
  EXPECT_EQ(world.GetEngine().ComponentCount(), before - 25);
  EXPECT_EQ(world.GetEngine().ActiveScene().ObjectCount(), objects - 25);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 25u);
  EXPECT_EQ(parent->GetTransform().Child(0)->Object().Name(), "c1");
  EXPECT_EQ(parent->GetTransform().Child(24)->Object().Name(), "c49");
  // The odd children remain, so child 9 has c1, c3, c5 and c7 before it and moves to index 4.
  EXPECT_EQ(children[9]->GetTransform().SiblingIndex(), 4u);
  std::vector<std::string> names;
  for (engine::Transform* t : parent->GetTransform().Children()) names.push_back(t->Object().Name());
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(names[1], "c3");
  // A walk of the children while one of them leaves skips it and goes on.
  std::vector<std::string> walked;
  for (engine::Transform* t : parent->GetTransform().Children()) {
    walked.push_back(t->Object().Name());
    if (walked.size() == 1) engine::DestroyNow(children[5]);
  }
  // The walk has visited c1 when c5 goes, so 24 of the 25 names are seen and c7 follows c3.
  EXPECT_EQ(walked.size(), 24u);
  EXPECT_EQ(walked[1], "c3");
  EXPECT_EQ(walked[2], "c7");
  world.Step();
  engine::DestroyNow(parent);
  // 25 children went first, then c5, and now the parent with its last 24: 25 + 1 + 24 + 1 = 51.
  EXPECT_EQ(world.GetEngine().ActiveScene().ObjectCount(), objects - 51);
  for (engine::SceneObject* o : world.GetEngine().ActiveScene().Objects()) EXPECT_NE(o->Name(), "parent");
}

}  // namespace
