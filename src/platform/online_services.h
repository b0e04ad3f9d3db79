#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The online services on the desktop: the services SDK (a dependency check, analytics,
// messaging, remote configuration) and the attribution SDK. Each call returns at once; its
// completion runs later on one of the SDK's worker threads, as the phone SDKs' do, so callers
// hand anything that touches the game over to the main thread themselves. Behaviour comes from
// a services profile (resources/sim/services.json, or --services-profile FILE) and tests may
// script it. Remote values come from a real URL; analytics and attribution events are recorded
// as JSON lines in <data dir>/analytics.jsonl and, when a collector URL is set, posted to it in
// batches from a worker thread. Every member is safe from any thread.
namespace platform::services {

/// The wall clock of the SDK (fetch times, throttling, event times).
using TimePoint = std::chrono::system_clock::time_point;

// ---- The dependency check ------------------------------------------------------------------

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
/// "Available", "UnavailableDisabled", ...: the enumeration's own name.
const char* Name(DependencyStatus status);

/// How an asynchronous task of the SDK ended.
enum class TaskOutcome { Completed, Canceled, Faulted };

// ---- Analytics -------------------------------------------------------------------------------

/// One parameter of an analytics event: an integer, a floating-point number or a text.
struct Parameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Events and properties are recorded only while collection is on (off when created).
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  /// Throws std::invalid_argument for a name the service refuses (empty, over 40 characters,
  /// not starting with a letter, or holding anything but letters, digits and "_"), as the
  /// phone SDK rejects it; the same for a parameter name.
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// ---- Messaging -------------------------------------------------------------------------------

struct Notification {
  std::string title;
  std::string body;
};

struct Message {
  std::string from;
  std::optional<Notification> notification;
  std::string link;
  /// In the order the sender gave them.
  std::vector<std::pair<std::string, std::string>> data;
};

class Messaging {
 public:
  virtual ~Messaging() = default;
  /// With registration on, a token is issued (OnTokenReceived) once messaging starts, and the
  /// profile's start-up messages are delivered (OnMessageReceived) after the first subscription.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  /// Completes on a worker thread.
  virtual void Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done = {}) = 0;
  /// The topics subscribed to so far.
  virtual std::vector<std::string> Topics() const = 0;

  /// Handlers run on a worker thread; the argument before the payload is the sender's name.
  using MessageHandler = std::function<void(const std::string& sender, const Message&)>;
  using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
  /// Returns a handle for Remove...; a handler added after an event does not get it again.
  virtual int AddMessageReceived(MessageHandler handler) = 0;
  virtual void RemoveMessageReceived(int handle) = 0;
  virtual int AddTokenReceived(TokenHandler handler) = 0;
  virtual void RemoveTokenReceived(int handle) = 0;
};

// ---- Remote configuration ------------------------------------------------------------------

/// A remote or default value: a text, an integer, a floating-point number or a bool.
using ConfigScalar = std::variant<std::string, std::int64_t, double, bool>;

/// A value as the service holds it, read in each of the four kinds (a text "12" reads as the
/// integer 12, a missing value as "", 0, 0.0 and false).
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(ConfigScalar value) : value_(std::move(value)) {}
  std::string StringValue() const;
  std::int64_t LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  /// Where the value came from.
  enum class Source { Static, Default, Remote };
  Source GetSource() const { return source_; }
  ConfigValue WithSource(Source source) const;

 private:
  std::optional<ConfigScalar> value_;
  Source source_ = Source::Static;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  /// Meaningful after a failure: throttled or an error (Invalid: no reason given).
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  /// When the last successful fetch happened (the epoch before any).
  TimePoint fetchTime{};
  /// Until when fetches are refused because of throttling.
  TimePoint throttledEndTime{};
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void SetDefaults(const std::map<std::string, ConfigScalar>& defaults) = 0;
  virtual void SetDeveloperMode(bool on) = 0;
  /// Fetches the remote values unless the kept ones are younger than `cacheExpiration`. The
  /// outcome arrives on a worker thread: Completed also when the fetch was refused (throttled)
  /// or failed on the server side, as Info() then tells; Faulted when the transfer failed or
  /// timed out; Canceled when the SDK shut down meanwhile.
  virtual void FetchAsync(std::chrono::duration<double, std::ratio<3600>> cacheExpiration,
                          std::function<void(TaskOutcome)> done) = 0;
  /// Makes the last fetched values the ones reads return; false when there was nothing new.
  virtual bool ActivateFetched() = 0;
  virtual ConfigInfo Info() const = 0;
  /// The activated fetched value, else the default, else the empty static value.
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  /// Every key with a default or an activated value, sorted.
  virtual std::vector<std::string> Keys() const = 0;
};

// ---- Attribution -----------------------------------------------------------------------------

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void SetAppsFlyerKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  /// Starts the SDK; its own answers go to the scene object named `callbackObject`.
  virtual void Init(const std::string& devKey, const std::string& callbackObject) = 0;
  /// The install's conversion data, delivered to the scene object `objectName`.
  virtual void GetConversionData(const std::string& objectName) = 0;
  virtual void TrackAppLaunch() = 0;
  virtual void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
  /// Whether Init has run.
  virtual bool Started() const = 0;
};

// ---- The SDK as a whole --------------------------------------------------------------------

/// One recorded analytics line, as written to analytics.jsonl and posted to the collector.
struct RecordedEvent {
  std::string service;  // "firebase" or "appsflyer"
  std::string kind;     // "event", "user_property" or "attribution"
  std::string name;
  std::vector<Parameter> parameters;
  TimePoint time{};
  std::string sessionId;
  std::string eventId;
};

struct ServicesProfile;  // platform/services_profile.h

/// What an SDK is made with: the run's values unless a test gives its own.
struct ServicesOptions {
  /// Where remote values are fetched; none: the setting REMOTE_CONFIG_URL, and when that is
  /// empty or unset the shipped file, a file URL of resources/sim/remote_config.json.
  std::optional<std::string> remoteConfigUrl;
  /// The analytics collector; none: the setting ANALYTICS_URL. Empty: nothing is posted.
  std::optional<std::string> analyticsUrl;
  /// Where analytics.jsonl and remote_config.json are kept; none: the engine's data folder.
  std::optional<std::filesystem::path> dataDir;
  /// None: the shipped profile (resources/sim/services.json).
  std::shared_ptr<const ServicesProfile> profile;
  /// A fetch or a post that takes longer is given up (the fetch faults).
  std::chrono::milliseconds fetchTimeout{10000};
  std::chrono::milliseconds postTimeout{10000};
  /// Events waiting for the collector at most (the oldest are dropped past it), and per post.
  std::size_t postQueueBound = 1000;
  std::size_t postBatchSize = 50;
  /// The wait after a failed post, doubling up to the cap.
  std::chrono::milliseconds postBackoffFirst{1000};
  std::chrono::milliseconds postBackoffCap{60000};
};

class OnlineServices {
 public:
  /// The run's SDK, created on first use with the shipped profile (resources/sim/services.json)
  /// and the settings REMOTE_CONFIG_URL and ANALYTICS_URL.
  static OnlineServices& Get();
  /// Drops the run's SDK (tests, and the end of a run): running work is cancelled and joined.
  static void Reset();
  /// Drops the run's SDK and makes a new one with `options` (tests; Get returns it from then on).
  static OnlineServices& Start(const ServicesOptions& options);

  virtual ~OnlineServices() = default;

  /// Checks the device services the SDK depends on; `done` runs on a worker thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual Analytics& GetAnalytics() = 0;
  virtual Messaging& GetMessaging() = 0;
  virtual RemoteConfig& GetRemoteConfig() = 0;
  virtual Attribution& GetAttribution() = 0;

  /// Replaces the profile by the one in `file` (--services-profile). False, with an error naming
  /// the file and the key, when it is unreadable or invalid; the profile stays as it was.
  virtual bool LoadProfileFile(const std::filesystem::path& file) = 0;
  /// Replaces the profile (tests script the SDK with it); calls already made keep theirs.
  virtual void SetProfile(const ServicesProfile& profile) = 0;
  virtual ServicesProfile Profile() const = 0;
  /// The id of this run's events ("<16 hex digits>"; an event's id is it, "-" and its number).
  virtual std::string SessionId() const = 0;
  /// Everything recorded this run, in order (tests).
  virtual std::vector<RecordedEvent> Recorded() const = 0;
  /// Waits until the completions asked for so far have run and queued posts were tried (tests,
  /// and the end of a run).
  virtual void Drain() = 0;
};

}  // namespace platform::services
