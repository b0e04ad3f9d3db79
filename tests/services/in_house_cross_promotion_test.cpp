// The in-house cross-promotion helper over the engine's bridge, with the simulated plug-in
// behind it: activation, the calls it makes, the event texts it turns into completions, and the
// secret key kept out of the log.

#include "engine/android_bridge.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "foundation/do_on_main_thread.h"
#include "platform/in_house_profile.h"
#include "platform/sim_activity.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_in_house_ads.h"
#include "services/in_house_cross_promotion_android.h"
#include "services/in_house_cross_promotion_helper.h"
#include "services/in_house_event_callback.h"
#include "services/ip_manager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::android::Bridge;
using engine::android::CallRecord;
using Quorvel::CrossPromotion::InHouseCrossPromotionAndroid;
using Quorvel::CrossPromotion::InHouseCrossPromotionHelper;
using Quorvel::CrossPromotion::InHouseEventCallback;
using Quorvel::CrossPromotion::IPManager;
using Strings = std::vector<std::string>;

// The two keys differ, so a test can tell which one was sent and look for each in the log by
// itself.
constexpr const char* kAndroidKey = "ih-android-key-8d1f";
constexpr const char* kIosKey = "ih-ios-key-2c7e";
constexpr const char* kPlugin = InHouseCrossPromotionAndroid::kPluginClass;

// The completions one kind of show received.
struct Completions {
  std::vector<bool> got;
  InHouseCrossPromotionHelper::Completion Callback() {
    // The callback holds this, so the object has to stay in place for as long as the helper may
    // still call it.
    return [this](bool ok) { got.push_back(ok); };
  }
};

struct HelperTest : ::testing::Test {
  // Optional so that the constructor can reset the bridge first and build the world after it; a
  // plain member would be built before the constructor's body runs.
  std::optional<engine::testing::World> world;
  InHouseCrossPromotionHelper* helper = nullptr;

  HelperTest() {
    Bridge::Reset();
    world.emplace();
    platform::InHouseProfile profile = platform::InHouseProfile::BuiltIn();
    // Short, known times in seconds of the world's clock. A video asked for after activation
    // appears after 0.1 and runs for 2.0, so it is on screen at 0.5 and over by 3.0, the moments
    // the tests choose.
    profile.initLatency = 0.3;
    profile.showLatency = 0.1;
    profile.rewarded.showLength = 2.0;
    profile.interstitial.showLength = 1.0;
    platform::SimInHouseAds::Get().SetProfile(profile);
    helper =
        engine::CreateObject(InHouseCrossPromotionHelper::kObjectName)->AddComponent<InHouseCrossPromotionHelper>();
    helper->androidSecretKey = kAndroidKey;
    helper->iosSecretKey = kIosKey;
    world->Step();
    // Drops the calls made while setting up, so that PluginCalls() starts with the test's own.
    Bridge::ClearCalls();
  }
  // The override is static and would outlive the fixture, giving the next test a false host name.
  ~HelperTest() override { IPManager::SetHostNameOverride(std::nullopt); }

  // The plug-in's calls, as "method(arguments)", oldest first.
  static Strings PluginCalls() {
    Strings calls;
    for (const CallRecord& r : Bridge::Calls()) {
      // Class look-ups are recorded in the same list, as are calls to other classes; only static
      // calls on the plug-in's class count here.
      if (r.kind != CallRecord::Kind::CallStatic || r.className != kPlugin) continue;
      std::string text = r.member + "(";
      for (const auto& arg : r.args) {
        // Only text arguments are written out. An argument of another type would leave no trace
        // between the brackets, so a test that needs "no arguments" has to look at the record's
        // args itself.
        if (const auto* s = std::get_if<std::string>(&arg)) text += *s;
      }
      calls.push_back(text + ")");
    }
    return calls;
  }
  InHouseCrossPromotionAndroid& Android() {
    // Cast to the concrete class, because the tests count handlers on its events and feed texts to
    // its own LogEvent.
    auto* provider =
        dynamic_cast<InHouseCrossPromotionAndroid*>(helper->GetAdsProvider(InHouseCrossPromotionHelper::kProviderName));
    EXPECT_NE(provider, nullptr);
    return *provider;
  }
  void Activate() {
    helper->Initialize();
    // Runs the clock well past the 0.3 seconds the plug-in takes to start.
    world->RunFor(1.5);
  }
};

TEST_F(HelperTest, ActivationCallsThePluginInOrderWithTheIdTheTextAndTheKey) {
  int videoReady = 0;
  int interstitialReady = 0;
  const auto videoToken = InHouseCrossPromotionHelper::OnRewardVideoInitEvent.Add([&] { videoReady++; });
  const auto fullToken = InHouseCrossPromotionHelper::OnIntertitialInitEvent.Add([&] { interstitialReady++; });
  Activate();
  // The ready events are static and the handlers refer to locals of this test, so they have to be
  // removed before it returns.
  InHouseCrossPromotionHelper::OnRewardVideoInitEvent.Remove(videoToken);
  InHouseCrossPromotionHelper::OnIntertitialInitEvent.Remove(fullToken);

  const std::string id = helper->GetAdsId();
  ASSERT_EQ(id.size(), 36u) << "the per-install id";
  const std::optional<std::string> text = helper->ActivationText();
  ASSERT_TRUE(text);
  // The text goes first, then the id, and the key comes last with InitialAds. The plug-in receives
  // the key twice, since the activation text contains it as well.
  EXPECT_EQ(PluginCalls(), (Strings{"ActiveVessa(" + *text + ")", "SetAdsId(" + id + ")",
                                    std::string("InitialAds(") + kAndroidKey + ")"}));
  // The plug-in class is looked up first, and every call comes from an attached thread.
  const std::vector<CallRecord> calls = Bridge::Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, CallRecord::Kind::FindClass);
  EXPECT_EQ(calls.front().className, kPlugin);
  for (const CallRecord& r : calls) EXPECT_TRUE(r.attached) << r.member;

  EXPECT_TRUE(platform::SimInHouseAds::Get().Started());
  EXPECT_EQ(platform::SimInHouseAds::Get().AdsId(), id);
  EXPECT_TRUE(helper->IsAdsProviderInitialized(InHouseCrossPromotionHelper::kProviderName));
  // An unknown provider name is answered with false, and with a null pointer on the next line, so
  // a caller of GetAdsProvider has to check what it gets.
  EXPECT_FALSE(helper->IsAdsProviderInitialized("Other"));
  EXPECT_EQ(helper->GetAdsProvider("Other"), nullptr);
  EXPECT_EQ(videoReady, 1);
  EXPECT_EQ(interstitialReady, 1);
  for (const char* line : {"[CrossPromotion: ] Init 0 ", "[CrossPromotion: ] Init "}) {
    EXPECT_EQ(world->LogCount(line), 1u) << line;
  }
}

TEST_F(HelperTest, TheActivationTextHasTwelveValuesAndEndsWithTheAddressAndThreeSemicolons) {
  // Fixes the address, which is otherwise the device's own, so that the end of the text is known.
  IPManager::SetHostNameOverride("127.0.0.1");
  helper->advertisingId = "the-ad-id";
  const std::optional<std::string> text = helper->ActivationText();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->ends_with(";127.0.0.1;;;")) << *text;
  Strings values;
  std::string value;
  for (const char c : text->substr(0, text->size() - 2)) {
    if (c == ';') {
      values.push_back(value);
      value.clear();
    } else {
      value += c;
    }
  }
  ASSERT_EQ(values.size(), 12u) << *text;
  EXPECT_EQ(values[0], "the-ad-id");
  EXPECT_EQ(values[3], "Slugger");
  EXPECT_EQ(values[4], kAndroidKey);
  EXPECT_EQ(values[5], "True");
  EXPECT_EQ(values[8], "Handheld");
  // The text is built anew at each call, so the changed switch shows at once in the value after
  // the key.
  helper->isShowLog = false;
  EXPECT_NE(helper->ActivationText()->find(std::string(kAndroidKey) + ";False;"), std::string::npos);
}

// The key is in what the plug-in is given, and in no line of the log.
TEST_F(HelperTest, TheSecretKeyNeverReachesTheLog) {
  Activate();
  Completions video;
  helper->ShowRewardVideoAds(video.Callback());
  world->RunFor(3.0);
  // Proves that activation and a whole show ran, so the search below covers the lines of both.
  ASSERT_EQ(video.got, std::vector<bool>{true});
  ASSERT_FALSE(PluginCalls().empty());
  // Without this the test would also pass if the key were never used at all.
  EXPECT_NE(PluginCalls().front().find(kAndroidKey), std::string::npos) << "the plug-in gets the key";

  const std::vector<engine::CaptureSink::Entry> lines = world->Logs().Entries();
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.text.find(kAndroidKey), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kIosKey), std::string::npos) << line.text;
  }
  // Both lines that print the activation text print it masked.
  const std::string masked = helper->Masked(*helper->ActivationText());
  // The mask replaces only the key, and the values on either side stay readable.
  EXPECT_NE(masked.find(";Slugger;***;True;"), std::string::npos) << masked;
  EXPECT_EQ(world->LogCount("[CrossPromotion: ] params 2 " + masked), 1u);
  EXPECT_EQ(world->LogCount("[CrossPromotion: ] active vessa  " + masked), 1u);
}

TEST_F(HelperTest, TheKeyOfThePlatformTheGameRunsAsIsMaskedAndSent) {
  EXPECT_EQ(helper->GetSecretKey(), kAndroidKey);
  // Both platforms' keys are masked, whichever one is in use, and each at every place it occurs.
  EXPECT_EQ(helper->Masked(std::string("a;") + kIosKey + ";" + kAndroidKey + ";" + kAndroidKey), "a;***;***;***");
  // An empty search text matches at every position, so masking with an unset key has to be skipped
  // or the line would be spoiled.
  helper->androidSecretKey.clear();
  EXPECT_EQ(helper->Masked("a;b"), "a;b") << "an empty key masks nothing";
}

// LogEvent's table: which texts complete which kind, with what, and which raise the ready events.
TEST_F(HelperTest, EachEventTextDoesWhatItsEntrySays) {
  struct Case {
    std::string text;
    std::vector<bool> video;
    std::vector<bool> interstitial;
    int videoReady;
    int interstitialReady;
  };
  // Most texts must match exactly: "videoads_end " with a trailing space and "Videoads_close" with
  // a capital do nothing. The two error texts are looked for anywhere in the line, so a reason
  // after them or "xx" before them still counts as a failure.
  const std::vector<Case> cases = {
      {InHouseEventCallback::Cpro_init_fail, {}, {}, 0, 0},
      {InHouseEventCallback::videoads_init, {}, {}, 1, 0},
      {InHouseEventCallback::videoads_end, {true}, {}, 0, 0},
      {InHouseEventCallback::videoads_close, {true}, {}, 0, 0},
      {"videoads_error: no fill", {false}, {}, 0, 0},
      {"xx videoads_error", {false}, {}, 0, 0},
      {InHouseEventCallback::fullads_init, {}, {}, 0, 1},
      {InHouseEventCallback::fullads_end, {}, {true}, 0, 0},
      {InHouseEventCallback::fullads_close, {}, {true}, 0, 0},
      {"fullads_error: timeout", {}, {false}, 0, 0},
      {"videoads_end ", {}, {}, 0, 0},
      {"Videoads_close", {}, {}, 0, 0},
      {InHouseEventCallback::videoads_show, {}, {}, 0, 0},
      {InHouseEventCallback::videoads_click, {}, {}, 0, 0},
      {InHouseEventCallback::fullads_show, {}, {}, 0, 0},
      {InHouseEventCallback::fullads_click, {}, {}, 0, 0},
      {InHouseEventCallback::bannerads_show, {}, {}, 0, 0},
      {InHouseEventCallback::bannerads_click, {}, {}, 0, 0},
      {InHouseEventCallback::bannerads_close, {}, {}, 0, 0},
      {InHouseEventCallback::Cpro_loaded, {}, {}, 0, 0},
      {InHouseEventCallback::Cpro_error, {}, {}, 0, 0},
      {InHouseEventCallback::Cpro_Request, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    world->ClearLogs();
    Completions video;
    Completions interstitial;
    Completions banner;
    // The callbacks are stored directly instead of through a show, so the table tests LogEvent
    // without any provider. Each turn stores new ones, as the old ones point to lists that are
    // gone.
    helper->OnRewardVideoClosedEvent = video.Callback();
    helper->OnIntertitialClosedEvent = interstitial.Callback();
    helper->OnBannerClosedEvent = banner.Callback();
    int videoReady = 0;
    int interstitialReady = 0;
    const auto a = InHouseCrossPromotionHelper::OnRewardVideoInitEvent.Add([&] { videoReady++; });
    const auto b = InHouseCrossPromotionHelper::OnIntertitialInitEvent.Add([&] { interstitialReady++; });
    helper->LogEvent(c.text);
    helper->LogEvent(c.text);  // a second report of the same show finds nothing stored
    InHouseCrossPromotionHelper::OnRewardVideoInitEvent.Remove(a);
    InHouseCrossPromotionHelper::OnIntertitialInitEvent.Remove(b);
    EXPECT_EQ(video.got, c.video);
    EXPECT_EQ(interstitial.got, c.interstitial);
    // No text in the table completes a banner, not even bannerads_close.
    EXPECT_TRUE(banner.got.empty());
    // The ready events have nothing to use up, so both reports raise them; a completion is taken
    // out by the first report.
    EXPECT_EQ(videoReady, c.videoReady * 2);
    EXPECT_EQ(interstitialReady, c.interstitialReady * 2);
    // The error line is tied to completing with false. It is expected once and not twice, because
    // the second report finds no callback and logs nothing.
    const bool failed = (!c.video.empty() && !c.video[0]) || (!c.interstitial.empty() && !c.interstitial[0]);
    EXPECT_EQ(world->Logs().Count(engine::LogLevel::Error, "ad request failed to load: " + c.text), failed ? 1u : 0u);
  }
}

TEST_F(HelperTest, OfTwoVideoRequestsBeforeAnyReportOnlyTheSecondIsCompleted) {
  // Enough for shows to reach the plug-in without activating it: the list of calls below has the
  // two shows and nothing before them.
  helper->ActiveCPro();
  Completions first;
  Completions second;
  helper->ShowRewardVideoAds(first.Callback());
  helper->ShowRewardVideoAds(second.Callback());
  helper->LogEvent("videoads_end");
  // There is one place for a callback per kind of show. The second request overwrites the first,
  // whose caller is never told, although the plug-in was asked twice.
  EXPECT_TRUE(first.got.empty());
  EXPECT_EQ(second.got, std::vector<bool>{true});
  helper->LogEvent("fullads_close");  // nothing stored: nothing happens
  EXPECT_EQ(PluginCalls(), (Strings{"ShowRewardAds()", "ShowRewardAds()"}));
  EXPECT_EQ(world->LogCount("[CrossPromotion: ] show reward video ads "), 2u);
}

TEST_F(HelperTest, TheThreeShowsEachCallTheirPluginMethodWithoutArguments) {
  Activate();
  Bridge::ClearCalls();
  Completions interstitial;
  Completions video;
  Completions banner;
  helper->ShowIntertitialAds(interstitial.Callback());
  helper->ShowRewardVideoAds(video.Callback());
  helper->ShowRewardBannerAds(banner.Callback());
  EXPECT_EQ(PluginCalls(), (Strings{"ShowIntertitialAds()", "ShowRewardAds()", "ShowBannerAds()"}));
  for (const CallRecord& r : Bridge::Calls()) {
    if (r.kind == CallRecord::Kind::CallStatic) {
      // Checked on the record because PluginCalls() would not show an argument that is not text.
      EXPECT_TRUE(r.args.empty()) << r.member;
    }
  }
  for (const char* line : {"[CrossPromotion: ] show intertitial ads ", "[CrossPromotion: ] show reward video ads ",
                           "[CrossPromotion: ] show banner ads "}) {
    EXPECT_EQ(world->LogCount(line), 1u) << line;
  }
}

TEST_F(HelperTest, AVideoThatEndsThenClosesCompletesOnceWithTrue) {
  Activate();
  Completions video;
  helper->ShowRewardVideoAds(video.Callback());
  // Past the 0.1 seconds before the ad appears and well inside its 2.0 seconds of running.
  world->RunFor(0.5);
  const auto shown = platform::SimAdNetworks::Get().ShownAd();
  ASSERT_TRUE(shown && shown->promotion) << "the plug-in shows a promotion";
  EXPECT_TRUE(video.got.empty()) << "not before it ends";
  world->RunFor(3.0);
  // Both the end and the close would complete with true. The first one takes the stored callback,
  // so the second finds none and the caller is rewarded once.
  EXPECT_EQ(video.got, std::vector<bool>{true});
  EXPECT_FALSE(platform::SimAdNetworks::Get().ShownAd());
}

// The plug-in completes on its own thread, as the real one does; the reports reach LogEvent on
// the main thread through the dispatcher.
TEST_F(HelperTest, ReportsCompletedOnThePluginsThreadReachTheHelperOnTheMainThread) {
  // Sets up the dispatcher before the hand-over below queues its first task on it.
  Quorvel::Utils::DoOnMainThread::Instance()->Initial();
  platform::SimAdNetworks::Get().SetMainThreadHandOver(
      [](std::function<void()> task) { Quorvel::Utils::DoOnMainThread::QueueOnMainThread(std::move(task)); });
  Activate();
  ASSERT_TRUE(platform::SimInHouseAds::Get().Started());
  std::vector<bool> onMainThread;
  // Records the thread and not the result, so {true} here means that the one completion ran on the
  // main thread.
  helper->ShowRewardVideoAds([&onMainThread](bool) { onMainThread.push_back(engine::Engine::IsMainThread()); });
  world->RunFor(3.0);
  EXPECT_EQ(onMainThread, std::vector<bool>{true});
}

TEST_F(HelperTest, ASecondInitializeActivatesAgainAndAttachesTwiceButCompletesOnce) {
  Activate();
  Activate();
  EXPECT_EQ(helper->adsProvidersMap.size(), 1u);
  EXPECT_EQ(helper->interstitialProviders.size(), 1u) << "the providers are set up once";
  // Cuts each call at its bracket, leaving the method names to compare without the long activation
  // texts.
  Strings names;
  for (const std::string& call : PluginCalls()) names.push_back(call.substr(0, call.find('(')));
  EXPECT_EQ(names, (Strings{"ActiveVessa", "SetAdsId", "InitialAds", "ActiveVessa", "SetAdsId", "InitialAds"}));
  InHouseCrossPromotionAndroid& android = Android();
  // Each activation attaches the handlers again without removing the earlier ones, while the
  // providers themselves are set up only once.
  EXPECT_EQ(android.OnRewardedVideoAdEnded.Count(), 2u);
  EXPECT_EQ(android.OnInterstitialClosed.Count(), 2u);

  // Each provider event reaches its handler twice; the first completes, the second finds none.
  Completions video;
  helper->ShowRewardVideoAds(video.Callback());
  // Given to the provider directly and not by way of the simulated plug-in, so exactly one report
  // passes through both attached handlers.
  android.LogEvent("videoads_end");
  EXPECT_EQ(video.got, std::vector<bool>{true});
  EXPECT_EQ(world->LogCount("[CrossPromotion: ] callback from Android videoads_end"), 1u);
  // Logged once for two handlers: the second returns before its line because the callback is
  // already used up.
  EXPECT_EQ(world->LogCount("[CrossPromotion: ] vessa OnRewardVideoEnded "), 1u);
  Completions interstitial;
  helper->ShowIntertitialAds(interstitial.Callback());
  android.LogEvent("fullads_close");
  EXPECT_EQ(interstitial.got, std::vector<bool>{true});
  int ready = 0;
  const auto token = InHouseCrossPromotionHelper::OnIntertitialInitEvent.Add([&] { ready++; });
  android.OnInitIntertitialAds.Raise();
  InHouseCrossPromotionHelper::OnIntertitialInitEvent.Remove(token);
  // The doubled handlers do show here: a ready event has no callback to use up, so one report
  // reaches listeners twice.
  EXPECT_EQ(ready, 2);
}

TEST_F(HelperTest, WithoutAnIPv4AddressNothingIsActivatedAndNoHandlerIsAttached) {
  // An IPv6 address alone gives no activation text, and activation stops before the plug-in is
  // called or a handler attached.
  IPManager::SetHostNameOverride("::1");
  Activate();
  EXPECT_EQ(world->Logs().Count(engine::LogLevel::Error, IPManager::kNoIPv4Error), 1u);
  EXPECT_TRUE(PluginCalls().empty());
  EXPECT_EQ(Android().OnRewardedVideoAdEnded.Count(), 0u);
  EXPECT_FALSE(Android().IsRewardVideoReady());
}

TEST_F(HelperTest, UnderLimitedAdTrackingNothingIsActivatedAndShowsGoToAnInactivePlugin) {
  platform::DeviceProfile phone = platform::SimActivity::Get().Profile();
  // The limit makes the advertising id empty, and the empty id is what the next check finds.
  phone.limitAdTracking = true;
  platform::SimActivity::Get().SetProfile(phone);
  Activate();
  EXPECT_EQ(helper->GetAdsId(), "");
  EXPECT_TRUE(PluginCalls().empty());
  Completions video;
  helper->ShowRewardVideoAds(video.Callback());
  world->RunFor(1.0);
  // The show still gets through, unlike one before Initialize: the providers were set up even
  // though the activation was left out.
  EXPECT_EQ(PluginCalls(), Strings{"ShowRewardAds()"});
  EXPECT_FALSE(platform::SimInHouseAds::Get().Started());
  EXPECT_EQ(video.got, std::vector<bool>{false}) << "the inactive plug-in reports an error";
}

TEST_F(HelperTest, AShowBeforeInitializeIsRefusedWithAnError) {
  Completions video;
  helper->ShowRewardVideoAds(video.Callback());
  EXPECT_TRUE(PluginCalls().empty());
  // A refused show must not leave its callback behind, or a later report of another show would
  // complete it.
  EXPECT_FALSE(static_cast<bool>(helper->OnRewardVideoClosedEvent));
  EXPECT_EQ(world->Logs().CountLevel(engine::LogLevel::Error), 1u);
}

// ---- IPManager ----

TEST(IPManager, AnswersTheFirstIPv4AddressOfAHostOrNone) {
  // Numeric addresses need no name server, so these answers do not depend on the network.
  EXPECT_EQ(IPManager::FirstIPv4Address("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(IPManager::FirstIPv4Address("10.1.2.3"), "10.1.2.3");
  EXPECT_EQ(IPManager::FirstIPv4Address("::1"), std::nullopt) << "IPv6 only";
  EXPECT_EQ(IPManager::FirstIPv4Address(""), std::nullopt);
}

TEST(IPManager, TheDevicesOwnNameResolvesToAnIPv4Address) {
  IPManager::SetHostNameOverride(std::nullopt);
  const std::optional<std::string> address = IPManager::GetLocalIPAddress();
  ASSERT_TRUE(address);
  in_addr parsed{};
  // inet_pton answers 1 only for a well-formed IPv4 address, so this checks the form without
  // knowing the device's address.
  EXPECT_EQ(inet_pton(AF_INET, address->c_str(), &parsed), 1) << *address;
  IPManager::SetHostNameOverride("::1");
  EXPECT_EQ(IPManager::GetLocalIPAddress(), std::nullopt);
  // Takes the static override away again for the tests that follow.
  IPManager::SetHostNameOverride(std::nullopt);
}

}  // namespace
