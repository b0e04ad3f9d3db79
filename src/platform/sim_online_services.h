#pragma once

#include "platform/analytics_recorder.h"
#include "platform/online_services.h"
#include "platform/remote_config_store.h"
#include "platform/services_profile.h"
#include "platform/services_workers.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

/// The online services on the desktop (see online_services.h): one object serves every part of
/// the SDK. Completions run on ServicesWorkers' threads; no lock is held while one runs, so a
/// completion may call back in.
class SimOnlineServices final : public OnlineServices,
                                private Analytics,
                                private Messaging,
                                private RemoteConfig,
                                private Attribution {
 public:
  /// The sender name token events carry.
  static constexpr const char* kTokenSender = "FirebaseMessaging";

  explicit SimOnlineServices(const ServicesOptions& options);
  ~SimOnlineServices() override;

  /// Cancels what runs and joins every thread; the recorder writes what it holds first and gives
  /// the collector a short while to take the rest.
  void Shutdown();

  // OnlineServices
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  Analytics& GetAnalytics() override { return *this; }
  Messaging& GetMessaging() override { return *this; }
  RemoteConfig& GetRemoteConfig() override { return *this; }
  Attribution& GetAttribution() override { return *this; }
  bool LoadProfileFile(const std::filesystem::path& file) override;
  void SetProfile(const ServicesProfile& profile) override;
  ServicesProfile Profile() const override;
  std::string SessionId() const override { return sessionId_; }
  std::vector<RecordedEvent> Recorded() const override { return recorder_.Recorded(); }
  void Drain() override;

 private:
  // Analytics
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  // Messaging
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done) override;
  std::vector<std::string> Topics() const override;
  int AddMessageReceived(MessageHandler handler) override;
  void RemoveMessageReceived(int handle) override;
  int AddTokenReceived(TokenHandler handler) override;
  void RemoveTokenReceived(int handle) override;
  // RemoteConfig
  void SetDefaults(const std::map<std::string, ConfigScalar>& defaults) override;
  void SetDeveloperMode(bool on) override;
  void FetchAsync(std::chrono::duration<double, std::ratio<3600>> cacheExpiration,
                  std::function<void(TaskOutcome)> done) override;
  bool ActivateFetched() override;
  ConfigInfo Info() const override;
  ConfigValue GetValue(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  // Attribution
  void SetAppsFlyerKey(const std::string& devKey) override;
  void SetAppId(const std::string& appId) override;
  void Init(const std::string& devKey, const std::string& callbackObject) override;
  void GetConversionData(const std::string& objectName) override;
  void TrackAppLaunch() override;
  void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  bool Started() const override;

  void Record(const char* service, const char* kind, const std::string& name, std::vector<Parameter> parameters);
  bool Waits() const;
  double Latency() const;
  void Fetch(double cacheHours, const std::function<void(TaskOutcome)>& done);
  TaskOutcome FetchFromServer();
  void FailFetch(FetchFailureReason reason);
  void RunSubscription(const std::string& topic, const std::function<void(TaskOutcome)>& done);

  const std::string sessionId_;
  const std::string remoteUrl_;
  const std::chrono::milliseconds fetchTimeout_;
  std::optional<RemoteConfigStore> store_;
  std::atomic<std::uint64_t> sequence_{0};
  std::atomic<bool> collecting_{false};

  mutable std::mutex mutex_;
  ServicesProfile profile_;
  // Messaging
  bool tokenRegistration_ = false;
  bool messagingStarted_ = false;
  bool subscribedOnce_ = false;
  std::vector<std::string> topics_;
  std::map<int, MessageHandler> messageHandlers_;
  std::map<int, TokenHandler> tokenHandlers_;
  int nextHandle_ = 1;
  // Remote configuration
  RemoteValues defaults_;
  RemoteValues fetched_;
  RemoteValues activated_;
  bool hasFetched_ = false;
  bool fetchedUnactivated_ = false;
  bool developerMode_ = false;
  ConfigInfo info_;
  std::deque<TimePoint> fetchTimes_;  // the requests of the last hour, for throttling
  // Attribution
  std::string devKey_;
  std::string appId_;
  bool attributionStarted_ = false;
  bool warnedNotStarted_ = false;

  AnalyticsRecorder recorder_;
  // Last: its threads end before anything they touch.
  ServicesWorkers workers_;
};

}  // namespace platform::services
