#pragma once

#include "engine/event.h"
#include "foundation/singleton_mono.h"
#include "platform/online_services.h"
#include "services/any_value_map.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Utils {

/// The game's side of the online services SDK: checks that the services can run, then starts
/// analytics, messaging (one topic) and remote configuration (a fetch, activation, typed reads),
/// and reports both milestones as static events. The SDK completes on its worker threads; what
/// runs there touches only the fields marked so, and the rest goes through DoOnMainThread.
class FirebaseManager : public SingletonMono<FirebaseManager> {
 public:
  /// The key of the start count in the persistent store, and of its user property.
  // NOLINTNEXTLINE(readability-identifier-naming): the given name
  static constexpr const char* qvlSession = "qvl_open_session";

  /// Which modules start; set in the scene before Init, read on the worker thread.
  bool enableFirebaseAnalytic = true;
  bool enableFirebaseCloudMessage = true;
  bool enableFirebaseRemoteConfig = true;
  /// How old kept remote values may be, in hours, before a fetch goes to the server.
  float remoteConfigFetchTimeExpire = 0.0f;
  /// The messaging topic the device subscribes to.
  std::string topic = "TestTopic";

  /// Set on the worker thread once analytics is on; no event is sent before.
  std::atomic<bool> isFirebaseAnalyticInitSuccess{false};
  bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess; }
  /// What the last dependency check reported (stored on the worker thread).
  std::atomic<platform::services::DependencyStatus> dependencyStatus{
      platform::services::DependencyStatus::UnavailableOther};

  /// Raised on the main thread with true once every enabled module was started.
  static inline engine::Event<bool> onCheckFirebaseDependencyFinish;
  /// Raised on the main thread after every fetch: false when the fetch task failed or was
  /// cancelled.
  static inline engine::Event<bool> onRemoteConfigFetchComplete;

  FirebaseManager();
  ~FirebaseManager() override;

  /// Starts the dependency check; with everything available the worker thread goes on with
  /// InitializeFirebase, otherwise it logs the status and starts nothing.
  void Init();
  /// Worker thread: starts the enabled modules, then queues the finish event.
  void InitializeFirebase();
  void EnableAnalyticModule();
  /// Queues the start count's update (store and user property) for the main thread.
  void InitFirebaseProperties();
  void EnableCloudMessageModule();
  void EnableRemoteConfigModule();
  /// Asks for the remote values; `isTest` changes nothing.
  void FetchRemoteDataData(bool isTest);
  /// Worker thread: logs a failed task and queues the completion step.
  void FetchRemoteComplete(platform::services::TaskOutcome task);

  /// Typed reads of what the service holds for `name`. The integer is the 64-bit value's low
  /// 32 bits, the float the double narrowed.
  int GetIntValueRemoteConfig(const std::string& name) const;
  float GetFloatValueRemoteConfig(const std::string& name) const;
  std::string GetStringValueRemoteConfig(const std::string& name) const;
  bool GetBoolValueRemoteConfig(const std::string& name) const;
  /// Logs every key the service knows.
  void DisplayAllKeys() const;

  /// `inputStr` with every space and "-" as "_", as the service accepts names.
  static std::string ValidateFirebaseName(std::string_view inputStr);
  /// Sends an event while analytics is on (dropped silently before). A refusal of the SDK is
  /// logged as an error and goes no further. Callable from any thread.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::vector<platform::services::Parameter>& parameters);
  /// One parameter per entry, in order: a 64-bit integer as an integer, a float or double as a
  /// floating-point number, anything else as its text ("3", "True"). An entry whose value is
  /// none is left out with a warning naming it. A none or empty map sends no parameters.
  void LogEvent(const std::string& eventName, const AnyValueMap* para);
  void LogEvent(const std::string& eventName, const AnyValueMap& para) { LogEvent(eventName, &para); }

  /// What a message brought, one line each; the token's value never reaches the log.
  static void OnMessageReceived(const std::string& sender, const platform::services::Message& message);
  static void OnTokenReceived(const std::string& sender, const std::string& token);

  /// The text form of a parameter value that is sent as text ("True", "3", "0.5").
  static std::string TextOf(const AnyValue& value);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // What a worker-thread continuation reaches the manager through. `lock` is held while the
  // dependency check's continuation uses the manager, so the manager's end waits for one that
  // runs and later ones see none. The fetch's continuation needs no manager and takes only
  // `orderLock`.
  struct WorkerGate {
    std::recursive_mutex lock;
    FirebaseManager* self = nullptr;
    std::mutex orderLock;
    // InitializeFirebase has asked for the fetch but not yet queued its finish event.
    bool starting = false;
    std::vector<std::function<void()>> deferred;
  };
  // Runs `work` with the manager, on whichever thread calls, unless the manager is gone.
  template <typename Work>
  static void WithManager(const std::shared_ptr<WorkerGate>& gate, Work work) {
    std::lock_guard guard(gate->lock);
    if (gate->self != nullptr) work(*gate->self);
  }
  static void FinishFetch(const std::shared_ptr<WorkerGate>& gate, platform::services::TaskOutcome task);
  static void CompleteFetch(platform::services::TaskOutcome task);
  void RemoveMessagingHandlers();

  std::shared_ptr<WorkerGate> gate_;
  int messageHandle_ = 0;
  int tokenHandle_ = 0;
};

}  // namespace Quorvel::Utils
