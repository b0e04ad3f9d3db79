/*
 * Runs the game's full-screen ads and banners through the current network adapter. For each kind
 * of full-screen ad it keeps the state of one load and one show: a request starts a routine that
 * waits, then asks the adapter, whose callbacks update that state, raise static events and may
 * switch the network. Update polls the deadlines for retries, unanswered requests and automatic
 * shows. Start-up must fill the network lists before the first switch, which attaches the
 * callbacks. Banners have handlers and timers of their own, and use the full-screen adapter until
 * they get their own.
 */
#include "ads/ad_mediation_controller.h"

#include "ads/ad_log_text.h"
#include "ads/adapters/app_lovin_controller.h"
#include "ads/adapters/ironsource_controller.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "foundation/math_utils.h"
#include "services/device_platform.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using engine::Log;

// Read only when the component was given no configuration of its own.
constexpr const char* kConfigResource = "appConfig/defaultConfig";
// A deadline set to this is never reached, since no clock value is greater or equal; the log
// prints it as Infinity.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A local static is built on the first call, so it exists however early it is asked for. It stays
// empty until OnStart fills it.
engine::Ref<AdMediationController>& Instance() {
  static engine::Ref<AdMediationController> instance;
  return instance;
}

// The one clock for all deadlines here. The routines' waits follow scaled game time instead, so a
// pause holds a delay but not a deadline.
double Now() { return engine::Time::RealtimeSinceStartup(); }

// The kinds' names as the log lines spell them.
constexpr const char* kNames[] = {"Interstitial", "Video", "IncentivizedAd"};
// Differs from kNames only in the space in the last name. Both are indexed by Kind, so their order
// must follow it.
constexpr const char* kRetryNames[] = {"Interstitial", "Video", "Incentivized Ad"};

// Lets one handler serve all three kinds: it looks its events up here instead of branching on the
// kind for each one.
struct KindEvents {
  engine::Event<>* loaded;
  engine::Event<>* failedLoading;
  engine::Event<>* showed;
  engine::Event<>* failedShowing;
  engine::Event<>* loadAndShowRoutineStarted;
  engine::Event<>* loadStarted;  // none for videos: they have no load-only request
  engine::Event<>* closed;
};

// 1 is the video and 2 the incentivized ad; any other value gives the interstitial's events.
KindEvents EventsOf(int k) {
  using M = AdMediationController;
  switch (k) {
    case 1:
      return {&M::OnVideoLoaded,
              &M::OnVideoFailedLoading,
              &M::OnVideoShowed,
              &M::OnVideoFailedShowing,
              &M::OnVideoLoadAndShowRoutineStarted,
              nullptr,
              &M::OnVideoClosed};
    case 2:
      return {&M::OnIncentivizedAdLoaded,
              &M::OnIncentivizedAdFailedLoading,
              &M::OnIncentivizedAdShowed,
              &M::OnIncentivizedAdFailedShowing,
              &M::OnIncentivizedAdLoadAndShowRoutineStarted,
              &M::OnIncentivizedAdLoadStarted,
              &M::OnIncentivizedAdClosed};
    default:
      return {&M::OnInterstitialLoaded,
              &M::OnInterstitialFailedLoading,
              &M::OnInterstitialShowed,
              &M::OnInterstitialFailedShowing,
              &M::OnInterstitialLoadAndShowRoutineStarted,
              &M::OnInterstitialLoadStarted,
              &M::OnInterstitialClosed};
  }
}

// A universal profile is kept everywhere, the two store profiles only on their own system. On a
// device that is neither Android nor iPhone only universal ones remain.
bool KeptOnThisDevice(PlatformType platform) {
  const engine::PlatformKind device = DevicePlatform::Current();
  return (platform == PlatformType::GooglePlay && device == engine::PlatformKind::Android) ||
         (platform == PlatformType::IUniversal && device == engine::PlatformKind::IPhone) ||
         platform == PlatformType::Universal;
}

// Fills two parallel lists: a weight belongs to the network at the same index, so a profile is
// skipped in both or added to both.
void FillLists(const std::vector<AdNetworkProfile>& profiles, std::vector<AdNetworkType>& networks,
               std::vector<int>& weights) {
  // Emptied first, so reading the configuration again replaces the networks instead of doubling
  // them.
  networks.clear();
  weights.clear();
  for (const AdNetworkProfile& profile : profiles) {
    if (!KeptOnThisDevice(profile.platform)) continue;
    networks.push_back(profile.network);
    // Weights are held to 0 to 999: 1500 becomes 999 and -5 becomes 0.
    weights.push_back(std::clamp(profile.weight, 0, 999));
  }
}

}  // namespace

// --- Instance and start-up ------------------------------------------------------------------

AdMediationController* AdMediationController::GetInstance() {
  AdMediationController* instance = Instance().Get();
  // Logged, yet null is still returned: callers have to test the result.
  if (instance == nullptr) Log::Error("! No AdMediationController is found.");
  return instance;
}

// With no controller the answer is false, and GetInstance logs an error each time it is asked.
bool AdMediationController::RewardedVideoReady() {
  const AdMediationController* amc = GetInstance();
  return amc != nullptr && amc->isIncentivizedAdAvailable("");
}

// Reads the reference directly, not through GetInstance, so asking before start-up logs no error.
bool AdMediationController::IsInited() {
  const AdMediationController* instance = Instance().Get();
  return instance != nullptr && instance->inited_;
}

// The first controller to start wins and lives on across scenes. A later one destroys its own
// object and must return at once, or it would take the first one's place.
void AdMediationController::OnStart() {
  if (Instance() && Instance().Get() != this) {
    Log::Warning("! More than 1 AdMediationController. Destroy. Return");
    engine::DestroyNow(&Object());
    return;
  }
  // Registered before the mediation starts, so a listener of OnInited can already reach the
  // controller through GetInstance.
  Instance() = this;
  engine::KeepAcrossScenes(&Object());
  initMediation();
}

// Takes both sets of callbacks off their adapters, which may outlive this component.
void AdMediationController::OnDestroy() {
  DetachHandlers();
  DetachBannerHandlers();
}

// The order matters: the switch picks from the lists that populateInitData fills, and it attaches
// the handlers to the adapter set there.
void AdMediationController::initMediation() {
  Log::Info("- AMC - initMediation");
  populateInitData();
  switchAdNetwork();
  // Set before the event, so a listener that asks IsInited is told true. It is set even when no
  // configuration could be read.
  inited_ = true;
  OnInited.Raise();
}

// A configuration set on the component goes before the resource. If neither can be had, start-up
// continues with a default AppConfig instead of stopping.
void AdMediationController::populateInitData() {
  std::optional<AppConfig> config = appConfig ? appConfig : AppConfig::Load(kConfigResource);
  if (!config) {
    Log::Error("- AMC - No ad mediation profile: the configuration could not be read.");
    config = AppConfig{};
  }
  const AdMediationProfile& profile = config->adMediationProfile;
  // Zero or less means not configured and keeps the component's own value: 30 is copied as 30.0,
  // while 0 changes nothing.
  auto copyInterval = [](int from, float& to) {
    if (from > 0) to = static_cast<float>(from);
  };
  copyInterval(profile.autoShowInterstitialInterval, autoShowInterstitialInterval);
  copyInterval(profile.autoShowVideoInterval, autoShowVideoInterval);
  copyInterval(profile.autoShowIncentivizedAdInterval, autoShowIncentivizedAdInterval);
  copyInterval(profile.refreshBannerInterval, refreshBannerInterval);
  copyInterval(profile.autoRetryBannerInterval, autoRetryBannerInterval);
  FillLists(profile.adNetworkProfiles, _networks, _networkWeights);
  FillLists(profile.bannerNetworkProfiles, _bannerNetworks, _bannerNetworkWeights);
  // Current but not attached: the first switch decides who hears the outcomes.
  _adNetworkController = IronsourceController::GetInstance();
}

// --- Network choice -------------------------------------------------------------------------

void AdMediationController::switchAdNetwork() {
  Log::Info("- AMC - switchAdNetwork");
  // With nothing to pick from, the current adapter stays in use.
  if (_networks.empty()) {
    Log::Error("- AMC - No adnetwork is configured for this device.");
    // Whatever adapter is current must still report to us.
    if (AdNetworkController* current = _adNetworkController.Get(); current && attachedTo_.Get() != current) {
      AttachHandlers(*current);
    }
    return;
  }
  // Round robin steps from the last index and wraps: with three networks 0, 1, 2, then 0 again.
  // The weighted choice ignores the last index.
  switch (adNetworkSwitchType) {
    case AdnetworkSwitchType::WeightedRandom:
      _nextNetworkIndex = Brightfen::MathUtils::RandomSelectWithWeight(_networkWeights);
      break;
    case AdnetworkSwitchType::RoundRobin:
      _nextNetworkIndex = _nextNetworkIndex + 1 >= static_cast<int>(_networkWeights.size()) ? 0 : _nextNetworkIndex + 1;
      break;
  }
  // Keeps any index the choice gave inside the list, so -1 would become 0. The list is not empty
  // here, so the upper bound is never below the lower, as std::clamp requires.
  _nextNetworkIndex = std::clamp(_nextNetworkIndex, 0, static_cast<int>(_networks.size()) - 1);
  switchAdNetwork_routine(_networks[static_cast<std::size_t>(_nextNetworkIndex)]);
}

// Refused while any kind loads, shows or is trying to show, because the answer still due would
// come from the old adapter. Outcome handlers therefore clear their kind's flag before they ask
// for a switch.
void AdMediationController::switchAdNetwork_routine(AdNetworkType network) {
  if (!canSwitchAdNetwork()) {
    Log::Error("- AMC - Cannot switch adnetwork currently.");
    return;
  }
  Log::Info(std::string("- AMC - Switch adnetwork to: ") + AdNetworkTypeName(network));
  AdNetworkController* current = _adNetworkController.Get();
  if (current != nullptr && current->getAdNetworkType() == network) {
    Log::Info("- AMC - Attempt to switch to same adnetwork, ignore.");
    // The start-up adapter has no handlers yet; without them no outcome would reach us.
    if (attachedTo_.Get() != current) AttachHandlers(*current);
    return;
  }
  // The old adapter is let go before the new one becomes current, so its late answers no longer
  // change any state here.
  DetachHandlers();
  // Whatever was picked, the AppLovin adapter serves: the pick names the log line only.
  AppLovinController* appLovin = AppLovinController::GetInstance();
  _adNetworkController = appLovin;
  AttachHandlers(*appLovin);
  // A banner without an adapter of its own uses this one: its outcomes must follow it here.
  if (!_bannerController) AttachBannerHandlers();
}

// Subscribes to 26 callback lists of the adapter, 8 for interstitials, 8 for videos and 10 for
// incentivized ads, all through one table and one lambda.
void AdMediationController::AttachHandlers(AdNetworkController& adapter) {
  // handlers_ holds the subscriptions of one adapter at a time; a second set on the same adapter
  // would handle each outcome twice.
  DetachHandlers();
  engine::Ref<AdMediationController> self(this);
  // What each adapter callback does here: one of a kind's outcomes, or a pass-through that logs
  // and raises one of the mediation's events.
  enum class Outcome { Showed, Closed, FailedShowing, Loaded, FailedLoading, PassThrough };
  // One row per adapter callback. The list is named by a pointer to member, so the same table
  // works for whichever adapter is passed in.
  struct Forward {
    AdNetworkController::Callbacks AdNetworkController::*list;
    Outcome outcome;
    Kind kind;
    const char* handler = nullptr;     // pass-throughs: the name their log line gives
    engine::Event<>* event = nullptr;  // pass-throughs: what they raise
  };
  using A = AdNetworkController;
  using M = AdMediationController;
  using O = Outcome;
  // Static, because the callbacks keep references to its rows long after this call has returned. A
  // row without a handler name and event must not be a pass-through, since that branch uses both.
  static constexpr std::array<Forward, 26> kForwards{{
      {&A::onInterstitialShowed, O::Showed, kInterstitial},
      {&A::onInterstitialClosed, O::Closed, kInterstitial},
      {&A::onInterstitialClicked, O::PassThrough, kInterstitial, "onInterstitialClicked", &M::OnInterstitialClicked},
      {&A::onInterstitialFailedShowing, O::FailedShowing, kInterstitial},
      {&A::onInterstitialLoaded, O::Loaded, kInterstitial},
      {&A::onInterstitialFailedLoading, O::FailedLoading, kInterstitial},
      {&A::onInterstitialAudioStarted, O::PassThrough, kInterstitial, "onInterstitialAudioStarted",
       &M::OnInterstitialAudioStarted},
      {&A::onInterstitialAudioFinished, O::PassThrough, kInterstitial, "onInterstitialAudioFinished",
       &M::OnInterstitialAudioFinished},
      {&A::onVideoShowed, O::Showed, kVideo},
      {&A::onVideoClosed, O::Closed, kVideo},
      {&A::onVideoClicked, O::PassThrough, kVideo, "onVideoClicked", &M::OnVideoClicked},
      {&A::onVideoFailedShowing, O::FailedShowing, kVideo},
      {&A::onVideoLoaded, O::Loaded, kVideo},
      {&A::onVideoFailedLoading, O::FailedLoading, kVideo},
      {&A::onVideoAudioStarted, O::PassThrough, kVideo, "onVideoAudioStarted", &M::OnVideoAudioStarted},
      {&A::onVideoAudioFinished, O::PassThrough, kVideo, "onVideoAudioFinished", &M::OnVideoAudioFinished},
      {&A::onIncentivizedAdShowed, O::Showed, kIncentivizedAd},
      {&A::onIncentivizedAdClosed, O::Closed, kIncentivizedAd},
      {&A::onIncentivizedAdClicked, O::PassThrough, kIncentivizedAd, "onIncentivizedAdClicked",
       &M::OnIncentivizedAdClicked},
      {&A::onIncentivizedAdFailedShowing, O::FailedShowing, kIncentivizedAd},
      {&A::onIncentivizedAdLoaded, O::Loaded, kIncentivizedAd},
      {&A::onIncentivizedAdFailedLoading, O::FailedLoading, kIncentivizedAd},
      {&A::onIncentivizedAdCompleted, O::PassThrough, kIncentivizedAd, "onIncentivizedAdCompleted",
       &M::OnIncentivizedAdCompleted},
      {&A::onIncentivizedAdIncompleted, O::PassThrough, kIncentivizedAd, "onIncentivizedAdIncompleted",
       &M::OnIncentivizedAdIncompleted},
      {&A::onIncentivizedAdAudioStarted, O::PassThrough, kIncentivizedAd, "onIncentivizedAdAudioStarted",
       &M::OnIncentivizedAdAudioStarted},
      {&A::onIncentivizedAdAudioFinished, O::PassThrough, kIncentivizedAd, "onIncentivizedAdAudioFinished",
       &M::OnIncentivizedAdAudioFinished},
  }};
  for (const Forward& forward : kForwards) {
    handlers_.Add(adapter.*forward.list, [self, &forward](const std::string& adTag) {
      // The controller can be gone by the time an adapter answers; the answer is then dropped.
      AdMediationController* m = self.Get();
      if (m == nullptr) return;
      switch (forward.outcome) {
        case O::Showed:
          m->OnShowed(forward.kind);
          break;
        case O::Closed:
          m->OnClosed(forward.kind);
          break;
        case O::FailedShowing:
          m->OnFailedShowing(forward.kind);
          break;
        case O::Loaded:
          m->OnLoaded(forward.kind, adTag);
          break;
        case O::FailedLoading:
          m->OnFailedLoading(forward.kind);
          break;
        case O::PassThrough:
          m->OnPassThrough(forward.handler, *forward.event);
          break;
      }
    });
  }
  // DetachHandlers relies on this to know whether the adapter that holds the subscriptions still
  // exists.
  attachedTo_ = &adapter;
}

// Also works when nothing is attached, which is why AttachHandlers can call it without a test.
// Forget drops our records without touching lists that are gone.
void AdMediationController::DetachHandlers() {
  // An adapter already released took its lists with it.
  if (attachedTo_) {
    handlers_.RemoveAll();
  } else {
    handlers_.Forget();
  }
  attachedTo_.Reset();
}

// --- Questions ------------------------------------------------------------------------------

bool AdMediationController::Reachable() const {
  // Any kind of connection counts; only the plain answer that there is none makes this false.
  return engine::Application::Reachability() != engine::NetworkReachability::NotReachable;
}

// Looks at all three kinds, since only one full-screen ad may be up at a time: a video still
// trying to show also blocks an interstitial.
bool AdMediationController::canShowFullScreenAd() const {
  if (!Reachable() || !_adNetworkController) return false;
  return std::none_of(kinds_.begin(), kinds_.end(), [](const KindState& s) { return s.isShowed || s.isTryingToShow; });
}

// Looks at this kind alone, so an interstitial and an incentivized ad can load side by side.
bool AdMediationController::CanLoad(Kind k) const {
  return Reachable() && !kinds_[k].isBeingLoaded && _adNetworkController;
}

// Stricter than what LoadAndShow tests: here no kind may be loading, there only the kind asked
// for.
bool AdMediationController::canLoadAndShowFullScreenAd() const {
  return Reachable() &&
         std::none_of(kinds_.begin(), kinds_.end(), [](const KindState& s) { return s.isBeingLoaded; }) &&
         _adNetworkController && canShowFullScreenAd();
}

// Counts an ad only once the adapter has reported it on screen; a show asked for but not yet
// answered does not count.
bool AdMediationController::isFullScreenAdShowing() const {
  return std::any_of(kinds_.begin(), kinds_.end(), [](const KindState& s) { return s.isShowed; });
}

// Availability is the adapter's own answer, passed on as it is; with no adapter nothing is
// available. The two questions below work alike.
bool AdMediationController::isInterstitialAvailable(const std::string& adTag) const {
  AdNetworkController* adapter = _adNetworkController.Get();
  return adapter != nullptr && adapter->isInterstitialAvailable(adTag);
}

bool AdMediationController::isVideoAvailable(const std::string& adTag) const {
  AdNetworkController* adapter = _adNetworkController.Get();
  return adapter != nullptr && adapter->isVideoAvailable(adTag);
}

bool AdMediationController::isIncentivizedAdAvailable(const std::string& adTag) const {
  AdNetworkController* adapter = _adNetworkController.Get();
  return adapter != nullptr && adapter->isIncentivizedAdAvailable(adTag);
}

// One busy kind is enough to hold the switch, even if it is not the kind that asks for it.
bool AdMediationController::canSwitchAdNetwork() const {
  return std::none_of(kinds_.begin(), kinds_.end(),
                      [](const KindState& s) { return s.isBeingLoaded || s.isShowed || s.isTryingToShow; });
}

// Any type other than video and incentivized ad gives the interstitial's state, so the reference
// is always to one of the three.
const AdMediationController::KindState& AdMediationController::State(ADType kind) const {
  switch (kind) {
    case ADType::Video:
      return kinds_[kVideo];
    case ADType::IncentivizedAd:
      return kinds_[kIncentivizedAd];
    default:
      return kinds_[kInterstitial];
  }
}

// --- Loading --------------------------------------------------------------------------------

void AdMediationController::LoadOnly(Kind k, float delay, bool enableAutoRetryLoad) {
  // A kind that is already loading simply drops the request; only a request made offline is
  // remembered.
  if (!CanLoad(k)) {
    // Nobody asks again while offline (the answer that would make the game reload never
    // comes), so the request waits for the network.
    if (!Reachable()) {
      // One request per kind is kept and the latest decides the retry flag. Its delay is not kept:
      // the later try starts at once.
      kinds_[k].loadWhenReachable = true;
      kinds_[k].loadWhenReachableAutoRetry = enableAutoRetryLoad;
    }
    return;
  }
  // This request takes the place of one left waiting for the network, which would otherwise load a
  // second time.
  kinds_[k].loadWhenReachable = false;
  Log::Info(std::string("- AMC - Start cache ") + kNames[k]);
  StartRoutine(loadOnly_routine(k, delay, enableAutoRetryLoad));
}

// A refused request is dropped, even offline, unlike in LoadOnly. The automatic shows do not need
// more, as Update asks again each frame while they are due.
void AdMediationController::LoadAndShow(Kind k, float delay, bool enableAutoRetryLoad) {
  if (!(CanLoad(k) && canShowFullScreenAd())) return;
  Log::Info(std::string("- AMC - Start cache & show ") + kNames[k]);
  StartRoutine(loadAndShow_routine(k, delay, enableAutoRetryLoad));
}

// The kind counts as loading from before the delay, so a second request for it is refused during
// the wait too.
engine::Routine AdMediationController::loadOnly_routine(Kind k, float delay, bool enableAutoRetryLoad) {
  Log::Info(std::string("- AMC - Start loading the ") + kNames[k] + " after " + AdLogNumber(delay) + " seconds");
  kinds_[k].isBeingLoaded = true;
  EnableAutoRetryLoad(k, enableAutoRetryLoad);
  // The delay is added to the retry deadline, so the time allowed for an answer starts only when
  // the adapter is asked.
  initAutoRetryLoad(k, delay);
  // Null for videos, the one kind without this event.
  if (engine::Event<>* started = EventsOf(k).loadStarted) started->Raise();
  co_await engine::Wait{delay};
  AskAdapterToLoad(k);
}

// Works like the load-only routine, with a mark that makes OnLoaded show the ad when the answer
// comes. Only an interstitial may skip the load, when the adapter already has one.
engine::Routine AdMediationController::loadAndShow_routine(Kind k, float delay, bool enableAutoRetryLoad) {
  Log::Info(std::string("- AMC - Start loading the ") + kNames[k] + " after " + AdLogNumber(delay) + " seconds");
  kinds_[k].isBeingLoaded = true;
  kinds_[k].showAfterLoaded = true;
  EnableAutoRetryLoad(k, enableAutoRetryLoad);
  initAutoRetryLoad(k, delay);
  EventsOf(k).loadAndShowRoutineStarted->Raise();
  co_await engine::Wait{delay};
  AdNetworkController* adapter = _adNetworkController.Get();
  if (k == kInterstitial && adapter != nullptr && adapter->isInterstitialAvailable("")) {
    Log::Info("- AMC - have cached interstitial, show now");
    // No load answer will come on this path, so both marks are cleared here. Left set, the first
    // would keep the kind busy and the second would put a later plain load on screen.
    kinds_[k].isBeingLoaded = false;
    kinds_[k].showAfterLoaded = false;
    // Show tests again whether a full-screen ad may appear, since another kind may have started
    // during the delay.
    showInterstitial("");
    co_return;
  }
  if (k == kInterstitial) Log::Info("- AMC - no cached interstitial, load.");
  AskAdapterToLoad(k);
}

void AdMediationController::AskAdapterToLoad(Kind k) {
  // The adapter current now, which a switch during the wait may have changed.
  AdNetworkController* adapter = _adNetworkController.Get();
  if (adapter == nullptr) return;
  // Loads are asked for with an empty tag, and OnLoaded depends on that to tell their answers from
  // the network's own fetches.
  switch (k) {
    case kInterstitial:
      adapter->loadInterstitial("");
      break;
    case kVideo:
      adapter->loadVideo("");
      break;
    case kIncentivizedAd:
      adapter->loadIncentivizedAd("");
      break;
  }
}

// This and the entries below only choose the kind; the rules are in LoadOnly and LoadAndShow.
// Videos have no load-only entry.
void AdMediationController::loadInterstitial(float delay, bool enableAutoRetryLoad) {
  LoadOnly(kInterstitial, delay, enableAutoRetryLoad);
}

void AdMediationController::loadAndShowInterstitial(float delay, bool enableAutoRetryLoad) {
  LoadAndShow(kInterstitial, delay, enableAutoRetryLoad);
}

void AdMediationController::loadAndShowVideo(float delay, bool enableAutoRetry) {
  LoadAndShow(kVideo, delay, enableAutoRetry);
}

void AdMediationController::loadIncentivizedAd(float delay, bool enableAutoRetryLoad) {
  LoadOnly(kIncentivizedAd, delay, enableAutoRetryLoad);
}

void AdMediationController::loadAndShowIncentivizedAd(float delay, bool enableAutoRetryLoad) {
  LoadAndShow(kIncentivizedAd, delay, enableAutoRetryLoad);
}

// --- Showing --------------------------------------------------------------------------------

void AdMediationController::Show(Kind k, const std::string& adTag) {
  AdNetworkController* adapter = _adNetworkController.Get();
  if (adapter == nullptr) {
    Log::Error(std::string("- AMC - Cannot show the ") + kNames[k] + ": null adnetworkcontroller.");
    return;
  }
  // This refuses when offline too, not only when another ad is in the way.
  if (!canShowFullScreenAd()) {
    Log::Info(std::string("- AMC - Cannot show the ") + kNames[k] +
              ": other full-screen ad showing or attempting to show.");
    return;
  }
  Log::Info(std::string("- AMC - Start showing the ") + kNames[k]);
  // Both are set before the adapter is asked: it may answer from inside the call, and OnShowed
  // ignores an answer nobody is waiting for.
  kinds_[k].isTryingToShow = true;
  kinds_[k].tryingToShowSince = Now();
  switch (k) {
    case kInterstitial:
      adapter->showInterstitial(adTag);
      break;
    case kVideo:
      adapter->showVideo(adTag);
      break;
    case kIncentivizedAd:
      adapter->showIncentivizedAd(adTag);
      break;
  }
}

void AdMediationController::showInterstitial(const std::string& adTag) { Show(kInterstitial, adTag); }
void AdMediationController::showVideo(const std::string& adTag) { Show(kVideo, adTag); }
void AdMediationController::showIncentivizedAd(const std::string& adTag) { Show(kIncentivizedAd, adTag); }

// --- Timers ---------------------------------------------------------------------------------

void AdMediationController::EnableAutoRetryLoad(Kind k, bool flag) {
  Log::Info(std::string("- AMC - Set auto-retry-load ") + kNames[k] + " to: " + AdLogFlag(flag));
  kinds_[k].enableAutoRetryLoad = flag;
  // Switching off also removes the deadline. Switching on sets none: initAutoRetryLoad does that
  // when a load starts.
  if (!flag) kinds_[k].nextAutoRetryLoadTime = kNever;
}

// Does nothing unless auto-retry is on, so it has to be called after EnableAutoRetryLoad. At time
// 100, with a wait of 30 and an offset of 5, the retry falls due at 135.
void AdMediationController::initAutoRetryLoad(Kind k, float additionalOffset) {
  KindState& s = kinds_[k];
  if (!s.enableAutoRetryLoad) return;
  const float wait = k == kInterstitial ? timeToWaitBeforeRetryLoadInterstitial
                     : k == kVideo      ? timeToWaitBeforeRetryLoadVideo
                                        : timeToWaitBeforeRetryLoadIncentivizedAd;
  const double old = s.nextAutoRetryLoadTime;
  s.nextAutoRetryLoadTime = Now() + wait + additionalOffset;
  Log::Info(std::string("- AMC - Update next auto-retry-load ") + kNames[k] + " time from " + AdLogNumber(old) +
            " to " + AdLogNumber(s.nextAutoRetryLoadTime));
}

// Counts a full interval from now and replaces the old time outright, whether that was earlier or
// later: at 200 with an interval of 60 it becomes 260.
void AdMediationController::updateNextAutoShowTime(Kind k) {
  KindState& s = kinds_[k];
  const float interval = k == kInterstitial ? autoShowInterstitialInterval
                         : k == kVideo      ? autoShowVideoInterval
                                            : autoShowIncentivizedAdInterval;
  const double old = s.nextAutoShowTime;
  s.nextAutoShowTime = Now() + interval;
  Log::Info(std::string("- AMC - Update next auto show ") + kNames[k] + " time from " + AdLogNumber(old) + " to " +
            AdLogNumber(s.nextAutoShowTime));
}

// Loads nothing itself. It marks the kind, and Update asks for a load-and-show once the kind's
// time has come.
void AdMediationController::StartAutoShowRegularly(Kind k, float guaranteedDelay, bool enableAutoRetryLoad) {
  Log::Info(std::string("- AMC - Start auto show ") + kNames[k] +
            " regularly, with guaranteedDelay: " + AdLogNumber(guaranteedDelay));
  EnableAutoRetryLoad(k, enableAutoRetryLoad);
  kinds_[k].autoShowRegularly = true;
  EnsureAutoShowNotShowFor(k, guaranteedDelay);
}

// Only future rounds stop: a load-and-show already under way still shows its ad when it loads.
void AdMediationController::StopAutoShowRegularly(Kind k) {
  Log::Info(std::string("- AMC - STOP auto show ") + kNames[k] + " regularly");
  EnableAutoRetryLoad(k, false);
  kinds_[k].autoShowRegularly = false;
}

// Can only move the next show later. At 100 with the show due at 160, a period of 30 changes
// nothing and a period of 90 moves it to 190.
void AdMediationController::EnsureAutoShowNotShowFor(Kind k, float period) {
  if (period <= 0.0f) return;
  KindState& s = kinds_[k];
  const double now = Now();
  if (period > s.nextAutoShowTime - now) {
    s.nextAutoShowTime = now + period;
    Log::Info(std::string("- AMC - Adjusted nextAutoShow") + kNames[k] + "Time to: " + AdLogNumber(s.nextAutoShowTime));
  }
}

void AdMediationController::startAutoShowInterstitialRegularly(float guaranteedDelay, bool enableAutoRetryLoad) {
  StartAutoShowRegularly(kInterstitial, guaranteedDelay, enableAutoRetryLoad);
}
void AdMediationController::stopAutoShowInterstitialRegularly() { StopAutoShowRegularly(kInterstitial); }
void AdMediationController::ensureAutoShowIntersitialNotShowFor(float period) {
  EnsureAutoShowNotShowFor(kInterstitial, period);
}
void AdMediationController::enableAutoRetryLoadInterstitial(bool flag) { EnableAutoRetryLoad(kInterstitial, flag); }

void AdMediationController::startAutoShowVideoRegularly(float guaranteedDelay, bool enableAutoRetry) {
  StartAutoShowRegularly(kVideo, guaranteedDelay, enableAutoRetry);
}
void AdMediationController::stopAutoShowVideoRegularly() { StopAutoShowRegularly(kVideo); }
void AdMediationController::ensureAutoShowVideoNotShowFor(float period) { EnsureAutoShowNotShowFor(kVideo, period); }
void AdMediationController::enableAutoRetryLoadVideo(bool flag) { EnableAutoRetryLoad(kVideo, flag); }

void AdMediationController::startAutoShowIncentivizedAdRegularly(float guaranteedDelay, bool enableAutoRetryLoad) {
  StartAutoShowRegularly(kIncentivizedAd, guaranteedDelay, enableAutoRetryLoad);
}
// The flag has no effect: stopping turns auto-retry off either way.
void AdMediationController::stopAutoShowIncentivizedAdRegularly(bool /*enableAutoRetryLoad*/) {
  StopAutoShowRegularly(kIncentivizedAd);
}
void AdMediationController::ensureAutoShowIncentivizedAdNotShowFor(float period) {
  EnsureAutoShowNotShowFor(kIncentivizedAd, period);
}
void AdMediationController::enableAutoRetryLoadIncentivizedAd(bool flag) { EnableAutoRetryLoad(kIncentivizedAd, flag); }

// Starts interstitials only; videos and incentivized ads have to be started by their own calls.
void AdMediationController::startAutoAd(float guaranteedDelay) {
  startAutoShowInterstitialRegularly(guaranteedDelay, true);
}

// A kind not shown automatically is passed over, because stopping it would also turn off an
// auto-retry the game had set for it.
void AdMediationController::stopAllAutoAds() {
  if (kinds_[kInterstitial].autoShowRegularly) stopAutoShowInterstitialRegularly();
  if (kinds_[kVideo].autoShowRegularly) stopAutoShowVideoRegularly();
  if (kinds_[kIncentivizedAd].autoShowRegularly) stopAutoShowIncentivizedAdRegularly(false);
}

// Moves only the kinds that are shown automatically; a kind started later gets its own guaranteed
// delay.
void AdMediationController::ensureAllAutoAdsNotShownFor(float guaranteedDelay) {
  if (kinds_[kInterstitial].autoShowRegularly) ensureAutoShowIntersitialNotShowFor(guaranteedDelay);
  if (kinds_[kVideo].autoShowRegularly) ensureAutoShowVideoNotShowFor(guaranteedDelay);
  if (kinds_[kIncentivizedAd].autoShowRegularly) ensureAutoShowIncentivizedAdNotShowFor(guaranteedDelay);
}

// Acts on a load still unanswered at its deadline. The adapter is not told, so its late answer may
// still come; OnLoaded ignores it if the kind is not loading then.
void AdMediationController::CheckAutoRetry(Kind k) {
  KindState& s = kinds_[k];
  if (!s.enableAutoRetryLoad || !s.isBeingLoaded || Now() < s.nextAutoRetryLoadTime) return;
  if (s.showAfterLoaded) {
    Log::Info(std::string("- AMC - Auto Retry Load ") + kRetryNames[k] +
              " time reached. Prepare to load & show again.");
    // The show-after flag stays: the next load-and-show starts anew.
    s.isBeingLoaded = false;
    // Only frees the kind. The next request comes from the game or from Update, if the kind is
    // shown automatically and due.
    return;
  }
  Log::Info(std::string("- AMC - Auto Retry Load ") + kRetryNames[k] + " time reached. Prepare to load again.");
  // Has to come first, as LoadOnly refuses a kind that is still loading.
  s.isBeingLoaded = false;
  // If the network is gone by now, LoadOnly keeps the request until it is back.
  if (k == kInterstitial) loadInterstitial(0.0f, true);
  if (k == kIncentivizedAd) loadIncentivizedAd(0.0f, true);
}

// With a wait of 10 seconds, a show asked for at 50 is given up at 60.
void AdMediationController::CheckShowAnswer(Kind k) {
  const KindState& s = kinds_[k];
  if (!s.isTryingToShow || Now() < s.tryingToShowSince + timeToWaitBeforeGiveUpShow) return;
  // An adapter that never answers a show would block every full-screen ad and every switch.
  Log::Warning(std::string("- AMC - No answer to showing the ") + kNames[k] + " in time. Give up.");
  // Reported failed, the show must not come on screen later: its close would reward nobody's ask.
  CancelShowAtAdapter(k);
  // Comes after the cancel, because it may switch the network and the cancel must reach the
  // adapter that was asked. It clears the trying flag, so the same show is given up only once.
  OnFailedShowing(k);
}

// The current adapter is the one that was asked: no switch is allowed while a show is being tried.
void AdMediationController::CancelShowAtAdapter(Kind k) {
  AdNetworkController* adapter = _adNetworkController.Get();
  if (adapter == nullptr) return;
  switch (k) {
    case kInterstitial:
      adapter->cancelShowInterstitial("");
      break;
    case kVideo:
      adapter->cancelShowVideo("");
      break;
    case kIncentivizedAd:
      adapter->cancelShowIncentivizedAd("");
      break;
  }
}

// Runs each frame but acts only with a request waiting, the network back, the kind idle and the
// last try long enough ago.
void AdMediationController::CheckReachableAgain(Kind k) {
  KindState& s = kinds_[k];
  if (!s.loadWhenReachable || !CanLoad(k) || Now() < s.nextLoadWhenReachableTime) return;
  // At most one try per wait, however often the network comes and goes.
  s.nextLoadWhenReachableTime = Now() + timeToWaitBeforeRetryLoadWhenReachable;
  Log::Info(std::string("- AMC - Network reachable again. Retry loading the ") + kNames[k]);
  // LoadOnly clears the waiting mark itself once it accepts the request.
  LoadOnly(k, 0.0f, s.loadWhenReachableAutoRetry);
}

// Retries and given-up shows come first, so a kind they free can be asked for by the automatic
// shows in the same frame.
void AdMediationController::Update() {
  // 1. The banner refresh check, and the refresh that never answered.
  CheckBannerRefresh();
  CheckBannerRefreshAnswer();
  // 2. The auto-retry checks, then the unanswered shows.
  for (Kind k : {kInterstitial, kVideo, kIncentivizedAd}) CheckAutoRetry(k);
  for (Kind k : {kInterstitial, kVideo, kIncentivizedAd}) CheckShowAnswer(k);
  // 3.
  if (!_adNetworkController) return;
  // Load-only requests refused offline, once the network is back (videos have none).
  CheckReachableAgain(kInterstitial);
  CheckReachableAgain(kIncentivizedAd);
  // 4. A refused request (busy, offline) is simply asked again next frame.
  const double now = Now();
  // The time is not moved here: the kind stays due until a show or a failure sets the next time.
  // Until then repeats are refused, because the kind is loading or an ad is in the way.
  if (kinds_[kInterstitial].autoShowRegularly && now >= kinds_[kInterstitial].nextAutoShowTime) {
    loadAndShowInterstitial(autoShowInterstitialDelay, kinds_[kInterstitial].enableAutoRetryLoad);
  }
  if (kinds_[kVideo].autoShowRegularly && now >= kinds_[kVideo].nextAutoShowTime) {
    // Videos always ask with auto-retry on. The other two pass their current flag, since the
    // routine sets it anew and would otherwise change it.
    loadAndShowVideo(autoShowVideoDelay, true);
  }
  if (kinds_[kIncentivizedAd].autoShowRegularly && now >= kinds_[kIncentivizedAd].nextAutoShowTime) {
    loadAndShowIncentivizedAd(autoShowIncentivizedAdDelay, kinds_[kIncentivizedAd].enableAutoRetryLoad);
  }
}

// --- Outcome handlers -----------------------------------------------------------------------

void AdMediationController::OnLoaded(Kind k, const std::string& adTag) {
  // Our own requests carry no tag, so a tagged answer is not theirs and must not end the load in
  // progress.
  if (!adTag.empty()) {
    Log::Info(std::string("- AMC - on") + kNames[k] + "Loaded (Server Auto Fetch): " + adTag + ". Ignore.");
    return;
  }
  Log::Info(std::string("- AMC - on") + kNames[k] + "Loaded: " + adTag);
  KindState& s = kinds_[k];
  // An answer nobody waits for, such as a second one to the same load or one that came after
  // auto-retry freed the kind.
  if (!s.isBeingLoaded) {
    Log::Warning(k == kInterstitial ? "- AMC - Only happen if there is double cache"
                                    : "- AMC - Should not be happening...");
    return;
  }
  // Cleared before the event, so a listener finds the kind free again.
  s.isBeingLoaded = false;
  EventsOf(k).loaded->Raise();
  if (kinds_[k].showAfterLoaded) {
    // Cleared before the show, so that the next plain load only loads.
    kinds_[k].showAfterLoaded = false;
    // The tag is empty either way, as a tagged answer has already returned above.
    Show(k, k == kInterstitial ? std::string() : adTag);
  }
}

void AdMediationController::OnFailedLoading(Kind k) {
  Log::Info(std::string("- AMC - on") + kNames[k] + "FailedLoading");
  // Must come before the switch, which is refused while any kind is loading.
  kinds_[k].isBeingLoaded = false;
  // Without a new time a due kind would ask again on the next frame; this way a failed load costs
  // it one interval.
  if (kinds_[k].autoShowRegularly) updateNextAutoShowTime(k);
  // Each kind has its own order of event and switch; listeners may reload from the event.
  if (k == kIncentivizedAd) {
    // Switching first means a listener that reloads already gets the newly chosen adapter.
    switchAdNetwork();
    EventsOf(k).failedLoading->Raise();
  } else {
    // Here the listeners go first, and a load that has begun by then holds the switch back.
    EventsOf(k).failedLoading->Raise();
    switchAdNetwork();
  }
}

void AdMediationController::OnShowed(Kind k) {
  Log::Info(std::string("- AMC - on") + kNames[k] + "Showed");
  if (!kinds_[k].isTryingToShow) {
    // Nobody asked for it (or the show was given up): its close must not reach the game.
    Log::Warning(std::string("- AMC - on") + kNames[k] + "Showed while not trying to show. Ignore.");
    return;
  }
  // One flag takes over from the other, so other full-screen ads stay blocked until OnClosed. The
  // next automatic show is counted from this moment, not from the close.
  kinds_[k].isShowed = true;
  kinds_[k].isTryingToShow = false;
  updateNextAutoShowTime(k);
  EventsOf(k).showed->Raise();
}

// Reached from the adapter and from CheckShowAnswer alike. The next show time moves even for a
// kind not shown automatically.
void AdMediationController::OnFailedShowing(Kind k) {
  Log::Info(std::string("- AMC - On") + kNames[k] + "FailedShowing");
  // Cleared first, or the switch below would be refused.
  kinds_[k].isTryingToShow = false;
  updateNextAutoShowTime(k);
  // Video listeners hear of it before the switch; for the other kinds the switch comes first, so
  // what their listeners ask for goes to the new choice.
  if (k == kVideo) {
    EventsOf(k).failedShowing->Raise();
    switchAdNetwork();
  } else {
    switchAdNetwork();
    EventsOf(k).failedShowing->Raise();
  }
}

void AdMediationController::OnClosed(Kind k) {
  Log::Info(std::string("- AMC - on") + kNames[k] + "Closed");
  if (!kinds_[k].isShowed) {
    Log::Warning(std::string("- AMC - on") + kNames[k] + "Closed while not showed. Ignore.");
    return;
  }
  // Cleared before both the switch and the event: the switch would be refused, and a listener
  // could not show the next ad.
  kinds_[k].isShowed = false;
  if (k == kVideo) {
    EventsOf(k).closed->Raise();
    switchAdNetwork();
  } else {
    switchAdNetwork();
    EventsOf(k).closed->Raise();
  }
}

// Changes no state: clicks, sounds and the completed or incompleted reports are left wholly to the
// listeners.
void AdMediationController::OnPassThrough(const char* handlerName, engine::Event<>& event) {
  Log::Info(std::string("- AMC - ") + handlerName);
  event.Raise();
}

// --- Banner ---------------------------------------------------------------------------------

AdNetworkController* AdMediationController::getBannerController() const {
  // The fallback is looked up on each call, so a switch of the full-screen network can change the
  // banner adapter too. Null is returned only when there is neither.
  if (AdNetworkController* banner = _bannerController.Get()) return banner;
  return _adNetworkController.Get();
}

// A copy of the moment: changing it has no effect on the banner.
AdMediationController::BannerState AdMediationController::GetBannerState() const {
  BannerState state;
  state.isRefreshing = _isRefreshingBanner;
  state.isHiding = _isHidingBanner;
  state.nextRefreshTime = _nextRefreshBannerTime;
  state.position = _bannerPosition;
  state.nextBannerNetworkIndex = _nextBannerNetworkIndex;
  state.retryPending = static_cast<bool>(bannerRetry_);
  state.refreshGiveUpTime = bannerRefreshGiveUpTime_;
  state.handlersAttachedTo = bannerAttachedTo_.Get();
  return state;
}

void AdMediationController::switchBannerNetwork() {
  Log::Info("- AMC - switchBannerNetwork");
  if (_bannerNetworks.empty()) {
    // The full-screen adapter serves banners; it must still report them to us.
    AttachBannerHandlers();
    return;
  }
  // Chosen as for full-screen ads, but with an index and weights of its own, so the two rotations
  // do not disturb each other.
  switch (bannerNetworkSwitchType) {
    case AdnetworkSwitchType::WeightedRandom:
      _nextBannerNetworkIndex = Brightfen::MathUtils::RandomSelectWithWeight(_bannerNetworkWeights);
      break;
    case AdnetworkSwitchType::RoundRobin:
      _nextBannerNetworkIndex = _nextBannerNetworkIndex + 1 >= static_cast<int>(_bannerNetworkWeights.size())
                                    ? 0
                                    : _nextBannerNetworkIndex + 1;
      break;
  }
  _nextBannerNetworkIndex = std::clamp(_nextBannerNetworkIndex, 0, static_cast<int>(_bannerNetworks.size()) - 1);
  switchBannerNetwork_routine(_bannerNetworks[static_cast<std::size_t>(_nextBannerNetworkIndex)]);
}

// The banner is hidden directly at the adapter, not through this class's hideBannerAd: that would
// mark it as hidden by the game and cancel a waiting retry.
void AdMediationController::switchBannerNetwork_routine(AdNetworkType network) {
  Log::Info(std::string("- AMC - Switch banner network to: ") + AdNetworkTypeName(network));
  if (AdNetworkController* inUse = getBannerController()) {
    // Before the same-network test: every show and refresh first hides the banner that is up.
    inUse->hideBannerAd("Default");
    if (inUse->getAdNetworkType() == network) {
      Log::Info("- AMC - Attempt to switch to same banner network, ignore.");
      // The adapter in use may be the full-screen one, which no banner switch attached to.
      AttachBannerHandlers();
      return;
    }
  }
  DetachBannerHandlers();
  // For any other network the banner adapter stays as it was, and the attach below connects to it
  // again.
  if (network == AdNetworkType::AppLovin) {
    _bannerController = AppLovinController::GetInstance();
  } else if (network == AdNetworkType::Ironsource) {
    _bannerController = IronsourceController::GetInstance();
  }
  AttachBannerHandlers();
}

void AdMediationController::AttachBannerHandlers() {
  // Taken anew on each call, as either switch may have changed which adapter serves the banner.
  AdNetworkController* inUse = getBannerController();
  // Once per adapter: a second set would raise every banner event twice.
  if (inUse == nullptr || bannerAttachedTo_.Get() == inUse) return;
  DetachBannerHandlers();
  engine::Ref<AdMediationController> self(this);
  bannerHandlers_.Connect(inUse->onBannerLoaded, self, &AdMediationController::onBannerLoaded);
  bannerHandlers_.Connect(inUse->onBannerFailed, self, &AdMediationController::onBannerFailed);
  bannerHandlers_.Connect(inUse->onBannerClicked, self, &AdMediationController::onBannerClicked);
  bannerAttachedTo_ = inUse;
}

// Kept apart from DetachHandlers because one adapter can carry both sets, and dropping one must
// leave the other in place.
void AdMediationController::DetachBannerHandlers() {
  // An adapter already released took its lists with it.
  if (bannerAttachedTo_) {
    bannerHandlers_.RemoveAll();
  } else {
    bannerHandlers_.Forget();
  }
  bannerAttachedTo_.Reset();
}

void AdMediationController::showBannerAd(AdNetworkController::BannerPosition bannerPosition, const std::string& adTag) {
  // Each show picks a network anew, so the adapter has to be read after the switch, not before.
  switchBannerNetwork();
  AdNetworkController* adapter = getBannerController();
  if (adapter == nullptr) {
    Log::Error("- AMC - Cannot show the bannerAd: null adnetworkcontroller.");
    return;
  }
  Log::Info("- AMC - Start showing the BannerAd");
  adapter->showBannerAd(bannerPosition, adTag);
  // Remembered because automatic refreshes and retries are given no position of their own.
  _bannerPosition = bannerPosition;
  _isHidingBanner = false;
  if (refreshBannerInterval > 0.0f) _nextRefreshBannerTime = Now() + refreshBannerInterval;
  // A refresh still unanswered now waits for this request's answer instead.
  bannerRefreshGiveUpTime_ = Now() + timeToWaitBeforeGiveUpBannerRefresh;
}

// Also picks a network first, as a show does, but leaves the hidden mark alone: only a show takes
// that back.
void AdMediationController::refreshBannerAd(AdNetworkController::BannerPosition bannerPosition,
                                            const std::string& adTag) {
  switchBannerNetwork();
  AdNetworkController* adapter = getBannerController();
  if (adapter == nullptr) {
    Log::Error("- AMC - Cannot refresh the bannerAd: null adnetworkcontroller.");
    return;
  }
  Log::Info("- AMC - Start refreshing the BannerAd");
  adapter->refreshBannerAd(bannerPosition, adTag);
  // Holds back further automatic refreshes until the banner loads or fails for good, and tells a
  // retry to refresh again instead of showing.
  _isRefreshingBanner = true;
  _bannerPosition = bannerPosition;
  if (refreshBannerInterval > 0.0f) _nextRefreshBannerTime = Now() + refreshBannerInterval;
  bannerRefreshGiveUpTime_ = Now() + timeToWaitBeforeGiveUpBannerRefresh;
}

void AdMediationController::hideBannerAd(const std::string& adTag) {
  AdNetworkController* adapter = getBannerController();
  if (adapter == nullptr) {
    Log::Error("- AMC - Cannot hide the bannerAd: null adnetworkcontroller.");
    return;
  }
  Log::Info("- AMC - Start hiding the BannerAd");
  adapter->hideBannerAd(adTag);
  // Stops automatic refreshes too, until the next showBannerAd.
  _isHidingBanner = true;
  // A retry waiting from before would bring the hidden banner back.
  CancelBannerRetry();
}

void AdMediationController::onBannerLoaded(const std::string& /*adTag*/) {
  Log::Info("- AMC - onBannerLoaded");
  _isRefreshingBanner = false;
  bannerRefreshGiveUpTime_ = kNever;
  // Nothing left to retry; a retry now would only hide the banner and ask for another.
  CancelBannerRetry();
  OnBannerLoaded.Raise();
}

void AdMediationController::onBannerFailed(const std::string& /*adTag*/) {
  Log::Info("- AMC - onBannerFailed");
  // The request has its answer, so the give-up check must not report a second failure while a
  // retry waits.
  bannerRefreshGiveUpTime_ = kNever;
  // Raised before the checks below, so a listener that hides the banner also prevents the retry.
  OnBannerFailed.Raise();
  if (_isHidingBanner) {
    // An answer to a request from before the hide: a retry would bring the banner back; the
    // next show asks anew.
    return;
  }
  if (autoRetryBannerInterval > 0.0f) {
    // The automatic refresh stands back for the retry, whose own show or refresh sets the next
    // time again. The refreshing mark stays, so the retry repeats the same kind of request.
    _nextRefreshBannerTime = kNever;
    // One retry waits at a time, however many failures came: the latest one decides when.
    CancelBannerRetry();
    bannerRetry_ = StartRoutine(retryBannerOnFail_routine(autoRetryBannerInterval));
  } else {
    // Nothing retries the refresh: the automatic one must be free to run on its schedule.
    _isRefreshingBanner = false;
  }
}

void AdMediationController::onBannerClicked(const std::string& /*adTag*/) {
  Log::Info("- AMC - onBannerClicked");
  OnBannerClicked.Raise();
}

engine::Routine AdMediationController::retryBannerOnFail_routine(float delay) {
  // Scaled game time: no retry runs out while the game is paused.
  co_await engine::Wait{delay};
  // Emptied before the retry runs: an answer arriving inside it calls CancelBannerRetry, which
  // would otherwise stop the very routine it is running in.
  bannerRetry_ = {};
  retryBannerOnFail();
}

// Nothing happens when no retry waits, so callers need not check first.
void AdMediationController::CancelBannerRetry() {
  if (!bannerRetry_) return;
  StopRoutine(bannerRetry_);
  bannerRetry_ = {};
}

// Repeats what failed, at the last position used and with an empty tag.
void AdMediationController::retryBannerOnFail() {
  if (_isRefreshingBanner) {
    refreshBannerAd(_bannerPosition, "");
  } else {
    showBannerAd(_bannerPosition, "");
  }
}

void AdMediationController::CheckBannerRefresh() {
  if (refreshBannerInterval <= 0.0f || Now() < _nextRefreshBannerTime || getBannerController() == nullptr ||
      _isRefreshingBanner || _isHidingBanner) {
    return;
  }
  // Cleared before the refresh, which sets the next time itself once it has asked the adapter.
  _nextRefreshBannerTime = kNever;
  refreshBannerAd(_bannerPosition, "");
}

// With a wait of 30 seconds, a refresh asked for at 100 is given up at 130. A banner hidden
// meanwhile is left alone.
void AdMediationController::CheckBannerRefreshAnswer() {
  if (!_isRefreshingBanner || _isHidingBanner || Now() < bannerRefreshGiveUpTime_) return;
  // A refresh that never answers would block every later refresh.
  Log::Warning("- AMC - No answer to refreshing the BannerAd in time. Give up.");
  // Treated just like a failure the adapter reports, so the event is raised and the usual retry
  // follows.
  onBannerFailed("");
}
