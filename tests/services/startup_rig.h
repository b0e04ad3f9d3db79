#pragma once

// The start-up components over the simulated services SDK, outside any scene: a World, an SDK
// made with a scripted profile and a served remote document, FirebaseManager and
// GameInitialManager placed as the boot scene places them, and a record of both events with
// the thread each ran on and the thread of every log line.

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "platform/online_services.h"
#include "platform/services_profile.h"
#include "services/firebase_manager.h"
#include "services/game_initial_manager.h"
#include "services/startup_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace startuptest {

namespace svc = platform::services;
using Quorvel::Utils::FirebaseManager;
using Quorvel::Utils::GameInitialManager;
using Quorvel::Utils::StartupSettings;

/// Keeps every log line with the thread that wrote it.
class ThreadSink : public engine::LogSink {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
    std::thread::id thread;
  };
  void Write(engine::LogLevel level, std::string_view text) override {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text), std::this_thread::get_id()});
  }
  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  /// The first line equal to `text`, or none.
  std::optional<Line> Find(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& l : lines_) {
      if (l.text == text) return l;
    }
    return std::nullopt;
  }
  /// Where the first line equal to `text` stands, or -1.
  long IndexOf(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < lines_.size(); i++) {
      if (lines_[i].text == text) return static_cast<long>(i);
    }
    return -1;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

/// One raise of a FirebaseManager event as a listener after GameInitialManager saw it.
struct Raised {
  bool result = false;
  std::thread::id thread;
  /// The start count in the store at that moment.
  int session = 0;
  /// What "qvl_test_value" read at that moment.
  std::string testValue;
};

constexpr const char* kDevKey = "af-dev-key-Zq81xW";
constexpr const char* kMainLine = "GameInitialManager->";
constexpr const char* kValuesLine = "Get Remote Config ==>";

class StartupRig {
 public:
  struct Setup {
    svc::ServicesProfile profile = QuietProfile();
    StartupSettings settings = Settings();
    /// The remote document served at a file URL.
    std::string remoteJson = R"({"qvl_test_value": "remote value"})";
    /// Fetch from here instead (a loopback server).
    std::optional<std::string> remoteUrl;
    std::chrono::milliseconds fetchTimeout{10000};
    /// A developer console for gmCommand; none leaves it unset, as the boot scene does.
    bool withConsole = false;
    /// Headless runs wait for every completion (WebRequest::SetSynchronous).
    bool synchronous = false;
    /// Empty: the world's own temporary folder.
    std::filesystem::path dataPath;
  };

  /// The shipped behaviour without latency or start-up messages.
  static svc::ServicesProfile QuietProfile() {
    svc::ServicesProfile p;
    p.dependencyStatus = svc::DependencyStatus::Available;
    p.latency = 0.0;
    return p;
  }
  static StartupSettings Settings() {
    StartupSettings s;
    s.appsflyerDevKey = kDevKey;
    return s;
  }

  explicit StartupRig(const Setup& setup) : synchronous_(setup.synchronous) {
    engine::Log::AddSink(sink_);
    engine::testing::World::Options options;
    options.dataPath = setup.dataPath;
    world_.emplace(options);
    engine::WebRequest::SetSynchronous(synchronous_);
    {
      std::ofstream out(served_ / "remote_config.json");
      out << setup.remoteJson;
    }
    svc::ServicesOptions o;
    o.remoteConfigUrl = setup.remoteUrl.value_or("file://" + (served_ / "remote_config.json").string());
    o.fetchTimeout = setup.fetchTimeout;
    o.analyticsUrl = "";
    o.dataDir = world_->DataPath();
    o.profile = std::make_shared<svc::ServicesProfile>(setup.profile);
    svc::OnlineServices::Start(o);
    {
      engine::BuildScope build;
      auto* firebase = engine::CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
      auto* initial = engine::CreateObject("GameInitialManager")->AddComponent<GameInitialManager>();
      setup.settings.ApplyTo(*initial, *firebase);
      if (setup.withConsole) {
        engine::SceneObject* console = engine::CreateObject("GMCommand");
        console->SetActive(!setup.settings.isShowGM);  // so that the start-up visibly changes it
        initial->gmCommand = console;
        console_ = console;
      }
      firebase_ = firebase;
      initial_ = initial;
    }
    // Added after GameInitialManager's, so each sees what its handler did.
    finishToken_ = FirebaseManager::onCheckFirebaseDependencyFinish.Add([this](bool r) { finished.push_back(Now(r)); });
    fetchToken_ = FirebaseManager::onRemoteConfigFetchComplete.Add([this](bool r) { fetched.push_back(Now(r)); });
  }

  ~StartupRig() {
    Settle();
    // Whatever the SDK's end cancels completes on the main thread before the world goes.
    svc::OnlineServices::Reset();
    world_->Step(3);
    FirebaseManager::onCheckFirebaseDependencyFinish.Remove(finishToken_);
    FirebaseManager::onRemoteConfigFetchComplete.Remove(fetchToken_);
    world_.reset();
    engine::WebRequest::SetSynchronous(false);
    engine::Log::RemoveSink(sink_);
  }
  StartupRig(const StartupRig&) = delete;
  StartupRig& operator=(const StartupRig&) = delete;

  /// Lets every completion asked for so far run and hands what it queued to the main thread,
  /// a few rounds over, as completions ask for more.
  void Settle() {
    for (int i = 0; i < 6; i++) {
      svc::OnlineServices::Get().Drain();
      world_->Step();
    }
  }
  /// The first frame (the start-up sequence) and everything it leads to.
  void Start() {
    world_->Step();
    Settle();
  }

  engine::testing::World& World() { return *world_; }
  FirebaseManager& Firebase() { return *firebase_.Get(); }
  GameInitialManager& Initial() { return *initial_.Get(); }
  static svc::OnlineServices& Services() { return svc::OnlineServices::Get(); }
  const ThreadSink& Log() const { return *sink_; }
  /// The developer console of Setup::withConsole.
  engine::SceneObject* Console() { return console_.Get(); }

  /// The lines GameInitialManager wrote, in order.
  std::vector<std::string> InitialManagerLines() const {
    std::vector<std::string> out;
    for (const ThreadSink::Line& l : sink_->Lines()) {
      if (l.text.starts_with(kMainLine) || l.text.starts_with(kValuesLine)) out.push_back(l.text);
    }
    return out;
  }
  /// What the SDK recorded for `service` ("firebase" or "appsflyer").
  static std::vector<svc::RecordedEvent> Recorded(std::string_view service) {
    std::vector<svc::RecordedEvent> out;
    for (svc::RecordedEvent& e : Services().Recorded()) {
      if (e.service == service) out.push_back(std::move(e));
    }
    return out;
  }

  std::vector<Raised> finished;
  std::vector<Raised> fetched;

 private:
  static Raised Now(bool result) {
    Raised r;
    r.result = result;
    r.thread = std::this_thread::get_id();
    r.session = engine::Prefs::GetInt(FirebaseManager::qvlSession, 0);
    r.testValue = Services().GetRemoteConfig().GetValue(GameInitialManager::kTestValueKey).StringValue();
    return r;
  }

  bool synchronous_ = false;
  std::shared_ptr<ThreadSink> sink_ = std::make_shared<ThreadSink>();
  engine::testing::TempFolder served_;
  std::optional<engine::testing::World> world_;
  engine::Ref<FirebaseManager> firebase_;
  engine::Ref<GameInitialManager> initial_;
  engine::Ref<engine::SceneObject> console_;
  engine::EventToken finishToken_;
  engine::EventToken fetchToken_;
};

}  // namespace startuptest
