/*
 * Connects the program to Firebase analytics, cloud messaging and remote config through the
 * platform's online services. Init checks the dependencies first; when they are available,
 * InitializeFirebase starts the modules whose enable flags are set. The results of the dependency
 * check and of the fetch are raised as events from steps queued on the main thread. A shared gate
 * links the manager to its service callbacks: it holds the pointer back to the manager, and the
 * list of fetch completions held back while the modules are starting. Events sent before analytics
 * is enabled are dropped without a log entry.
 */
#include "services/firebase_manager.h"

#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "foundation/date_time.h"
#include "foundation/do_on_main_thread.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Quorvel::Utils {
namespace {

namespace svc = platform::services;

svc::OnlineServices& Services() { return svc::OnlineServices::Get(); }

// The fetch and throttling times in the log, in UTC.
std::string TimeText(svc::TimePoint at) { return DateTime::FromTimePoint(at, std::chrono::minutes(0)).ToIso8601(); }

}  // namespace

// Callbacks copy the shared pointer to the gate, so the gate and its locks outlive the manager for
// as long as a callback still holds them.
FirebaseManager::FirebaseManager() : gate_(std::make_shared<WorkerGate>()) { gate_->self = this; }

// The pointer is cleared under the gate's lock, so code that reads it under the same lock finds
// either a manager not yet destroyed or null.
FirebaseManager::~FirebaseManager() {
  std::lock_guard guard(gate_->lock);
  gate_->self = nullptr;
}

// The boot scene that holds the manager goes before the fetch ends: the manager stays.
void FirebaseManager::OnCreate() { engine::KeepAcrossScenes(&Object()); }

void FirebaseManager::OnEnable() {
  svc::Messaging& messaging = Services().GetMessaging();
  messaging.SetTokenRegistrationOnInitEnabled(true);
  // Handlers from an earlier enable go first. Otherwise their handles would be overwritten below
  // and could no longer be removed, and each message would be reported twice.
  RemoveMessagingHandlers();
  messageHandle_ = messaging.AddMessageReceived(&FirebaseManager::OnMessageReceived);
  tokenHandle_ = messaging.AddTokenReceived(&FirebaseManager::OnTokenReceived);
}

void FirebaseManager::OnDisable() { RemoveMessagingHandlers(); }

void FirebaseManager::OnDestroy() {
  if (enableFirebaseCloudMessage) RemoveMessagingHandlers();
  std::lock_guard guard(gate_->lock);
  gate_->self = nullptr;
}

// A handle of 0 means "not registered". Both are reset at the end, so the calls from OnEnable,
// OnDisable and OnDestroy can follow one another in any order, and a repeated call returns before
// touching the messaging service.
void FirebaseManager::RemoveMessagingHandlers() {
  if (messageHandle_ == 0 && tokenHandle_ == 0) return;
  svc::Messaging& messaging = Services().GetMessaging();
  if (messageHandle_ != 0) messaging.RemoveMessageReceived(messageHandle_);
  if (tokenHandle_ != 0) messaging.RemoveTokenReceived(tokenHandle_);
  messageHandle_ = tokenHandle_ = 0;
}

void FirebaseManager::Init() {
  // The callback captures the gate and not the manager, because the check may end after the
  // manager is gone. With a status other than Available no module is started and the finish event
  // is not raised; only the error is logged.
  Services().CheckAndFixDependenciesAsync([gate = gate_](svc::DependencyStatus status) {
    WithManager(gate, [status](FirebaseManager& self) {
      self.dependencyStatus = status;
      if (status == svc::DependencyStatus::Available) {
        self.InitializeFirebase();
      } else {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + svc::Name(status));
      }
    });
  });
}

// Fixes the order in which listeners see the start. If analytics is enabled and the fetch ends
// inside its own request, the main thread queue receives the session update, then the finish
// event, then the fetch completion. The starting flag must be set before the modules are enabled,
// or such a fetch would queue its completion ahead of the finish event.
void FirebaseManager::InitializeFirebase() {
  {
    std::lock_guard guard(gate_->orderLock);
    gate_->starting = true;
  }
  engine::Log::Info("Quorvel InitializeFirebase");
  EnableAnalyticModule();
  EnableCloudMessageModule();
  EnableRemoteConfigModule();
  // After the session counter's update, which EnableAnalyticModule queued.
  DoOnMainThread::QueueOnMainThread([] { onCheckFirebaseDependencyFinish.Raise(true); });
  // A fetch that ended before this point (an SDK may finish it inside the request) still
  // completes after the finish event, so the defaults are set before its values are read.
  std::vector<std::function<void()>> deferred;
  {
    std::lock_guard guard(gate_->orderLock);
    gate_->starting = false;
    // Taken out in the same locked section that clears the flag, so no completion can be added to
    // the list after it was emptied. The steps are queued once the lock is released.
    deferred.swap(gate_->deferred);
  }
  for (auto& step : deferred) DoOnMainThread::QueueOnMainThread(std::move(step));
}

void FirebaseManager::EnableAnalyticModule() {
  if (!enableFirebaseAnalytic) return;
  Services().GetAnalytics().SetAnalyticsCollectionEnabled(true);
  // Must be set before the two calls below, since LogEvent and InitFirebaseProperties both return
  // early without it.
  isFirebaseAnalyticInitSuccess = true;
  engine::Log::Info("Enabling FIREBASE ANALYTIC.");
  LogEvent("fb_analytics_initialize");
  InitFirebaseProperties();
}

void FirebaseManager::InitFirebaseProperties() {
  if (!isFirebaseAnalyticInitSuccess) return;
  // The persistent store is the main thread's.
  DoOnMainThread::QueueOnMainThread([] {
    // A missing entry reads as 0, so the first session is number 1. The new count is stored before
    // it is sent as a user property.
    const int session = engine::Prefs::GetInt(qvlSession, 0) + 1;
    engine::Prefs::SetInt(qvlSession, session);
    Services().GetAnalytics().SetUserProperty(qvlSession, std::to_string(session));
  });
}

void FirebaseManager::EnableCloudMessageModule() {
  if (!enableFirebaseCloudMessage) return;
  Services().GetMessaging().Subscribe(topic);
  engine::Log::Info("Firebase Messaging Initialized");
}

void FirebaseManager::EnableRemoteConfigModule() {
  if (!enableFirebaseRemoteConfig) return;
  Services().GetRemoteConfig().SetDeveloperMode(true);
  FetchRemoteDataData(false);
  engine::Log::Info("RemoteConfig configured and ready!");
}

void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
  engine::Log::Info("RemoteConfig Fetching data...");
  // The setting is in hours and may be fractional: 0.5 stands for 1800 seconds.
  const std::chrono::duration<double, std::ratio<3600>> expiration(remoteConfigFetchTimeExpire);
  Services().GetRemoteConfig().FetchAsync(expiration,
                                          [gate = gate_](svc::TaskOutcome task) { FinishFetch(gate, task); });
}

void FirebaseManager::FetchRemoteComplete(svc::TaskOutcome task) { FinishFetch(gate_, task); }

// Works from the gate alone, so a fetch that outlives the manager can still be completed. The
// outcome is logged here at once, while the event follows from CompleteFetch on the main thread.
void FirebaseManager::FinishFetch(const std::shared_ptr<WorkerGate>& gate, svc::TaskOutcome task) {
  if (task == svc::TaskOutcome::Canceled) {
    engine::Log::Info("RemoteConfig Fetch canceled.");
  } else if (task == svc::TaskOutcome::Faulted) {
    engine::Log::Info("RemoteConfig Fetch encountered an error.");
  }
  std::function<void()> step = [task] { CompleteFetch(task); };
  {
    // The flag is tested and the step stored under one lock, the one InitializeFirebase holds to
    // clear the flag and empty the list. A step is therefore either in the list before it is
    // emptied, or sees the flag cleared and is queued directly.
    std::lock_guard guard(gate->orderLock);
    if (gate->starting) {
      gate->deferred.push_back(std::move(step));
      return;
    }
  }
  DoOnMainThread::QueueOnMainThread(std::move(step));
}

// The event's argument reports whether the fetch task completed, not whether new values arrived: a
// throttled or pending status still ends in true. Only the Success status activates the fetched
// values, and it does so before the event, so listeners can read them at once.
void FirebaseManager::CompleteFetch(svc::TaskOutcome task) {
  if (task != svc::TaskOutcome::Completed) {
    engine::Log::Info("Firebase RemoteConfig Fetch Error");
    onRemoteConfigFetchComplete.Raise(false);
    return;
  }
  engine::Log::Info(
      "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here");
  svc::RemoteConfig& config = Services().GetRemoteConfig();
  const svc::ConfigInfo info = config.Info();
  switch (info.lastFetchStatus) {
    case svc::LastFetchStatus::Success:
      config.ActivateFetched();
      engine::Log::Info("RemoteConfig Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) +
                        ").");
      break;
    case svc::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == svc::FetchFailureReason::Throttled) {
        engine::Log::Info("RemoteConfig Fetch throttled until " + TimeText(info.throttledEndTime));
      } else if (info.lastFetchFailureReason == svc::FetchFailureReason::Error) {
        engine::Log::Info("RemoteConfig Fetch failed for unknown reason");
      }
      break;
    case svc::LastFetchStatus::Pending:
      engine::Log::Info("RemoteConfig Latest Fetch call still pending.");
      break;
  }
  onRemoteConfigFetchComplete.Raise(true);
}

// A value outside the int range wraps instead of being clamped: 4294967301, which is 2^32 + 5, is
// returned as 5.
int FirebaseManager::GetIntValueRemoteConfig(const std::string& name) const {
  // Modular since C++20: the low 32 bits, as the phone's (int) cast of a long gives.
  return static_cast<int>(Services().GetRemoteConfig().GetValue(name).LongValue());
}

float FirebaseManager::GetFloatValueRemoteConfig(const std::string& name) const {
  return static_cast<float>(Services().GetRemoteConfig().GetValue(name).DoubleValue());
}

std::string FirebaseManager::GetStringValueRemoteConfig(const std::string& name) const {
  return Services().GetRemoteConfig().GetValue(name).StringValue();
}

bool FirebaseManager::GetBoolValueRemoteConfig(const std::string& name) const {
  return Services().GetRemoteConfig().GetValue(name).BooleanValue();
}

void FirebaseManager::DisplayAllKeys() const {
  engine::Log::Info("RemoteConfig Current Keys:");
  for (const std::string& key : Services().GetRemoteConfig().Keys()) engine::Log::Info("Firebase Remotes Key:" + key);
}

// Only spaces and hyphens are replaced, one for one, so "level-up 2" becomes "level_up_2". Length,
// leading digits and other characters are not checked.
std::string FirebaseManager::ValidateFirebaseName(std::string_view inputStr) {
  std::string name(inputStr);
  for (char& c : name) {
    if (c == ' ' || c == '-') c = '_';
  }
  return name;
}

void FirebaseManager::LogEvent(const std::string& eventName) {
  const std::string name = ValidateFirebaseName(eventName);
  if (!isFirebaseAnalyticInitSuccess) return;
  // An exception from the service is logged and goes no further, so a failed event does not
  // interrupt the caller.
  try {
    Services().GetAnalytics().LogEvent(name);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::vector<svc::Parameter>& parameters) {
  const std::string name = ValidateFirebaseName(eventName);
  if (!isFirebaseAnalyticInitSuccess) return;
  // Ready-made parameters follow the naming rule as well; the copy is only made when one breaks it.
  std::vector<svc::Parameter> renamed;
  for (std::size_t i = 0; i < parameters.size(); i++) {
    std::string valid = ValidateFirebaseName(parameters[i].name);
    if (valid == parameters[i].name) continue;
    // The whole list is copied at the first name that changes, which keeps the indexes of both
    // lists equal. With "a", "b c" and "d-e", the copy is made at index 1, and index 2 only
    // overwrites its name. An empty copy afterwards means that no name changed.
    if (renamed.empty()) renamed = parameters;
    renamed[i].name = std::move(valid);
  }
  try {
    Services().GetAnalytics().LogEvent(name, renamed.empty() ? parameters : renamed);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

// Turns the map into typed parameters and passes them to the overload above. Integers stay 64-bit,
// floats are widened to double, and the remaining types, such as bool, go as text. If every entry
// lacks a value, the event is still sent, with an empty list.
void FirebaseManager::LogEvent(const std::string& eventName, const AnyValueMap* para) {
  const std::string name = ValidateFirebaseName(eventName);
  // Dropped before any entry is looked at, so that an event sent too early stays silent.
  if (!isFirebaseAnalyticInitSuccess) return;
  if (para == nullptr || para->empty()) {
    LogEvent(name);
    return;
  }
  std::vector<svc::Parameter> parameters;
  parameters.reserve(para->size());
  for (const auto& [key, value] : *para) {
    std::string parameterName = ValidateFirebaseName(key);
    if (std::holds_alternative<std::monostate>(value)) {
      // The service has no none: the rest of the event still says what happened.
      engine::Log::Warning("Firebase LogEvent " + name + ": the parameter " + parameterName +
                           " has no value and is left out");
      continue;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      parameters.push_back({std::move(parameterName), *integer});
    } else if (const auto* single = std::get_if<float>(&value)) {
      parameters.push_back({std::move(parameterName), static_cast<double>(*single)});
    } else if (const auto* real = std::get_if<double>(&value)) {
      parameters.push_back({std::move(parameterName), *real});
    } else {
      parameters.push_back({std::move(parameterName), TextOf(value)});
    }
  }
  LogEvent(name, parameters);
}

std::string FirebaseManager::TextOf(const AnyValue& value) {
  // The lambda is compiled for each type the variant can hold, so the branches are chosen at
  // compile time: std::to_string would not compile for a string. Bool needs its own branch, since
  // std::to_string would turn true into "1".
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_floating_point_v<V>) {
          return engine::ShortestText(v, engine::ShortestLayout::General);
        } else {
          return std::to_string(v);
        }
      },
      value);
}

void FirebaseManager::OnMessageReceived(const std::string& /*sender*/, const svc::Message& message) {
  // The notification is optional, and so are the parts below it: a message that carries only data
  // logs just its key and value pairs.
  if (message.notification) {
    engine::Log::Info("title: " + message.notification->title);
    engine::Log::Info("body: " + message.notification->body);
  }
  if (!message.from.empty()) engine::Log::Info("from: " + message.from);
  if (!message.link.empty()) engine::Log::Info("link: " + message.link);
  if (!message.data.empty()) {
    engine::Log::Info("data:");
    for (const auto& [key, value] : message.data) engine::Log::Info("  " + key + ": " + value);
  }
}

void FirebaseManager::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
  // The token identifies the device to anyone who can send to it: it stays out of the log.
  engine::Log::Info("Received Registration Token");
}

}  // namespace Quorvel::Utils
