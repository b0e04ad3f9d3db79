/*
 * Simulates the app's online services in one object per run: analytics, messaging, remote
 * configuration and attribution. Calls with a completion run on the workers, wait the profile's
 * latency and report from there, while events pass through Record to the recorder. Remote values
 * move in steps: a fetch or the kept file fills the fetched set, ActivateFetched puts it in force,
 * and GetValue prefers it to the defaults. mutex_ guards the state the threads share and is
 * released before completions and handlers run, since these may call back in. Shutdown ends the
 * workers before the recorder they write to.
 */
#include "platform/sim_online_services.h"

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/settings.h"
#include "engine/storage.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unistd.h>

namespace platform::services {
namespace {

constexpr std::size_t kLongestEventName = 40;
constexpr std::size_t kLongestPropertyName = 24;
constexpr std::size_t kLongestTopic = 900;
constexpr auto kThrottleWindow = std::chrono::hours(1);
// How often a fetch under way looks whether the SDK is shutting down.
constexpr std::chrono::milliseconds kCancelPoll{20};
// How long the end of a run waits for the collector to take what is left.
constexpr std::chrono::milliseconds kLastPostCap{2000};

// Accepts a letter followed by letters, digits or underscores, up to `longest` bytes. "level_2"
// passes; "2_level", "level-2" and an empty name do not.
bool ServiceName(const std::string& name, std::size_t longest) {
  if (name.empty() || name.size() > longest) return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    // The character functions are undefined for a negative char, so each byte is made unsigned
    // first. The 0x80 limit then keeps out bytes that some locales count as letters.
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x80 && (std::isalnum(c) || c == '_');
  });
}

// Throws instead of returning false, so a wrong name stops the caller. Event and parameter names
// share the limit of 40; user properties are checked apart, with 24.
void CheckName(const std::string& name, const char* what) {
  if (ServiceName(name, kLongestEventName)) return;
  throw std::invalid_argument(std::string(what) + " " + engine::QuotedForLog(name) +
                              " is refused: it must have 1 to 40 letters, digits and \"_\", starting with a letter");
}

// Looser than ServiceName: a topic may start with a digit or a sign, as in "2-players".
bool TopicName(const std::string& topic) {
  if (topic.empty() || topic.size() > kLongestTopic) return false;
  return std::all_of(topic.begin(), topic.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x80 && (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%');
  });
}

// Gives two lowercase digits per byte, high half first: the byte 0xA7 becomes "a7", and Hex(8) is
// 16 characters long.
std::string Hex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
    // No entropy to be had: ids only need to differ between runs.
    std::uint64_t mix = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<std::uint64_t>(::getpid()) << 32) ^
                        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (auto& byte : raw) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      // Takes the top byte because the low bits of a generator of this kind repeat after short
      // periods.
      byte = static_cast<unsigned char>(mix >> 56);
    }
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : raw) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// The setting wins when it is not empty, then the file among the app's resources. Without an
// engine there is no resource path, and the result is empty.
std::string DefaultRemoteUrl() {
  if (std::optional<std::string> url = engine::Settings::Get("REMOTE_CONFIG_URL"); url && !url->empty()) return *url;
  if (!engine::Engine::Exists()) return {};
  std::error_code ec;
  std::filesystem::path file = engine::Application::ResourcesPath() / "sim" / "remote_config.json";
  // A file URL needs an absolute path, while the resources path may be relative. If it cannot be
  // resolved, the path is used as it stands.
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (!ec) file = absolute;
  return "file://" + file.generic_string();
}

std::filesystem::path DefaultDataDir() {
  return engine::Engine::Exists() ? engine::Application::DataPath() : std::filesystem::path();
}

// An empty data directory leaves the recorder's file at its default. A collector address given in
// the options wins over the setting, even an empty one, so a caller can turn the setting off.
RecorderOptions RecorderOptionsFrom(const ServicesOptions& options, const std::filesystem::path& dataDir) {
  RecorderOptions recorder;
  if (!dataDir.empty()) recorder.file = dataDir / "analytics.jsonl";
  recorder.postUrl = options.analyticsUrl ? *options.analyticsUrl : engine::Settings::Get("ANALYTICS_URL").value_or("");
  recorder.queueBound = options.postQueueBound;
  recorder.batchSize = options.postBatchSize;
  recorder.backoffFirst = options.postBackoffFirst;
  recorder.backoffCap = options.postBackoffCap;
  recorder.postTimeout = options.postTimeout;
  return recorder;
}

// Guards both pointers below. It must not be held while an SDK shuts down, because completions
// that are still running may call Get.
std::mutex instanceMutex;
std::unique_ptr<SimOnlineServices> instance;
// The SDK being reset: its own completions still reach it while it shuts down.
SimOnlineServices* dying = nullptr;

}  // namespace

// ---- The run's SDK -------------------------------------------------------------------------

OnlineServices& OnlineServices::Get() {
  std::lock_guard lock(instanceMutex);
  if (instance) return *instance;
  // A completion that runs during Reset gets the SDK it belongs to. Without this it would create a
  // new one in the middle of the shutdown.
  if (dying != nullptr && ServicesWorkers::OnWorker()) return *dying;
  instance = std::make_unique<SimOnlineServices>(ServicesOptions{});
  return *instance;
}

void OnlineServices::Reset() {
  std::unique_ptr<SimOnlineServices> old;
  {
    // Only the pointers change hands under the lock. Shutdown joins the workers outside it; a
    // completion waiting in Get for this lock would otherwise never end, and neither would the
    // join.
    std::lock_guard lock(instanceMutex);
    old = std::move(instance);
    dying = old.get();
  }
  if (old) old->Shutdown();
  {
    // Cleared while `old` still exists, as it is destroyed on return; Get can therefore not hand
    // out a destroyed SDK.
    std::lock_guard lock(instanceMutex);
    dying = nullptr;
  }
}

OnlineServices& OnlineServices::Start(const ServicesOptions& options) {
  // The old SDK's workers and recorder stop before the new one is built, so two runs do not work
  // on the same data directory at once.
  Reset();
  auto made = std::make_unique<SimOnlineServices>(options);
  std::lock_guard lock(instanceMutex);
  instance = std::move(made);
  return *instance;
}

// ---- The SDK -------------------------------------------------------------------------------

SimOnlineServices::SimOnlineServices(const ServicesOptions& options)
    : sessionId_(Hex(8)),
      remoteUrl_(options.remoteConfigUrl ? *options.remoteConfigUrl : DefaultRemoteUrl()),
      fetchTimeout_(options.fetchTimeout),
      profile_(options.profile ? *options.profile : ServicesProfile::LoadDefault()),
      recorder_(RecorderOptionsFrom(options, options.dataDir ? *options.dataDir : DefaultDataDir())) {
  const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataDir();
  // With no data directory store_ stays empty: nothing is loaded here, and fetched values last for
  // this run only.
  if (dataDir.empty()) return;
  store_.emplace(dataDir / "remote_config.json");
  std::string error;
  if (std::optional<RemoteConfigStore::Kept> kept = store_->Load(error)) {
    fetched_ = std::move(kept->values);
    hasFetched_ = true;
    // Kept values count as fetched but not as active. GetValue does not see them until
    // ActivateFetched is called, just as after a fetch.
    fetchedUnactivated_ = true;
    // Carries the age of the values over from the earlier run, so a fetch soon after the start can
    // be answered without a request.
    info_.fetchTime = kept->fetchTime;
  } else if (!error.empty()) {
    // Only a cache: the next fetch replaces it.
    engine::Log::Warning("RemoteConfig: the kept values in " + store_->File().string() + " are not used: " + error);
  }
}

// After Reset this is the second Shutdown of the same object, so the steps in there have to bear
// being repeated.
SimOnlineServices::~SimOnlineServices() { Shutdown(); }

void SimOnlineServices::Shutdown() {
  // The workers come first: their completions may still record events, which the recorder has to
  // take before it is drained and stopped.
  workers_.StopAndJoin();
  // The last events get one short chance to reach the collector; the file has them anyway.
  recorder_.Drain(kLastPostCap);
  recorder_.Stop();
}

bool SimOnlineServices::Waits() const { return engine::WebRequest::IsSynchronous(); }

double SimOnlineServices::Latency() const {
  // A headless run waits for every completion anyway; the latency would only slow it.
  if (Waits()) return 0.0;
  std::lock_guard lock(mutex_);
  return profile_.latency;
}

void SimOnlineServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  workers_.Run(
      [this, done = std::move(done)] {
        // The result of the sleep is not looked at: DependencyStatus is reported even when the
        // wait was cut short, where Subscribe and FetchAsync report Canceled.
        workers_.Sleep(Latency());
        DependencyStatus status;
        {
          // The status is copied so that `done` runs with the lock released and may call methods
          // that take it.
          std::lock_guard lock(mutex_);
          status = profile_.dependencyStatus;
        }
        if (done) done(status);
      },
      Waits());
}

bool SimOnlineServices::LoadProfileFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<ServicesProfile> profile = ServicesProfile::LoadFile(file, error);
  // An unreadable or invalid file leaves the profile in force untouched.
  if (!profile) {
    engine::Log::Error(error);
    return false;
  }
  SetProfile(*profile);
  return true;
}

void SimOnlineServices::SetProfile(const ServicesProfile& profile) {
  std::lock_guard lock(mutex_);
  profile_ = profile;
}

ServicesProfile SimOnlineServices::Profile() const {
  std::lock_guard lock(mutex_);
  return profile_;
}

void SimOnlineServices::Drain() {
  // A completion that drains cannot wait for itself; the posts it can wait for.
  if (!ServicesWorkers::OnWorker()) workers_.WaitIdle();
  recorder_.Drain();
}

void SimOnlineServices::Record(const char* service, const char* kind, const std::string& name,
                               std::vector<Parameter> parameters) {
  RecordedEvent event;
  event.service = service;
  event.kind = kind;
  event.name = name;
  event.parameters = std::move(parameters);
  event.time = engine::Clock::Now();
  event.sessionId = sessionId_;
  // fetch_add hands each thread its own number, so ids stay distinct within a session. It returns
  // the count before the addition: with 4 events so far, this one ends in "-5".
  event.eventId = sessionId_ + "-" + std::to_string(sequence_.fetch_add(1) + 1);
  recorder_.Record(std::move(event));
}

// ---- Analytics -----------------------------------------------------------------------------

void SimOnlineServices::SetAnalyticsCollectionEnabled(bool enabled) { collecting_.store(enabled); }

void SimOnlineServices::LogEvent(const std::string& name) { LogEvent(name, {}); }

void SimOnlineServices::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // Names are checked before the collection switch, so a wrong name throws even while collection
  // is off and does not go unnoticed until it is turned on.
  CheckName(name, "The event name");
  for (const Parameter& parameter : parameters) CheckName(parameter.name, "The parameter name");
  if (!collecting_.load(std::memory_order_relaxed)) return;
  Record("firebase", "event", name, parameters);
}

void SimOnlineServices::SetUserProperty(const std::string& name, const std::string& value) {
  // A refused property is only warned about and dropped, where LogEvent throws for a bad name.
  if (!ServiceName(name, kLongestPropertyName)) {
    engine::Log::Warning("Analytics: the user property " + engine::QuotedForLog(name) +
                         " is refused: it must have 1 to 24 letters, digits and \"_\", starting with a letter");
    return;
  }
  if (!collecting_.load(std::memory_order_relaxed)) return;
  Record("firebase", "user_property", name, {Parameter{"value", value}});
}

// ---- Messaging -----------------------------------------------------------------------------

void SimOnlineServices::SetTokenRegistrationOnInitEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  tokenRegistration_ = enabled;
}

void SimOnlineServices::Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done) {
  // The topic and the completion are captured by value, since the job may run after the caller has
  // returned.
  workers_.Run([this, topic, done = std::move(done)] { RunSubscription(topic, done); }, Waits());
}

void SimOnlineServices::RunSubscription(const std::string& topic, const std::function<void(TaskOutcome)>& done) {
  // Cut short by the shutdown: the topic is not added, and neither token nor messages go out.
  if (!workers_.Sleep(Latency())) {
    if (done) done(TaskOutcome::Canceled);
    return;
  }
  if (!TopicName(topic)) {
    engine::Log::Warning("Messaging: the topic " + engine::QuotedForLog(topic) +
                         " is refused: it must have 1 to 900 letters, digits and \"-_.~%\"");
    if (done) done(TaskOutcome::Faulted);
    return;
  }
  bool issueToken = false;
  bool deliver = false;
  std::vector<TokenHandler> tokenHandlers;
  std::vector<MessageHandler> messageHandlers;
  std::vector<Message> messages;
  {
    std::lock_guard lock(mutex_);
    // The token belongs to the first valid subscription. If registration is off at that moment,
    // none is issued later either, because messagingStarted_ is set regardless.
    issueToken = !messagingStarted_ && tokenRegistration_;
    messagingStarted_ = true;
    // Subscribing again to the same topic completes normally but does not list it twice.
    if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
    deliver = !subscribedOnce_;
    subscribedOnce_ = true;
    // The handlers are copied so they can be called without the lock and may add or remove
    // handlers themselves. One removed after the copy still gets this token.
    if (issueToken) {
      for (const auto& [handle, handler] : tokenHandlers_) tokenHandlers.push_back(handler);
    }
    // The profile's messages go out once per SDK, after the first valid subscription; later ones
    // only complete.
    if (deliver) messages = profile_.messages;
  }
  if (issueToken) {
    // A new install's registration: the token never goes to the log.
    const std::string token = Hex(32);
    for (const TokenHandler& handler : tokenHandlers) handler(kTokenSender, token);
  }
  if (done) done(TaskOutcome::Completed);
  if (!deliver || messages.empty()) return;
  {
    // The handlers as they are now, after the subscriber's completion had its say.
    std::lock_guard lock(mutex_);
    for (const auto& [handle, handler] : messageHandlers_) messageHandlers.push_back(handler);
  }
  // Messages keep the profile's order, and each goes to all copied handlers before the next: with
  // two of each, message 1 reaches both handlers, then message 2.
  for (const Message& message : messages) {
    for (const MessageHandler& handler : messageHandlers) handler(message.from, message);
  }
}

std::vector<std::string> SimOnlineServices::Topics() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

int SimOnlineServices::AddMessageReceived(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  const int handle = nextHandle_++;
  // An empty handler gets a handle but is not stored, and removing it later does nothing. Both
  // kinds of handler draw from one counter, so a token handle passed to RemoveMessageReceived
  // matches nothing.
  if (handler) messageHandlers_.emplace(handle, std::move(handler));
  return handle;
}

void SimOnlineServices::RemoveMessageReceived(int handle) {
  std::lock_guard lock(mutex_);
  messageHandlers_.erase(handle);
}

int SimOnlineServices::AddTokenReceived(TokenHandler handler) {
  std::lock_guard lock(mutex_);
  const int handle = nextHandle_++;
  if (handler) tokenHandlers_.emplace(handle, std::move(handler));
  return handle;
}

void SimOnlineServices::RemoveTokenReceived(int handle) {
  std::lock_guard lock(mutex_);
  tokenHandlers_.erase(handle);
}

// ---- Remote configuration ------------------------------------------------------------------

void SimOnlineServices::SetDefaults(const std::map<std::string, ConfigScalar>& defaults) {
  std::lock_guard lock(mutex_);
  // Replaces the whole set instead of merging: a default missing from the new map is gone.
  defaults_ = RemoteValues(defaults.begin(), defaults.end());
}

void SimOnlineServices::SetDeveloperMode(bool on) {
  std::lock_guard lock(mutex_);
  developerMode_ = on;
}

void SimOnlineServices::FetchAsync(std::chrono::duration<double, std::ratio<3600>> cacheExpiration,
                                   std::function<void(TaskOutcome)> done) {
  // The parameter type has already converted the caller's duration to hours: 90 minutes arrive as
  // 1.5.
  const double hours = cacheExpiration.count();
  workers_.Run([this, hours, done = std::move(done)] { Fetch(hours, done); }, Waits());
}

// Only the status changes. The fetched values and their fetch time stay, so a failure does not
// make the kept values look newer or lose them.
void SimOnlineServices::FailFetch(FetchFailureReason reason) {
  std::lock_guard lock(mutex_);
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = reason;
}

void SimOnlineServices::Fetch(double cacheHours, const std::function<void(TaskOutcome)>& done) {
  const auto finish = [&done](TaskOutcome outcome) {
    if (done) done(outcome);
  };
  // Returns before any status is touched, so Info still tells of the fetch before this one.
  if (!workers_.Sleep(Latency())) return finish(TaskOutcome::Canceled);
  const TimePoint now = engine::Clock::Now();
  FetchOutcome outcome = FetchOutcome::Ok;
  bool answered = false;  // true: no request is made, the status says why
  {
    std::lock_guard lock(mutex_);
    // A negative or NaN age asks the server, like 0; so does a fetch time in the future.
    const bool fresh = hasFetched_ && cacheHours > 0.0 && now >= info_.fetchTime &&
                       now - info_.fetchTime < std::chrono::duration<double, std::ratio<3600>>(cacheHours);
    // Example: with a limit of 12 hours, values fetched 11 hours ago are fresh, while those
    // exactly 12 hours old lead to a request.
    if (fresh) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      // Invalid goes with success here: it clears the reason left by an earlier failure.
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      answered = true;
      if (developerMode_) engine::Log::Info("RemoteConfig: the kept values are young enough; no request made");
    } else {
      while (!fetchTimes_.empty() && fetchTimes_.front() + kThrottleWindow <= now) fetchTimes_.pop_front();
      // Counts the requests of the last hour; a limit of 0 or less means none. With a limit of 5
      // and the oldest request at 10:00, a sixth at 10:40 is refused until 11:00, when the oldest
      // drops out of the window.
      if (profile_.fetchesPerHour > 0 && fetchTimes_.size() >= static_cast<std::size_t>(profile_.fetchesPerHour)) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = fetchTimes_.front() + kThrottleWindow;
        answered = true;
      } else {
        // Counted before the outcome is known, so failed fetches use up the limit too.
        fetchTimes_.push_back(now);
        outcome = profile_.fetchOutcome;
        info_.lastFetchStatus = LastFetchStatus::Pending;
      }
    }
  }
  // A throttled fetch also ends as Completed. Callers have to read Info to tell it from a success.
  if (answered) return finish(TaskOutcome::Completed);
  // Both simulated failures leave the same status in Info but differ for the caller: Faulted fails
  // the task, ServerError completes it. FetchFromServer keeps to the same split.
  switch (outcome) {
    case FetchOutcome::Faulted:
      FailFetch(FetchFailureReason::Error);
      return finish(TaskOutcome::Faulted);
    case FetchOutcome::ServerError:
      FailFetch(FetchFailureReason::Error);
      return finish(TaskOutcome::Completed);
    case FetchOutcome::Ok:
      break;
  }
  return finish(FetchFromServer());
}

TaskOutcome SimOnlineServices::FetchFromServer() {
  engine::RequestOptions options;
  options.timeout = fetchTimeout_;
  // The URL is a setting: failures are told without it.
  options.logFailure = false;
  options.ownThread = true;
  const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Send(remoteUrl_, options);
  // Wakes every kCancelPoll to look for a shutdown. After Cancel the loop still waits for the
  // request to finish, so its result is not read while it is under way.
  while (!request->WaitDone(kCancelPoll)) {
    if (workers_.Stopping()) request->Cancel();
  }
  // An answer that came in just as the shutdown began is discarded as well.
  if (workers_.Stopping()) {
    FailFetch(FetchFailureReason::Error);
    return TaskOutcome::Canceled;
  }
  const std::string error = request->Error();
  if (!error.empty()) {
    FailFetch(FetchFailureReason::Error);
    const long status = request->Status();
    if (status != 0) {
      // The server answered: a failure on its side, which the status tells.
      engine::Log::Warning("RemoteConfig: the server answered HTTP " + std::to_string(status));
      return TaskOutcome::Completed;
    }
    engine::Log::Warning(std::string("RemoteConfig: the fetch failed: ") +
                         (request->TimedOut() ? "no answer within " + std::to_string(fetchTimeout_.count()) + " ms"
                                              : std::string("the transfer did not complete")));
    return TaskOutcome::Faulted;
  }
  const std::vector<std::uint8_t> bytes = request->Bytes();
  auto parsed = ParseRemoteValues(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (auto* why = std::get_if<std::string>(&parsed)) {
    // Nothing of it is taken: the values in force and those kept stay.
    FailFetch(FetchFailureReason::Error);
    engine::Log::Warning("RemoteConfig: the fetched document is refused: " + engine::QuotedForLog(*why, 200));
    return TaskOutcome::Completed;
  }
  RemoteConfigStore::Kept kept;
  kept.values = std::get<RemoteValues>(std::move(parsed));
  // Taken when the answer is in, not when the fetch began, so the age of the values counts from
  // their arrival.
  kept.fetchTime = engine::Clock::Now();
  bool developerMode = false;
  {
    std::lock_guard lock(mutex_);
    // Copied, not moved, because `kept` is still needed for saving below. The values in force do
    // not change here; that is left to ActivateFetched.
    fetched_ = kept.values;
    hasFetched_ = true;
    fetchedUnactivated_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Invalid;
    info_.fetchTime = kept.fetchTime;
    developerMode = developerMode_;
  }
  if (developerMode) engine::Log::Info("RemoteConfig: fetched " + std::to_string(kept.values.size()) + " values");
  std::string reason;
  // Written after the lock is released, so readers do not wait for the disk. A failed save does
  // not fail the fetch, since this run already has the values.
  if (store_ && !store_->Save(kept, reason)) {
    engine::Log::Warning("RemoteConfig: the fetched values are not kept for the next run: " + reason);
  }
  return TaskOutcome::Completed;
}

bool SimOnlineServices::ActivateFetched() {
  std::lock_guard lock(mutex_);
  if (!fetchedUnactivated_) return false;
  // Replaces the active set as a whole: a key the server no longer sends falls back to its
  // default. fetched_ is kept, and a second call returns false until something new has been
  // fetched.
  activated_ = fetched_;
  fetchedUnactivated_ = false;
  return true;
}

ConfigInfo SimOnlineServices::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

ConfigValue SimOnlineServices::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // A remote value hides a default of the same key, and the source tells the caller which one it
  // got. A key in neither set gives a default-constructed ConfigValue.
  if (const auto it = activated_.find(key); it != activated_.end()) {
    return ConfigValue(it->second).WithSource(ConfigValue::Source::Remote);
  }
  if (const auto it = defaults_.find(key); it != defaults_.end()) {
    return ConfigValue(it->second).WithSource(ConfigValue::Source::Default);
  }
  return {};
}

std::vector<std::string> SimOnlineServices::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : defaults_) keys.push_back(key);
  for (const auto& [key, value] : activated_) {
    // Skips keys already taken from the defaults. Defaults a and c with active values b and c give
    // a, c, b, which the sort below turns into a, b, c.
    if (defaults_.count(key) == 0) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// ---- Attribution ---------------------------------------------------------------------------

void SimOnlineServices::SetAppsFlyerKey(const std::string& devKey) {
  std::lock_guard lock(mutex_);
  devKey_ = devKey;
}

void SimOnlineServices::SetAppId(const std::string& appId) {
  std::lock_guard lock(mutex_);
  appId_ = appId;
}

void SimOnlineServices::Init(const std::string& devKey, const std::string& callbackObject) {
  std::string appId;
  {
    std::lock_guard lock(mutex_);
    devKey_ = devKey;
    attributionStarted_ = true;
    // Copied so that Record runs without the lock. An app id set after Init is missing from this
    // start event, so SetAppId has to come first.
    appId = appId_;
  }
  // The developer key is the service's secret: neither recorded nor logged.
  Record("appsflyer", "attribution", "start",
         {Parameter{"app_id", appId}, Parameter{"callback_object", callbackObject},
          Parameter{"dev_key_given", std::int64_t{devKey.empty() ? 0 : 1}}});
}

bool SimOnlineServices::Started() const {
  std::lock_guard lock(mutex_);
  return attributionStarted_;
}

void SimOnlineServices::GetConversionData(const std::string& objectName) {
  // Started takes the lock itself and releases it on return; locking before this call would take
  // the same mutex twice.
  if (!Started()) {
    std::lock_guard lock(mutex_);
    if (!warnedNotStarted_) engine::Log::Warning("AppsFlyer: not started yet; the call is dropped");
    // The flag is shared with TrackAppLaunch and TrackRichEvent: one warning covers all three,
    // however many calls are dropped.
    warnedNotStarted_ = true;
    return;
  }
  Record("appsflyer", "attribution", "conversion_data_request", {Parameter{"object", objectName}});
}

void SimOnlineServices::TrackAppLaunch() {
  if (!Started()) {
    std::lock_guard lock(mutex_);
    if (!warnedNotStarted_) engine::Log::Warning("AppsFlyer: not started yet; the call is dropped");
    warnedNotStarted_ = true;
    return;
  }
  Record("appsflyer", "attribution", "app_launch", {});
}

void SimOnlineServices::TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  // Calls made before Init are dropped, not queued, so they are not recorded once it has run.
  if (!Started()) {
    std::lock_guard lock(mutex_);
    if (!warnedNotStarted_) engine::Log::Warning("AppsFlyer: not started yet; the call is dropped");
    warnedNotStarted_ = true;
    return;
  }
  if (name.empty()) {
    engine::Log::Warning("AppsFlyer: an event without a name is dropped");
    return;
  }
  std::vector<Parameter> parameters;
  parameters.reserve(values.size());
  // Parameters follow the map's key order. Unlike in LogEvent, the names are not checked, so keys
  // with spaces or signs are recorded as given.
  for (const auto& [key, value] : values) parameters.push_back(Parameter{key, value});
  Record("appsflyer", "event", name, std::move(parameters));
}

}  // namespace platform::services
