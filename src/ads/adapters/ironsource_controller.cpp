/*
 * Connects the ironSource SDK's events to the adapter's callbacks and carries out shows that had
 * to wait for an ad. Operations either act at once or set an attempt flag, and the matching ready,
 * availability or loaded event later finishes the show and clears the flag. Events that need no
 * state go through one table-driven path, Forward. Handlers are registered once and stay;
 * _dispatchEvents alone decides whether most callbacks are raised, while the attempt and banner
 * flags are kept up in either case.
 */
#include "ads/adapters/ironsource_controller.h"

#include "ads/ad_log_text.h"
#include "ads/ad_network_home.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "services/platform_settings.h"

#include <array>
#include <string>

namespace {

// Starts with a space because it is appended straight to the handler name: code 7 with the
// description "No ad" gives " No ad 7".
std::string ErrorText(const platform::IronSourceError& error) {
  return " " + error.description + " " + std::to_string(error.code);
}

// What a relayed event adds to its log line: the error, or nothing.
std::string Detail(const platform::IronSourceError& error) { return ErrorText(error); }
// The overload is picked by the event's argument type, so relaying an event with a new argument
// type needs another Detail here.
std::string Detail(const platform::IronSourcePlacement& /*placement*/) { return ""; }

using Raise = AdNetworkController::Callbacks AdNetworkController::*;
using C = AdNetworkController;

}  // namespace

// One SDK event that is only logged and passed on: the handler name its log line gives, whether
// it is passed on while forwarding is off (the rewarded video's reward and failed show are), and
// what the adapter raises, in order.
struct IronsourceRelay {
  const char* handler;
  bool evenWhenOff;
  // An entry that names one callback leaves the second slot null, and Forward skips it.
  std::array<Raise, 2> raises;
};

IronsourceController* IronsourceController::GetInstance() {
  return AdNetworkHome::Single<IronsourceController>(AdNetworkType::Ironsource, &StaticInit);
}

// Without platform settings there is no app id to start with, so Init is not called and the error
// line is the only sign of it.
void IronsourceController::StaticInit() {
  engine::Log::Info("IronsourceController - Init");
  const PlatformInfo* platform = PlatformSettings::GetCurrentPlatformInfo();
  if (platform == nullptr) {
    engine::Log::Error("IronsourceController - no current platform settings; the SDK is not started");
    return;
  }
  platform::SimIronSource::Init(platform->ironsourceID, {"rewardedvideo", "interstitial", "banner"});
}

void IronsourceController::addListeners() {
  // Set before the early return below, so forwarding comes back on after removeListeners even
  // though nothing is registered again.
  _dispatchEvents = true;
  // The SDK registrations are never taken back, so a second round would make each event arrive
  // twice.
  if (_inited) return;
  platform::IronSourceEvents& events = platform::SimIronSource::Events();
  // The handlers stay registered with the SDK, so they hold a reference rather than a bare pointer
  // and do nothing when it yields null. The downcast in self is valid because the reference is
  // made from this very object.
  engine::Ref<AdNetworkController> ref(this);
  auto self = [ref] { return static_cast<IronsourceController*>(ref.Get()); };
  events.rewardedVideoAvailabilityChanged.Add([self](bool available) {
    if (auto* a = self()) a->RewardedVideoAvailabilityChangedEvent(available);
  });
  // Wraps an SDK event of any signature with no argument or one. Each argument becomes a Detail
  // text; with none, Forward falls back on its empty default. The entry is captured by reference
  // and used long after this method has returned, which is why the entries below are static.
  auto relay = [self](auto& event, const IronsourceRelay& entry) {
    event.Add([self, &entry](const auto&... args) {
      if (auto* a = self()) a->Forward(entry, Detail(args)...);
    });
  };
  static constexpr IronsourceRelay kRewarded{"RewardedVideoAdRewardedEvent", true, {&C::onIncentivizedAdCompleted}};
  static constexpr IronsourceRelay kRewardedShowFailed{
      "RewardedVideoAdShowFailedEvent", true, {&C::onIncentivizedAdFailedShowing}};
  // Opening raises showed and then audio started. Closing goes the other way round, so listeners
  // hear that the sound has ended before they hear that the ad is closed.
  static constexpr IronsourceRelay kRewardedOpened{
      "RewardedVideoAdOpenedEvent", false, {&C::onIncentivizedAdShowed, &C::onIncentivizedAdAudioStarted}};
  static constexpr IronsourceRelay kRewardedClosed{
      "RewardedVideoAdClosedEvent", false, {&C::onIncentivizedAdAudioFinished, &C::onIncentivizedAdClosed}};
  static constexpr IronsourceRelay kInterstitialLoadFailed{
      "InterstitialAdLoadFailedEvent", false, {&C::onInterstitialFailedLoading}};
  static constexpr IronsourceRelay kInterstitialShowFailed{
      "InterstitialAdShowFailedEvent", false, {&C::onInterstitialFailedShowing}};
  static constexpr IronsourceRelay kInterstitialOpened{
      "InterstitialAdOpenedEvent", false, {&C::onInterstitialShowed, &C::onInterstitialAudioStarted}};
  static constexpr IronsourceRelay kInterstitialClosed{
      "InterstitialAdClosedEvent", false, {&C::onInterstitialAudioFinished, &C::onInterstitialClosed}};
  static constexpr IronsourceRelay kBannerLoadFailed{"BannerAdLoadFailedEvent", false, {&C::onBannerFailed}};
  static constexpr IronsourceRelay kBannerClicked{"BannerAdClickedEvent", false, {&C::onBannerClicked}};
  relay(events.rewardedVideoAdRewarded, kRewarded);
  relay(events.rewardedVideoAdShowFailed, kRewardedShowFailed);
  relay(events.rewardedVideoAdOpened, kRewardedOpened);
  relay(events.rewardedVideoAdClosed, kRewardedClosed);
  // Not relayed through the table, because a ready interstitial may also have to serve a waiting
  // show. The same holds for the availability and banner loaded events.
  events.interstitialAdReady.Add([self] {
    if (auto* a = self()) a->InterstitialAdReadyEvent();
  });
  relay(events.interstitialAdLoadFailed, kInterstitialLoadFailed);
  relay(events.interstitialAdShowFailed, kInterstitialShowFailed);
  relay(events.interstitialAdOpened, kInterstitialOpened);
  relay(events.interstitialAdClosed, kInterstitialClosed);
  events.bannerAdLoaded.Add([self] {
    if (auto* a = self()) a->BannerAdLoadedEvent();
  });
  // Before the failure is passed on: a show after it must ask for a new banner, as the failed
  // one will never come to display.
  events.bannerAdLoadFailed.Add([self](const platform::IronSourceError&) {
    if (auto* a = self()) {
      // Reset whether or not forwarding is on, since the flags describe the SDK's banner and not
      // what listeners were told.
      a->_bannerCreated = false;
      a->_attemptToShowBanner = false;
      a->bannerLoaded_ = false;
    }
  });
  relay(events.bannerAdLoadFailed, kBannerLoadFailed);
  relay(events.bannerAdClicked, kBannerClicked);
  _inited = true;
}

// This only mutes callbacks. Waiting shows still go off when their ad arrives, and entries marked
// evenWhenOff are still raised.
void IronsourceController::removeListeners() { _dispatchEvents = false; }

// --- Handlers -------------------------------------------------------------------------------

void IronsourceController::Forward(const IronsourceRelay& relay, const std::string& detail) {
  engine::Log::Info(std::string("Ironsource - ") + relay.handler + detail);
  // Logging comes first, so a muted event still leaves a trace. With forwarding off,
  // kRewardedOpened is logged and dropped, while kRewarded is logged and raised.
  if (!relay.evenWhenOff && !_dispatchEvents) return;
  for (const Raise raise : relay.raises) {
    // The table holds pointers to members, so the callback list is looked up on this adapter at
    // the time of the event.
    if (raise != nullptr) (this->*raise).Raise("");
  }
}

void IronsourceController::RewardedVideoAvailabilityChangedEvent(bool available) {
  engine::Log::Info(std::string("Ironsource - RewardedVideoAvailabilityChangedEvent ") + AdLogFlag(available));
  // Losing availability is only logged. A waiting show keeps its flag and goes on waiting for the
  // next true.
  if (!available) return;
  if (_dispatchEvents) onIncentivizedAdLoaded.Raise("");
  if (_attemptToShowIncentivizedAd) {
    platform::SimIronSource::ShowRewardedVideo();
    // One request gives one show: without this, the next report of availability would start
    // another video unasked.
    _attemptToShowIncentivizedAd = false;
  }
}

void IronsourceController::InterstitialAdReadyEvent() {
  engine::Log::Info("Ironsource - InterstitialAdReadyEvent");
  if (_dispatchEvents) onInterstitialLoaded.Raise("");
  // Not tied to _dispatchEvents: a show that was asked for is carried out even while callbacks are
  // muted.
  if (_attemptToShowInterstitial) {
    platform::SimIronSource::ShowInterstitial();
    _attemptToShowInterstitial = false;
  }
}

void IronsourceController::BannerAdLoadedEvent() {
  engine::Log::Info("Ironsource - BannerAdLoadedEvent");
  // Recorded even while forwarding is off, because a later showBannerAd reads it to decide whether
  // to report the banner.
  bannerLoaded_ = true;
  if (_dispatchEvents) onBannerLoaded.Raise("");
  // Finishes the show begun in showBannerAd, which for a new banner only asks for the load.
  if (_attemptToShowBanner) {
    platform::SimIronSource::DisplayBanner();
    _attemptToShowBanner = false;
  }
}

// --- Operations -----------------------------------------------------------------------------

bool IronsourceController::isInterstitialAvailable(const std::string& /*adTag*/) {
  const bool ready = platform::SimIronSource::IsInterstitialReady();
  engine::Log::Info(std::string("isInterstitialAvailable ") + AdLogFlag(ready));
  return ready;
}

bool IronsourceController::isIncentivizedAdAvailable(const std::string& /*adTag*/) {
  const bool available = platform::SimIronSource::IsRewardedVideoAvailable();
  engine::Log::Info(std::string("isIncentivizedAdAvailable ") + AdLogFlag(available));
  return available;
}

void IronsourceController::loadInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - loadInterstitial");
  // An interstitial that is already there is not requested again. The loaded callback is then
  // raised from here, so the caller gets its answer without an SDK event.
  if (!isInterstitialAvailable("")) {
    platform::SimIronSource::LoadInterstitial();
  } else if (_dispatchEvents) {
    onInterstitialLoaded.Raise("");
  }
}

void IronsourceController::showInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - showInterstitial");
  if (isInterstitialAvailable("")) {
    platform::SimIronSource::ShowInterstitial();
  } else {
    loadInterstitial("");
    _attemptToShowInterstitial = true;
  }
}

void IronsourceController::loadIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - loadIncentivizedAd");
  // Otherwise nothing: the SDK fetches rewarded videos itself and reports availability.
  if (isIncentivizedAdAvailable("") && _dispatchEvents) onIncentivizedAdLoaded.Raise("");
}

void IronsourceController::showIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - showIncentivizedAd");
  if (isIncentivizedAdAvailable("")) {
    platform::SimIronSource::ShowRewardedVideo();
  } else {
    // No load is requested, as the SDK fetches rewarded videos by itself. The flag makes the next
    // report of availability show one.
    _attemptToShowIncentivizedAd = true;
  }
}

void IronsourceController::cancelShowInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - cancelShowInterstitial");
  // A show waiting for the ready event must not go off later.
  _attemptToShowInterstitial = false;
  platform::SimIronSource::CancelShowInterstitial();
}

void IronsourceController::cancelShowIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - cancelShowIncentivizedAd");
  // A show waiting for the next availability must not go off later.
  _attemptToShowIncentivizedAd = false;
  platform::SimIronSource::CancelShowRewardedVideo();
}

void IronsourceController::showBannerAd(BannerPosition position, const std::string& /*adTag*/) {
  // True from the load request on, so it does not mean that the banner has arrived; bannerLoaded_
  // tells that. While the banner is still loading, no callback is raised here, and
  // BannerAdLoadedEvent raises it later. The position matters only when a new banner is requested.
  if (_bannerCreated) {
    platform::SimIronSource::DisplayBanner();
    // The SDK says nothing when it shows its banner again; whoever lays the screen out around
    // a banner must still hear that one is up.
    if (bannerLoaded_) {
      engine::Log::Info("Ironsource - the loaded banner is on screen again");
      if (_dispatchEvents) onBannerLoaded.Raise("");
    }
    return;
  }
  platform::SimIronSource::LoadBanner(platform::SimIronSource::BannerSize::Smart,
                                      position == BannerPosition::Top
                                          ? platform::SimIronSource::BannerPosition::Top
                                          : platform::SimIronSource::BannerPosition::Bottom);
  _bannerCreated = true;
  _attemptToShowBanner = true;
}

void IronsourceController::refreshBannerAd(BannerPosition position, const std::string& adTag) {
  // With both flags cleared, showBannerAd takes its load path instead of displaying the existing
  // banner again.
  _bannerCreated = false;
  bannerLoaded_ = false;
  showBannerAd(position, adTag);
}

// _bannerCreated and bannerLoaded_ keep their values, so a later show puts the same banner back
// without a new load.
void IronsourceController::hideBannerAd(const std::string& /*adTag*/) { platform::SimIronSource::HideBanner(); }
