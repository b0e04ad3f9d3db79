/*
 * Runs the in-house ad network from activation to the completion callbacks. Initialize builds the
 * providers and asks for the advertising id; when one arrives, OnAdvertisingId sends the
 * activation text, then wires the provider events and starts the providers. A show request stores
 * its completion and goes to the first provider. Reports come back either as plug-in messages
 * through ReceiveMessage and LogEvent or as provider events through the wires, and both routes end
 * in Complete or Fail, which use up the stored completion, so a second report for the same ad does
 * nothing.
 */
#include "services/in_house_cross_promotion_helper.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "platform/advertising_id.h"
#include "services/device_platform.h"
#include "services/in_house_cross_promotion_android.h"
#include "services/in_house_event_callback.h"
#include "services/ip_manager.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"

#include <algorithm>
#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>
#include <utility>

namespace Quorvel::CrossPromotion {
namespace {

constexpr const char* kLog = "[CrossPromotion: ] ";

using Helper = InHouseCrossPromotionHelper;
using Provider = InHouseCrossPromotionProvider;

// Each provider event and the helper's handler of the same name.
struct Wire {
  // A pointer to member, not to one object's event, so a single table serves every provider.
  engine::Event<> Provider::*event;
  void (Helper::*handler)();
};
// A provider event reaches the helper only through a row here; ActiveEventAction attaches them
// all.
constexpr Wire kWires[] = {
    {&Provider::OnInitIntertitialAds, &Helper::OnInitIntertitialAds},
    {&Provider::OnInterstitialRequest, &Helper::OnInterstitialRequest},
    {&Provider::OnInterstitialRequestFailed, &Helper::OnInterstitialRequestFailed},
    {&Provider::OnInterstitialRequestSuccess, &Helper::OnInterstitialRequestSuccess},
    {&Provider::OnInterstitialShowSuccess, &Helper::OnInterstitialShowSuccess},
    {&Provider::OnInterstitialClosed, &Helper::OnInterstitialClosed},
    {&Provider::OnInterstitialEnd, &Helper::OnInterstitialEnd},
    {&Provider::OnInterstitialClicked, &Helper::OnInterstitialClicked},
    {&Provider::OnInitRewardAds, &Helper::OnInitRewardAds},
    {&Provider::OnRewardVideoRequest, &Helper::OnRewardVideoRequest},
    {&Provider::OnRewardVideoShowSuccess, &Helper::OnRewardVideoShowSuccess},
    {&Provider::OnRewardVideoClosed, &Helper::OnRewardVideoClosed},
    {&Provider::OnRewardedVideoAdsRequestSuccess, &Helper::OnRewardedVideoAdsRequestSuccess},
    {&Provider::OnRewardedVideoAdEnded, &Helper::OnRewardedVideoAdEnded},
    {&Provider::OnRewardedVideoAdRequestFailed, &Helper::OnRewardedVideoAdRequestFailed},
    {&Provider::OnRewardedVideoAdClicked, &Helper::OnRewardedVideoAdClicked},
};

// Derives the English name of the device language from the locale variables: with only LANG set,
// to "de_DE.UTF-8", the answer is "German".
std::string LanguageName() {
  struct Language {
    const char* code;
    const char* name;
  };
  static constexpr Language kLanguages[] = {
      {"en", "English"}, {"ja", "Japanese"}, {"ko", "Korean"},     {"zh", "Chinese"},    {"fr", "French"},
      {"de", "German"},  {"es", "Spanish"},  {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},
      {"nl", "Dutch"},   {"tr", "Turkish"},  {"vi", "Vietnamese"}, {"th", "Thai"},       {"id", "Indonesian"},
  };
  // This is the POSIX order of precedence for the message language. An empty variable counts as
  // unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale(value);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
    for (const Language& language : kLanguages) {
      // The two letters must be the whole language code, so the next character has to be "_", "."
      // or the end. "kok_IN" starts with "ko" but has "k" next, so it isn't taken for Korean.
      if (locale.rfind(language.code, 0) == 0 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.')) {
        return language.name;
      }
    }
    // The first variable that is set decides even when its language isn't in the table: LC_ALL
    // "sv_SE" gives "Unknown" and LANG is not consulted.
    return "Unknown";
  }
  return "English";
}

std::string HostName() {
  char name[256] = {};
  // The last byte of the zeroed buffer is held back, so a name cut to fit is still terminated.
  if (gethostname(name, sizeof name - 1) != 0) return "unknown";
  return name;
}

}  // namespace

// The plug-in addresses its messages to this object by name, so the object has to outlive the
// scene it was created in.
void InHouseCrossPromotionHelper::OnStart() { engine::KeepAcrossScenes(&Object()); }

void InHouseCrossPromotionHelper::Initialize() {
  // The providers must exist before the id arrives, because OnAdvertisingId looks for the first
  // one.
  ActiveCPro();
  // The answer may come after this object is destroyed; the reference then gives null and the id
  // is dropped.
  engine::Ref<InHouseCrossPromotionHelper> self(this);
  platform::AdvertisingId::Request([self](const std::string& id, bool, const std::string&) {
    if (InHouseCrossPromotionHelper* helper = self.Get()) helper->OnAdvertisingId(id);
  });
}

void InHouseCrossPromotionHelper::ActiveCPro() {
  if (initialized) return;
  initialized = true;
  // A map that was filled beforehand is left as it is, and `interstitialProviders` is not built
  // from it.
  if (!adsProvidersMap.empty()) return;
  if (std::find(adsProviders.begin(), adsProviders.end(), kProviderName) != adsProviders.end()) {
    adsProvidersMap[kProviderName] = std::make_unique<InHouseCrossPromotionAndroid>();
  }
  // The order of `adsProviders` decides which provider is first and so gets the requests. Names
  // without a provider are passed over. The list holds bare pointers into objects owned by
  // `adsProvidersMap`, so an entry must not be removed from the map while it is listed here.
  for (const std::string& name : adsProviders) {
    auto it = adsProvidersMap.find(name);
    if (it != adsProvidersMap.end()) interstitialProviders.push_back(it->second.get());
  }
}

void InHouseCrossPromotionHelper::OnAdvertisingId(const std::string& id) {
  // Stored before anything else, since ActivationText and the provider's GetAdsId call read it
  // from here.
  advertisingId = id;
  // Limited tracking or no id: the plug-in stays inactive.
  if (advertisingId.empty()) return;
  const std::optional<std::string> text = ActivationText();
  // Without an address the activation ends here: no handlers are attached and no provider is
  // started.
  if (!text) return;
  engine::Log::Info(std::string(kLog) + "params 2 " + Masked(*text));
  if (InHouseCrossPromotionProvider* first = FirstProvider("activation")) first->ActiveVessa(*text);
  ActiveEventAction();
}

std::optional<std::string> InHouseCrossPromotionHelper::ActivationText() const {
  const std::optional<std::string> address = IPManager::GetLocalIPAddress();
  if (!address) {
    engine::Log::Error(IPManager::kNoIPv4Error);
    return std::nullopt;
  }
  // These stand when there is no platform info. An empty version still takes its place in the text
  // as a bare ";".
  std::string bundleId = kSluggerBundleID;
  std::string version;
  if (const PlatformInfo* info = PlatformSettings::GetCurrentPlatformInfo()) {
    bundleId = info->bundleID;
    version = info->version;
  }
  // If uname fails, the plain "Desktop" and "Linux" remain; a machine "x86_64" would give "Desktop
  // x86_64".
  utsname system{};
  std::string model = "Desktop";
  std::string os = "Linux";
  if (uname(&system) == 0) {
    model = std::string("Desktop ") + system.machine;
    os = std::string(system.sysname) + " " + system.release;
  }
  // The values carry no names, so their position is all that identifies them: keep the order and
  // the count.
  const std::string values[] = {
      advertisingId, bundleId,   version, kSluggerProductName, GetSecretKey(), isShowLog ? "True" : "False", model,
      HostName(),    "Handheld", os,      LanguageName(),      *address,
  };
  std::string text;
  for (const std::string& value : values) text += value + ";";
  // The last value already has its own ";", so the finished text ends in three.
  return text + ";;";
}

std::string InHouseCrossPromotionHelper::Masked(std::string_view text) const {
  std::string out(text);
  for (const std::string* key : {&iosSecretKey, &androidSecretKey}) {
    // An empty key would be found at every position, and the loop below would go on inserting
    // asterisks.
    if (key->empty()) continue;
    // The search resumes after the three asterisks just written. With the key "abc", "xabcyabc" is
    // hit at 1, becomes "x***yabc", and is searched again from 4, which finds the second at 5.
    for (std::size_t at = out.find(*key); at != std::string::npos; at = out.find(*key, at + 3)) {
      out.replace(at, key->size(), "***");
    }
  }
  return out;
}

void InHouseCrossPromotionHelper::ActiveEventAction() {
  engine::Ref<InHouseCrossPromotionHelper> self(this);
  for (auto& [name, provider] : adsProvidersMap) {
    for (const Wire& wire : kWires) {
      ((*provider).*wire.event).Add([self, handler = wire.handler] {
        // The provider's event may be raised after the helper is gone; the handler then does
        // nothing.
        if (InHouseCrossPromotionHelper* helper = self.Get()) (helper->*handler)();
      });
    }
    // Started only after the handlers are attached, so an event raised during the start is not
    // missed.
    StartRoutine(provider->Initialize());
  }
}

// Gives the provider that serves all requests, or null with an error logged. `request` is used
// only in the wording of that error.
InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::FirstProvider(const char* request) {
  if (interstitialProviders.empty()) {
    engine::Log::Error(std::string(kLog) + request + " requested before Initialize(); nothing is sent");
    return nullptr;
  }
  return interstitialProviders.front();
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(Completion onComplete) {
  InHouseCrossPromotionProvider* provider = FirstProvider("an interstitial");
  if (provider == nullptr) return;
  // Stored after the provider check, so a refused request leaves an earlier completion in place,
  // and before the show call, so a report that comes at once finds it.
  OnIntertitialClosedEvent = std::move(onComplete);
  provider->ShowInterstitial();
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(Completion onComplete) {
  InHouseCrossPromotionProvider* provider = FirstProvider("a rewarded video");
  if (provider == nullptr) return;
  OnRewardVideoClosedEvent = std::move(onComplete);
  provider->ShowRewardVideo();
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(Completion onComplete) {
  InHouseCrossPromotionProvider* provider = FirstProvider("a banner");
  if (provider == nullptr) return;
  OnBannerClosedEvent = std::move(onComplete);
  provider->ShowBanner();
}

void InHouseCrossPromotionHelper::Complete(Completion& stored) {
  if (!stored) return;
  // Cleared before the call, so a callback that shows the next ad keeps its new one.
  Completion callback = std::move(stored);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
  // otherwise the test above could pass again.
  stored = nullptr;
  callback(true);
}

// Works like Complete but answers false. A failure with no completion waiting isn't logged either.
void InHouseCrossPromotionHelper::Fail(Completion& stored, const std::string& message) {
  if (!stored) return;
  engine::Log::Error("ad request failed to load: " + message);
  Completion callback = std::move(stored);
  stored = nullptr;
  callback(false);
}

void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
  using E = InHouseEventCallback;
  if (eventData == E::Cpro_init_fail) {
    // nothing to do: the plug-in stays quiet
  }
  if (eventData == E::videoads_init) OnRewardVideoInitEvent.Raise();
  // End and close both complete with true. When both arrive for one video, the first calls the
  // callback and the second finds nothing stored.
  if (eventData == E::videoads_end) Complete(OnRewardVideoClosedEvent);
  if (eventData == E::videoads_close) Complete(OnRewardVideoClosedEvent);
  // Errors are matched by containing the marker, not by equality, so text around it is allowed and
  // the whole report goes to the log.
  if (eventData.find(E::videoads_error) != std::string::npos) Fail(OnRewardVideoClosedEvent, eventData);
  if (eventData == E::fullads_init) OnIntertitialInitEvent.Raise();
  if (eventData == E::fullads_end) Complete(OnIntertitialClosedEvent);
  if (eventData == E::fullads_close) Complete(OnIntertitialClosedEvent);
  if (eventData.find(E::fullads_error) != std::string::npos) Fail(OnIntertitialClosedEvent, eventData);
}

// Answers false for a method other than LogEvent, and true once the report has been handled.
bool InHouseCrossPromotionHelper::ReceiveMessage(std::string_view method, std::string_view argument) {
  if (method != "LogEvent") return false;
  LogEvent(std::string(argument));
  return true;
}

void InHouseCrossPromotionHelper::OnInitIntertitialAds() { OnIntertitialInitEvent.Raise(); }
void InHouseCrossPromotionHelper::OnInitRewardAds() { OnRewardVideoInitEvent.Raise(); }
// The wired handlers finish the same stored completions as LogEvent, so a report that comes by
// both routes still calls back once.
void InHouseCrossPromotionHelper::OnInterstitialClosed() { Complete(OnIntertitialClosedEvent); }
void InHouseCrossPromotionHelper::OnInterstitialEnd() { Complete(OnIntertitialClosedEvent); }
void InHouseCrossPromotionHelper::OnRewardVideoClosed() { Complete(OnRewardVideoClosedEvent); }
void InHouseCrossPromotionHelper::OnRewardedVideoAdEnded() { Complete(OnRewardVideoClosedEvent); }
void InHouseCrossPromotionHelper::OnInterstitialError(const std::string& msg) { Fail(OnIntertitialClosedEvent, msg); }
void InHouseCrossPromotionHelper::OnRewardVideoError(const std::string& msg) { Fail(OnRewardVideoClosedEvent, msg); }

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
  for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

// Every platform other than iPhone gets the Android key.
std::string InHouseCrossPromotionHelper::GetSecretKey() const {
  return DevicePlatform::Current() == engine::PlatformKind::IPhone ? iosSecretKey : androidSecretKey;
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(const std::string& name) const {
  auto it = adsProvidersMap.find(name);
  return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

// Answers with the provider's interstitial readiness, and false for an unknown name. For the
// Android provider that turns true during its Initialize, not in ActiveCPro.
bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& name) const {
  InHouseCrossPromotionProvider* provider = GetAdsProvider(name);
  return provider != nullptr && provider->IsInterstitialReady();
}

}  // namespace Quorvel::CrossPromotion
