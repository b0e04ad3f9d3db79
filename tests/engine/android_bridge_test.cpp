/*
 * Drives calls from C++ into Java objects that are put together here from lambdas and fields. A
 * test installs an activity, reaches it through the player class's static field, and then calls
 * methods or reads fields through an ObjectRef; each answer is a Result holding either a value or
 * an error text. The current activity, the defined classes, the count of live references, the
 * record of calls and the threads' attachment all belong to the static Bridge, so the fixture
 * resets it before and after each test. Later tests read that count and that record to check
 * ownership and threading.
 */
#include "engine/android_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::android::Args;
using engine::android::Bridge;
using engine::android::CallRecord;
using engine::android::ClassRef;
using engine::android::JavaException;
using engine::android::JavaObject;
using engine::android::JavaObjectPtr;
using engine::android::JavaType;
using engine::android::ObjectRef;
using engine::android::Result;

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

class AndroidBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset also detaches the calling thread, so attaching has to come second; the other way
    // round, each test would start detached.
    Bridge::Reset();
    Bridge::AttachCurrentThread();
  }
  void TearDown() override { Bridge::Reset(); }

  // An activity whose methods take every argument type and answer every result type.
  static JavaObjectPtr MakeActivity() {
    // Each lambda holds the next object by shared pointer, activity to resources to metrics, so
    // the whole chain lives as long as the activity does.
    auto metrics = std::make_shared<JavaObject>("test.DisplayMetrics");
    metrics->SetField("densityDpi", 420).SetField("name", std::string("phone")).SetField("tall", true);
    auto resources = std::make_shared<JavaObject>("test.Resources");
    resources->Method("getDisplayMetrics", [metrics] { return metrics; });
    auto activity = std::make_shared<JavaObject>("test.Activity");
    // Method takes the Java signature from the lambda's own parameters and result. AddMethod is
    // told the signature instead, which is how "lies" can be declared int and still answer a
    // string. Repeating a name, as with "pick", adds an overload and does not replace the earlier
    // one.
    activity->Method("getResources", [resources] { return resources; })
        .Method("join",
                [](const std::string& a, const Strings& b, const Ints& c, bool d, int e) {
                  // Every list element is followed by a comma, the last one too, so {"x", "y"}
                  // becomes "x,y," and an empty list leaves nothing between its bars.
                  std::string text = a + "|";
                  for (const auto& s : b) text += s + ",";
                  text += "|";
                  for (int n : c) text += std::to_string(n) + ",";
                  return text + "|" + (d ? "true" : "false") + "|" + std::to_string(e);
                })
        .Method("twice", [](int n) { return 2 * n; })
        .Method("isEven", [](int n) { return n % 2 == 0; })
        .Method("pick", [](const std::string& s) { return "string " + s; })
        .Method("pick", [](int n) { return "int " + std::to_string(n); })
        .Method("pick", [](const std::string& s, bool b) { return s + (b ? " yes" : " no"); })
        .Method("nothing", [] {})
        .Method("nobody", [] { return JavaObjectPtr{}; })
        .Method("fail", [](const std::string& why) -> int { throw JavaException(why); })
        .Method("crash", []() -> std::string { throw 7; })
        .AddMethod("lies", {}, JavaType::Int, [](const Args&) { return std::string("not an int"); });
    return activity;
  }

  // The checks are EXPECT and not ASSERT because a fatal assertion returns without a value, which
  // a function returning an ObjectRef cannot do. The class reference is a local and dies on
  // return, so the caller is left with exactly one live reference.
  static ObjectRef CurrentActivity() {
    auto player = ClassRef::Find(engine::android::kPlayerClass);
    EXPECT_TRUE(player) << player.ErrorText();
    auto activity = player.Value().GetStatic<ObjectRef>(engine::android::kCurrentActivityField);
    EXPECT_TRUE(activity) << activity.ErrorText();
    // Moving out of the local result hands its reference over, so no second one is counted.
    return std::move(activity).Value();
  }
};

TEST_F(AndroidBridge, CallsPassEveryArgumentTypeAndAnswerEveryResultType) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  EXPECT_EQ(activity.ClassName(), "test.Activity");

  auto joined = activity.Call<std::string>("join", {std::string("a"), Strings{"x", "y"}, Ints{1, 2}, true, 5});
  ASSERT_TRUE(joined) << joined.ErrorText();
  EXPECT_EQ(joined.Value(), "a|x,y,|1,2,|true|5");
  EXPECT_EQ(activity.Call<int>("twice", {21}).Value(), 42);
  EXPECT_TRUE(activity.Call<bool>("isEven", {4}).Value());
  EXPECT_FALSE(activity.Call<bool>("isEven", {3}).Value());
  EXPECT_TRUE(activity.Call("nothing"));
  // A call for void drops whatever the method answers.
  EXPECT_TRUE(activity.Call("twice", {1}));

  // The chain a banner height takes: two getters, then an int field.
  auto resources = activity.Call<ObjectRef>("getResources");
  // This has to be fatal, since the next line uses the value, and a failed Result has none to call
  // through.
  ASSERT_TRUE(resources) << resources.ErrorText();
  auto metrics = resources.Value().Call<ObjectRef>("getDisplayMetrics");
  ASSERT_TRUE(metrics) << metrics.ErrorText();
  EXPECT_EQ(metrics.Value().ClassName(), "test.DisplayMetrics");
  EXPECT_EQ(metrics.Value().Get<int>("densityDpi").Value(), 420);
  EXPECT_EQ(metrics.Value().Get<std::string>("name").Value(), "phone");
  EXPECT_TRUE(metrics.Value().Get<bool>("tall").Value());
}

TEST_F(AndroidBridge, OverloadsArePickedByArgumentTypes) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  // All three overloads answer a string, so only the arguments can decide: the first two calls
  // differ in type, and the third in number.
  EXPECT_EQ(activity.Call<std::string>("pick", {std::string("s")}).Value(), "string s");
  EXPECT_EQ(activity.Call<std::string>("pick", {3}).Value(), "int 3");
  EXPECT_EQ(activity.Call<std::string>("pick", {std::string("s"), false}).Value(), "s no");
}

TEST_F(AndroidBridge, StaticCallsAndFieldsOnAClassFoundByName) {
  auto plugin = Bridge::DefineClass("com.example.Plugin");
  // The method writes to this local by reference, while the class stays defined until TearDown, so
  // nothing may call Activate after the test body ends.
  std::vector<Strings> got;
  plugin->Method("Activate", [&got](const std::string& a, const std::string& b) {
    got.push_back({a, b});
    return 1;
  });
  plugin->SetField("VERSION", 3);
  EXPECT_EQ(Bridge::DefineClass("com.example.Plugin"), plugin);  // defined once

  auto cls = ClassRef::Find("com.example.Plugin");
  ASSERT_TRUE(cls) << cls.ErrorText();
  auto answer = cls.Value().CallStatic<int>("Activate", {std::string("id"), std::string("key")});
  ASSERT_TRUE(answer) << answer.ErrorText();
  EXPECT_EQ(answer.Value(), 1);
  EXPECT_EQ(got, (std::vector<Strings>{{"id", "key"}}));
  EXPECT_EQ(cls.Value().GetStatic<int>("VERSION").Value(), 3);

  // Only the three uses through ClassRef are recorded, in the order they were made; defining the
  // class, its method and its field leaves no record.
  const auto calls = Bridge::Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, CallRecord::Kind::FindClass);
  EXPECT_EQ(calls[0].className, "com.example.Plugin");
  EXPECT_EQ(calls[1].kind, CallRecord::Kind::CallStatic);
  EXPECT_EQ(calls[1].member, "Activate");
  EXPECT_EQ(calls[1].args, (Args{std::string("id"), std::string("key")}));
  EXPECT_EQ(calls[2].kind, CallRecord::Kind::GetStaticField);
  EXPECT_EQ(calls[2].member, "VERSION");
}

TEST_F(AndroidBridge, EveryFailureIsAnErrorNamingTheClassAndMember) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  // A second reference to the same activity is released here, so the last case can fail on it
  // while the other cases go on using the first.
  ObjectRef released = CurrentActivity();
  released.Release();
  // The references to the activity's resources along this chain are temporaries that die at the
  // end of the statement; metrics holds its own and stays usable.
  ObjectRef metrics = activity.Call<ObjectRef>("getResources").Value().Call<ObjectRef>("getDisplayMetrics").Value();

  struct Case {
    const char* name;
    std::function<std::string()> run;   // the error text, empty when the call worked
    std::vector<std::string> expected;  // fragments of the text
  };
  // A call that works gives an empty text, so a case that wrongly succeeds is caught by the check
  // for emptiness in the loop. Being generic, it takes a Result of any type.
  auto text = [](const auto& result) { return result.Ok() ? std::string() : result.ErrorText(); };
  // The expected texts spell types the Java way: a bool is boolean, a vector of strings is
  // String[], and overloads are joined with "or" in the order they were added.
  const std::vector<Case> cases = {
      {"missing class",
       [&] { return text(ClassRef::Find("com.example.Missing")); },
       {"class com.example.Missing not found"}},
      {"missing static field",
       [&] { return text(ClassRef::Find(engine::android::kPlayerClass).Value().GetStatic<ObjectRef>("nope")); },
       {engine::android::kPlayerClass, "has no field nope"}},
      {"missing field",
       [&] { return text(metrics.Get<int>("widthPixels")); },
       {"test.DisplayMetrics has no field widthPixels"}},
      {"field of another type",
       [&] { return text(metrics.Get<int>("name")); },
       {"test.DisplayMetrics.name is String, not int"}},
      {"missing method", [&] { return text(activity.Call("getToast")); }, {"test.Activity has no method getToast"}},
      {"too few arguments",
       [&] { return text(activity.Call<int>("twice")); },
       {"test.Activity.twice takes (int), not ()"}},
      {"too many arguments",
       [&] {
         return text(activity.Call<int>("twice", {1, 2}));
       },
       {"test.Activity.twice takes (int), not (int, int)"}},
      {"wrong argument type",
       [&] { return text(activity.Call<int>("twice", {true})); },
       {"test.Activity.twice takes (int), not (boolean)"}},
      {"no overload fits",
       [&] { return text(activity.Call<std::string>("pick", {Strings{}})); },
       {"test.Activity.pick takes (String) or (int) or (String, boolean), not (String[])"}},
      {"wrong result type",
       [&] { return text(activity.Call<std::string>("twice", {1})); },
       {"test.Activity.twice returns int, not String"}},
      {"Java exception",
       [&] { return text(activity.Call<int>("fail", {std::string("disk on fire")})); },
       {"test.Activity.fail threw: disk on fire"}},
      {"anything else thrown",
       [&] { return text(activity.Call<std::string>("crash")); },
       {"test.Activity.crash threw an unknown exception"}},
      {"null object returned",
       [&] { return text(activity.Call<ObjectRef>("nobody")); },
       {"test.Activity.nobody returned null"}},
      {"method answering against its declaration",
       [&] { return text(activity.Call<int>("lies")); },
       {"test.Activity.lies returned String, though it is declared int"}},
      {"released reference",
       [&] { return text(released.Call<int>("twice", {1})); },
       {"test.Activity.twice: the reference was released"}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, which would otherwise show only the line of the shared
    // loop.
    SCOPED_TRACE(c.name);
    const std::string error = c.run();
    ASSERT_FALSE(error.empty());
    for (const std::string& fragment : c.expected) EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

TEST_F(AndroidBridge, NoActivityIsAnError) {
  // The player class is found even without an activity; the failure comes one step later, when its
  // field is read and holds null.
  auto player = ClassRef::Find(engine::android::kPlayerClass);
  ASSERT_TRUE(player);
  auto activity = player.Value().GetStatic<ObjectRef>(engine::android::kCurrentActivityField);
  ASSERT_FALSE(activity);
  EXPECT_EQ(activity.ErrorText(), std::string(engine::android::kPlayerClass) + ".currentActivity is null");
}

TEST_F(AndroidBridge, ReferencesAreReleasedByReleaseAndDestruction) {
  Bridge::SetCurrentActivity(MakeActivity());
  // Installing an activity takes no counted reference, so the counts below are exactly the
  // references made in this test.
  ASSERT_EQ(Bridge::LiveReferences(), 0u);
  {
    ObjectRef activity = CurrentActivity();  // the player class's reference died inside
    EXPECT_EQ(Bridge::LiveReferences(), 1u);
    ObjectRef copy = activity;
    EXPECT_EQ(Bridge::LiveReferences(), 2u);
    // A move passes the reference on, so the count stays at 2, whereas the copy before it raised
    // the count from 1.
    ObjectRef moved = std::move(copy);
    EXPECT_EQ(Bridge::LiveReferences(), 2u);
    // The second release must do nothing: the count goes from 2 to 1 and not to 0, or the
    // activity's own reference would be lost from it.
    moved.Release();
    moved.Release();
    EXPECT_TRUE(moved.Released());
    EXPECT_EQ(Bridge::LiveReferences(), 1u);
    EXPECT_FALSE(moved.Call<int>("twice", {1}));
    EXPECT_EQ(activity.Call<int>("twice", {1}).Value(), 2);  // the copy's release left it alone
    // Copying a released reference gives another released one and adds nothing to the count.
    ObjectRef fromReleased = moved;
    EXPECT_TRUE(fromReleased.Released());
    EXPECT_EQ(Bridge::LiveReferences(), 1u);
  }
  EXPECT_EQ(Bridge::LiveReferences(), 0u);
  {
    // Class references are counted in the same total as object references.
    auto cls = ClassRef::Find(engine::android::kPlayerClass);
    EXPECT_EQ(Bridge::LiveReferences(), 1u);
  }
  EXPECT_EQ(Bridge::LiveReferences(), 0u);
}

TEST_F(AndroidBridge, ResetLeavesOldReferencesFailingAndThreadsDetached) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  // The activity reference is still in scope when the count is read below, so the zero comes from
  // Reset and not from a destructor.
  Bridge::Reset();
  EXPECT_FALSE(Bridge::IsCurrentThreadAttached());
  EXPECT_EQ(Bridge::LiveReferences(), 0u);
  EXPECT_FALSE(activity.Call<int>("twice", {1}));
  EXPECT_FALSE(ClassRef::Find(engine::android::kPlayerClass).Value().GetStatic<ObjectRef>("currentActivity"));
}

TEST_F(AndroidBridge, TheRecordSaysWhetherTheCallingThreadWasAttached) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  // CurrentActivity has already recorded a class lookup and a field read; dropping them makes the
  // two calls below records 0 and 1.
  Bridge::ClearCalls();
  Bridge::DetachCurrentThread();
  EXPECT_TRUE(activity.Call<int>("twice", {1}));  // served all the same
  Bridge::AttachCurrentThread();
  EXPECT_TRUE(activity.Call<int>("twice", {2}));
  // Each record keeps the attachment as it was at its call, so attaching again later does not
  // alter the first one.
  const auto calls = Bridge::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].attached);
  EXPECT_TRUE(calls[1].attached);
  EXPECT_EQ(calls[1].className, "test.Activity");
  EXPECT_EQ(calls[1].member, "twice");
  EXPECT_EQ(calls[1].args, (Args{2}));
  EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
}

TEST_F(AndroidBridge, TheRecordKeepsTheLatestCalls) {
  Bridge::SetCurrentActivity(MakeActivity());
  ObjectRef activity = CurrentActivity();
  // This makes ten calls more than the record holds, on top of the two records from
  // CurrentActivity. The oldest are dropped, and the last i, the limit plus 9, must be at the
  // back.
  for (int i = 0; i < static_cast<int>(Bridge::kRecordLimit) + 10; ++i) (void)activity.Call<int>("twice", {i});
  const auto calls = Bridge::Calls();
  ASSERT_EQ(calls.size(), Bridge::kRecordLimit);
  EXPECT_EQ(calls.back().args, (Args{static_cast<int>(Bridge::kRecordLimit) + 9}));
  Bridge::ClearCalls();
  EXPECT_TRUE(Bridge::Calls().empty());
}

TEST_F(AndroidBridge, AMethodMayCallTheBridgeAgain) {
  auto inner = Bridge::DefineClass("test.Inner");
  inner->Method("value", [] { return 9; });
  auto activity = std::make_shared<JavaObject>("test.Activity");
  activity->Method("viaInner", [] {
    // This runs inside a bridge call. A bridge that held a plain mutex while running a method
    // would hang here.
    auto cls = ClassRef::Find("test.Inner");
    // Throwing turns a failed inner lookup into an error of the outer call, with the inner text
    // kept.
    if (!cls) throw JavaException(cls.ErrorText());
    return cls.Value().CallStatic<int>("value").Value() + 1;
  });
  Bridge::SetCurrentActivity(activity);
  EXPECT_EQ(CurrentActivity().Call<int>("viaInner").Value(), 10);
}

TEST_F(AndroidBridge, CallsFromWorkerThreads) {
  auto counter = std::make_shared<std::atomic<int>>(0);
  auto activity = std::make_shared<JavaObject>("test.Activity");
  // Several workers can be inside this method at once, hence the atomic. fetch_add answers the
  // value before the addition, so adding n again gives the new total.
  activity->Method("add", [counter](int n) { return counter->fetch_add(n) + n; });
  Bridge::SetCurrentActivity(activity);
  Bridge::ClearCalls();

  constexpr int kThreads = 8;
  // Each round records a class lookup, a field read and the call itself, so 8 threads of 100
  // rounds make 2400 records. Raising either number past the record's limit would drop the oldest
  // and break the count of adds.
  constexpr int kCalls = 100;  // three records a call, within the record's limit
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs; failures
    // may be captured by reference because the workers are joined before it goes.
    workers.emplace_back([&failures, t] {
      Bridge::AttachCurrentThread();
      for (int i = 0; i < kCalls; ++i) {
        // Each worker finds its own references, copies and releases them, and defines classes,
        // while the others call.
        ObjectRef act = CurrentActivity();
        ObjectRef copy = act;
        if (!copy.Call<int>("add", {1})) failures++;
        // Defining a class of a known name answers the existing one, so each worker creates its
        // class once and afterwards only sets the field again.
        Bridge::DefineClass("test.Worker" + std::to_string(t))->SetField("i", i);
      }
      Bridge::DetachCurrentThread();
    });
  }
  // The totals, the live references and the record are final only once every worker has finished.
  for (auto& w : workers) w.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(counter->load(), kThreads * kCalls);
  EXPECT_EQ(Bridge::LiveReferences(), 0u);
  const auto calls = Bridge::Calls();
  std::set<std::thread::id> threads;
  int adds = 0;
  for (const CallRecord& c : calls) {
    // Attachment belongs to a thread, so this holds only because each worker attached itself
    // before its first call.
    EXPECT_TRUE(c.attached);
    threads.insert(c.thread);
    if (c.member == "add") adds++;
  }
  EXPECT_EQ(adds, kThreads * kCalls);
  EXPECT_EQ(threads.size(), static_cast<std::size_t>(kThreads));
  // The main thread made no calls after the record was cleared, so its id must not appear among
  // the callers.
  EXPECT_FALSE(threads.count(std::this_thread::get_id()));
}

}  // namespace
