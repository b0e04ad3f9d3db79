/*
 * Simulates an in-house ads plug-in that promotes the maker's own apps, called through Android
 * bridge methods and answering with text messages. The bridge methods only record values and queue
 * commands in the shared Core; Update drains the queue through Run, and Start, ShowFull and
 * ShowBanner do the work, mostly after a delay from SimAdNetworks. ActiveVessa must come first,
 * then InitialAds with the key from that activation, and shows are refused until the start's
 * latency has passed.
 */
#include "platform/sim_in_house_ads.h"

#include "engine/android_bridge.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "platform/message_receiver.h"
#include "platform/sim_ad_networks.h"

#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr const char* kLog = "In-house ads plug-in: ";
constexpr std::size_t kActivationValues = 12;
// Its own stream, apart from the ad networks' draws.
constexpr std::uint64_t kStream = 0x1a4e0a5e1a4e0a5ULL;

engine::Ref<SimInHouseAds>& Current() {
  static engine::Ref<SimInHouseAds> current;
  return current;
}

// The activation's values: twelve, each followed by ";", then ";;".
std::optional<std::vector<std::string>> SplitActivation(const std::string& text) {
  // The closing ";;" follows the last value's own ";". With two values, "a;b;;;" leaves "a;b;" and
  // splits into "a" and "b", while "a;b;;" leaves "a;b" and is refused because "b" has no ";"
  // after it.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, ";;") != 0) return std::nullopt;
  std::vector<std::string> values;
  std::size_t from = 0;
  const std::string body = text.substr(0, text.size() - 2);
  while (from < body.size()) {
    const std::size_t end = body.find(';', from);
    if (end == std::string::npos) return std::nullopt;
    // Empty values are kept, so the count and the positions of later values hold when one is
    // blank.
    values.push_back(body.substr(from, end - from));
    from = end + 1;
  }
  if (values.size() != kActivationValues) return std::nullopt;
  return values;
}

}  // namespace

// What the bridge's methods share with the component: they may be called from any thread and
// may outlive it, so they only record and queue; the component acts on the main thread.
struct SimInHouseAds::Core {
  enum class Command { Start, Interstitial, Video, Banner };
  // Guards every field below. It is not recursive, so code holding it must not call Started(),
  // AdsId() or a bridge method.
  std::mutex mutex;
  bool activated = false;
  bool started = false;
  std::string adsId;
  std::string bundleId;
  std::string activationKey;
  // Kept in call order. The string is the key for Start and empty for the other commands.
  std::deque<std::pair<Command, std::string>> commands;
};

SimInHouseAds& SimInHouseAds::Get() {
  if (SimInHouseAds* found = Current().Get()) return *found;
  SimInHouseAds* created = SimAdNetworks::Get().Object().AddComponent<SimInHouseAds>();
  Current() = created;
  return *created;
}

void SimInHouseAds::OnCreate() {
  core_ = std::make_shared<Core>();
  profile_ = InHouseProfile::LoadDefault();
  // A copy of the shared generator gives a seed that follows the run's seed, without a draw.
  engine::Random::Generator seedSource = engine::Random::Shared();
  random_.Seed(seedSource.NextU32(), kStream);
  // The bridge's closures hold the Core weakly, so they do not keep it alive after OnDestroy; each
  // call locks it for its own duration and does nothing once it is gone.
  const std::weak_ptr<Core> weak = core_;
  const engine::android::JavaObjectPtr plugin = engine::android::Bridge::DefineClass(kPluginClass);
  plugin->Method("ActiveVessa", [weak](const std::string& text) {
    const std::shared_ptr<Core> core = weak.lock();
    if (!core) return 0;
    // Parsed before the lock is taken, and the stored values change only if parsing succeeds, so a
    // refused text leaves an earlier activation in force.
    const std::optional<std::vector<std::string>> values = SplitActivation(text);
    std::lock_guard lock(core->mutex);
    if (!values) {
      engine::Log::Warning(std::string(kLog) + "ActiveVessa refused: the text does not hold twelve values");
      return 0;
    }
    core->activated = true;
    core->adsId = (*values)[0];
    core->bundleId = (*values)[1];
    // The fifth value is the key that InitialAds must repeat; Start compares the two.
    core->activationKey = (*values)[4];
    return 1;
  });
  plugin->Method("SetAdsId", [weak](const std::string& id) {
    if (const std::shared_ptr<Core> core = weak.lock()) {
      std::lock_guard lock(core->mutex);
      core->adsId = id;
    }
  });
  auto queue = [weak](Core::Command command, std::string argument = {}) {
    if (const std::shared_ptr<Core> core = weak.lock()) {
      std::lock_guard lock(core->mutex);
      core->commands.emplace_back(command, std::move(argument));
    }
  };
  plugin->Method("InitialAds", [queue](const std::string& key) { queue(Core::Command::Start, key); });
  plugin->Method("ShowIntertitialAds", [queue] { queue(Core::Command::Interstitial); });
  plugin->Method("ShowRewardAds", [queue] { queue(Core::Command::Video); });
  plugin->Method("ShowBannerAds", [queue] { queue(Core::Command::Banner); });
}

// Drops the component's strong reference, which turns later bridge calls into no-ops. Started(),
// AdsId() and Run() dereference core_ and must not be called after this.
void SimInHouseAds::OnDestroy() { core_.reset(); }

void SimInHouseAds::SetProfile(const InHouseProfile& profile) { profile_ = profile; }

// A file that does not load leaves the current profile in place.
bool SimInHouseAds::LoadProfileFile(const std::filesystem::path& file) {
  std::optional<InHouseProfile> profile = InHouseProfile::LoadFile(file);
  if (!profile) return false;
  profile_ = std::move(*profile);
  return true;
}

bool SimInHouseAds::Started() const {
  std::lock_guard lock(core_->mutex);
  return core_->started;
}

std::string SimInHouseAds::AdsId() const {
  std::lock_guard lock(core_->mutex);
  return core_->adsId;
}

void SimInHouseAds::Update() { Run(); }

// Takes one command at a time until the queue is empty, so a command queued while another runs is
// handled in the same pass. The lock covers only the removal, because the handlers lock the same
// mutex themselves.
void SimInHouseAds::Run() {
  for (;;) {
    std::pair<Core::Command, std::string> next;
    {
      std::lock_guard lock(core_->mutex);
      if (core_->commands.empty()) return;
      next = std::move(core_->commands.front());
      core_->commands.pop_front();
    }
    switch (next.first) {
      case Core::Command::Start:
        Start(next.second);
        break;
      case Core::Command::Interstitial:
        ShowFull(Full::Interstitial);
        break;
      case Core::Command::Video:
        ShowFull(Full::Video);
        break;
      case Core::Command::Banner:
        ShowBanner();
        break;
    }
  }
}

// A rate of zero returns before a random value is used, so switching a failure off does not use up
// a number from the stream.
bool SimInHouseAds::Draw(double rate) { return rate > 0.0 && random_.Value() < rate; }

void SimInHouseAds::Report(std::string text, double after) {
  SimAdNetworks::Get().After(after, [text = std::move(text)] { SendMessage(kReceiverObject, kReceiverMethod, text); });
}

void SimInHouseAds::Start(const std::string& key) {
  std::string refusal;
  {
    std::lock_guard lock(core_->mutex);
    // A restart stops the plug-in at once; shows are refused until the new start completes.
    core_->started = false;
    if (!core_->activated) {
      refusal = "InitialAds before ActiveVessa";
    } else if (key.empty()) {
      refusal = "InitialAds without a secret key";
    } else if (key != core_->activationKey) {
      refusal = "the secret key does not match the activation's";
    }
  }
  // Raised even when this start is refused, so it also cancels an earlier one still waiting. If
  // start 1 is pending and start 2 has a wrong key, the callback of start 1 sees 2 and returns.
  const std::uint64_t attempt = ++startAttempt_;
  if (refusal.empty() && Draw(profile_.initFailRate)) refusal = "the service did not answer";
  if (!refusal.empty()) {
    engine::Log::Warning(std::string(kLog) + "not started: " + refusal);
    Report("Cpro_init_fail", profile_.initLatency);
    return;
  }
  engine::Ref<SimInHouseAds> self(this);
  SimAdNetworks::Get().After(profile_.initLatency, [self, attempt] {
    SimInHouseAds* plugin = self.Get();
    if (plugin == nullptr || plugin->startAttempt_ != attempt) return;
    {
      // Released before the messages go out, so a receiver that answers by calling a bridge method
      // does not meet a held lock.
      std::lock_guard lock(plugin->core_->mutex);
      plugin->core_->started = true;
    }
    SendMessage(kReceiverObject, kReceiverMethod, "fullads_init");
    SendMessage(kReceiverObject, kReceiverMethod, "videoads_init");
  });
}

// Takes the apps in turn and gives null when there is none besides the game itself. The pointer
// refers into profile_, so callers copy what they need before any delay.
const PromotedApp* SimInHouseAds::NextApp() {
  std::string own;
  {
    std::lock_guard lock(core_->mutex);
    own = core_->bundleId;
  }
  // The game never promotes itself.
  for (std::size_t tried = 0; tried < profile_.apps.size(); tried++) {
    // The counter also moves past a skipped app. With three apps and the game's own at index 1, a
    // counter of 1 skips it, returns index 2 and ends at 3, so the next call starts at index 0. An
    // empty list never reaches the modulo.
    const PromotedApp& app = profile_.apps[nextApp_++ % profile_.apps.size()];
    if (app.packageName != own) return &app;
  }
  return nullptr;
}

// Checks the start, the choice of app and the drawn failure at the request; whether the screen is
// free is known only after the latency.
void SimInHouseAds::ShowFull(Full kind) {
  const bool video = kind == Full::Video;
  const std::string prefix = video ? "videoads_" : "fullads_";
  const InHouseProfile::Kind& behaviour = video ? profile_.rewarded : profile_.interstitial;
  if (!Started()) {
    Report(prefix + "error: the plug-in is not started");
    return;
  }
  const PromotedApp* app = NextApp();
  if (app == nullptr) {
    Report(prefix + "error: no app to promote");
    return;
  }
  // The turn has already passed to the next app, so a failed show still uses up this one's place.
  if (Draw(behaviour.failRate)) {
    Report(prefix + "error: " + profile_.errorText, profile_.showLatency);
    return;
  }
  const Promotion promotion{app->name, app->packageName, app->colour};
  const double length = behaviour.showLength;
  engine::Ref<SimInHouseAds> self(this);
  SimAdNetworks::Get().After(profile_.showLatency, [self, prefix, promotion, length, video] {
    if (!self) return;
    SimAdOverlay::FullScreenCallbacks callbacks;
    callbacks.onWatchedToEnd = [prefix] { SendMessage(kReceiverObject, kReceiverMethod, prefix + "end"); };
    // Sent for an early close too; only a preceding "end" message tells that the ad played
    // through. Both callbacks hold just the prefix, so they work without the component.
    callbacks.onClosed = [prefix](bool) { SendMessage(kReceiverObject, kReceiverMethod, prefix + "close"); };
    SimAdOverlay& overlay = SimAdNetworks::Get().Overlay();
    // The overlay may have been taken during the latency, by a network's ad for example. The
    // request then ends with an error message and is not retried.
    if (!overlay.PresentPromotion(promotion, video ? SimAdKind::Rewarded : SimAdKind::Interstitial, length,
                                  engine::Time::RealtimeSinceStartup(), std::move(callbacks))) {
      SendMessage(kReceiverObject, kReceiverMethod, prefix + "error: another ad is on screen");
      return;
    }
    SendMessage(kReceiverObject, kReceiverMethod, prefix + "show");
  });
}

void SimInHouseAds::ShowBanner() {
  if (!Started()) {
    Report("Cpro_error: the plug-in is not started");
    return;
  }
  const PromotedApp* app = NextApp();
  // With no app the test stops before Draw, so no random value is used. Both failures are reported
  // after the show latency.
  if (app == nullptr || Draw(profile_.banner.failRate)) {
    Report("Cpro_error: " + (app == nullptr ? std::string("no app to promote") : profile_.errorText),
           profile_.showLatency);
    return;
  }
  const Promotion promotion{app->name, app->packageName, app->colour};
  engine::Ref<SimInHouseAds> self(this);
  SimAdNetworks::Get().After(profile_.showLatency, [self, promotion] {
    if (!self) return;
    // The click callback captures nothing, so a tap is still reported if the component has gone
    // while the banner stays up.
    SimAdNetworks::Get().Overlay().ShowPromotionBanner(
        promotion, BannerEdge::Bottom, [] { SendMessage(kReceiverObject, kReceiverMethod, "bannerads_click"); });
    SendMessage(kReceiverObject, kReceiverMethod, "bannerads_show");
  });
}

}  // namespace platform
