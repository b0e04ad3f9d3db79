/*
 * Follows callbacks from being connected to an event until they are removed. Subscriptions keeps a
 * token for each callback it adds, so that RemoveAll can take them off several events together.
 * Removal reaches into the events, so they must still exist at that point; Forget is for those
 * that do not.
 */
#include "engine/subscriptions.h"

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::Subscriptions;

// The call count is static so that it can still be read after the listener, and its list with it,
// has been destroyed.
struct Listener : engine::Component {
  static inline int calls = 0;
  std::vector<std::string> heard;
  void OnText(const std::string& text) {
    calls++;
    heard.push_back(text);
  }
  void OnPing() { heard.push_back("ping"); }
};

TEST(Subscriptions, CallsMembersWhileTheOwnerLivesAndRemovesEveryCallbackTogether) {
  engine::testing::World world;
  Event<const std::string&> texts;
  Event<> pings;
  Listener* listener = engine::CreateObject("listener")->AddComponent<Listener>();
  Subscriptions subscriptions;
  subscriptions.Connect(texts, engine::Ref<Listener>(listener), &Listener::OnText);
  // The owner is held as a plain Component while the member belongs to Listener, so Connect has to
  // accept a reference to the base type.
  subscriptions.Connect(pings, engine::Ref<engine::Component>(listener), &Listener::OnPing);
  int plain = 0;
  subscriptions.Add(pings, [&] { plain++; });
  EXPECT_EQ(subscriptions.Count(), 3u);

  texts.Raise("a");
  pings.Raise();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"a", "ping"}));
  EXPECT_EQ(plain, 1);

  subscriptions.RemoveAll();
  EXPECT_TRUE(subscriptions.Empty());
  EXPECT_TRUE(texts.Empty());
  EXPECT_TRUE(pings.Empty());
  texts.Raise("b");
  pings.Raise();
  EXPECT_EQ(listener->heard.size(), 2u);
  EXPECT_EQ(plain, 1);
}

TEST(Subscriptions, ACallbackLeftBehindDoesNothingOnceItsOwnerIsGone) {
  engine::testing::World world;
  Event<const std::string&> texts;
  Subscriptions subscriptions;
  {
    engine::SceneObject* object = engine::CreateObject("listener");
    subscriptions.Connect(texts, engine::Ref<Listener>(object->AddComponent<Listener>()), &Listener::OnText);
    engine::DestroyNow(object);
  }
  const int before = Listener::calls;
  texts.Raise("after");
  EXPECT_EQ(Listener::calls, before) << "the destroyed listener is not called";
  // The owner's end silences the callback but does not unregister it; the event still counts it
  // until RemoveAll.
  EXPECT_EQ(texts.Count(), 1u);
  subscriptions.RemoveAll();
  EXPECT_TRUE(texts.Empty());
}

TEST(Subscriptions, ForgetDropsTheTokensOfEventsThatAreGone) {
  Subscriptions subscriptions;
  {
    auto gone = std::make_unique<Event<>>();
    subscriptions.Add(*gone, [] {});
  }
  subscriptions.Forget();  // RemoveAll here would touch the destroyed event
  EXPECT_TRUE(subscriptions.Empty());
  // Forget left no tokens, so this call has no event to reach.
  subscriptions.RemoveAll();
}

}  // namespace
