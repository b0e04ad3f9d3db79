#pragma once

#include "engine/application.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

/// How an Engine starts. Paths left empty take their defaults.
struct EngineConfig {
  std::filesystem::path dataPath;             // default: Application::DefaultDataPath()
  std::filesystem::path resourcesPath;        // default: the source tree's resources/
  std::filesystem::path streamingAssetsPath;  // default: <resources>/streaming, or the build's own
  bool devMode = false;
  PlatformKind platform = PlatformKind::Desktop;
  /// The device's language; none: the desktop's locale (LC_ALL, LC_MESSAGES, LANG).
  std::optional<SystemLanguage> systemLanguage;
  std::uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 160.0f;
};

/// The running engine: scenes, components, the frame, routines and the facts behind the static
/// facades (Time, Input, Application, Screen, SceneManager, Resources, Prefs). One at a time;
/// main thread only. Destroying it destroys every object.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Get();
  static bool Exists();
  /// A number for this engine, new for every Engine created (1 for the first); 0 while none
  /// exists. State kept "for the rest of the run" notes it and starts over when it changes.
  static std::uint64_t RunId();
  static bool IsMainThread();

  /// Runs one frame whose unscaled length is `unscaledDelta` seconds.
  void Frame(double unscaledDelta);
  /// Runs `frames` frames at the fixed step.
  void RunFrames(std::int64_t frames);
  /// Tells every component that the application quits; the host ends its loop after this.
  void NotifyQuit();
  /// The application went to the background or came back.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  /// Moves the real-time clock without running frames (time spent in the background).
  void AdvanceRealtime(double seconds) { time_.realtime += seconds; }
  void SetScreen(int width, int height, float dpi);

  /// Builds the scene `name` now, replacing the loaded one. False for an unknown name.
  bool LoadSceneNow(const std::string& name);

  /// Called after AfterUpdate each frame; the window draws here.
  void SetRenderer(std::function<void()> renderer) { renderer_ = std::move(renderer); }
  /// Whether anything looks at the frame's draw list (on when created). A headless run that takes
  /// no screenshot turns it off, and the UI then leaves the list empty instead of filling it.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool Drawing() const { return drawing_ || !app_.screenshotRequest.empty(); }

  /// Engine systems (tweens, UI input, audio) hook into the frame here, in the order they added.
  /// Raised after input is sampled and before any OnStart or Update, with the unscaled delta.
  Event<double>& OnFrameBegin() { return frameBegin_; }
  /// Raised right after input is sampled, before OnFrameBegin: an overlay above the whole game
  /// (a modal dialog of the device) takes the pointer here, and may clear the frame's presses in
  /// InputEvents() so that nothing below sees them.
  Event<>& OnInputSampled() { return inputSampled_; }
  /// Raised after AfterUpdate, before rendering: the UI fills the frame's draw list here.
  Event<>& OnBeforeRender() { return beforeRender_; }

  /// The live components of type T on active objects, in creation order.
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c == nullptr || c->destroyed_) continue;
      if (!includeInactive && !c->object_->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  template <typename T>
  T* FindFirst(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (c == nullptr || c->destroyed_) continue;
      if (!includeInactive && !c->object_->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

  /// The first active object tagged `tag`, in the loaded scene, then among the kept objects.
  SceneObject* FindWithTag(std::string_view tag) const;

  Scene& ActiveScene() { return *activeScene_; }
  Scene& KeptScene() { return *keptScene_; }
  RoutineScheduler& Routines() { return routines_; }
  InputState& InputEvents() { return input_; }
  TimeState& TimeFacts() { return time_; }
  ApplicationState& AppFacts() { return app_; }
  ScreenState& ScreenFacts() { return screen_; }
  bool InFrame() const { return inFrame_; }
  std::size_t ComponentCount() const { return liveComponents_; }
  /// Counts components added, enabled, disabled and destroyed (objects activated and
  /// deactivated included), so that a cache of what is live can tell that nothing changed.
  std::uint64_t ComponentChanges() const { return componentChanges_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;
  friend class Resources;
  friend class BuildScope;
  friend SceneObject* CreateObject(std::string, Transform*);
  friend void Destroy(SceneObject*);
  friend void Destroy(Component*);
  friend void DestroyNow(SceneObject*);
  friend void DestroyNow(Component*);
  friend void KeepAcrossScenes(SceneObject*);

  // Component lifecycle.
  void Register(Component& c);
  void Awaken(Component& c);
  void EnableNow(Component& c);
  void DisableNow(Component& c);
  void OnActivated(SceneObject& o);
  void OnDeactivated(SceneObject& o);
  void DestroyObject(SceneObject& o);
  void DestroyComponent(Component& c);
  /// Marks a component dead after its hooks ran: its Refs read none and it updates no more.
  void Retire(Component& c);
  void QueueDestroy(SceneObject& o);
  void QueueDestroy(Component& c);
  void Keep(SceneObject& o);
  void BeginBuild() { buildDepth_++; }
  void EndBuild();

  void RunStarts();
  void RunDeferredDestroys();
  void PerformSceneLoad(const std::string& name);
  void Compact();

  /// Runs one hook of `c`; an exception is logged with the component's name and the game goes on.
  template <typename F>
  void Call(Component& c, const char* hook, F&& f);
  /// Runs `hook(c)` as Call does on every component active and enabled now; components created
  /// meanwhile wait for the next time.
  template <typename F>
  void CallOnLive(const char* name, F&& hook);

  /// The components that have one per-frame hook and are enabled on an active object, in
  /// creation order. Leaving empties a slot in constant time; joining appends, and one joining
  /// out of order (enabled again) is put back in its place before the next walk.
  struct HookList {
    std::size_t Component::*slot;
    std::vector<Component*> items;
    std::size_t holes = 0;
    std::size_t orderedPrefix = 0;  // items[0, orderedPrefix) are in creation order
    std::uint64_t lastSerial = 0;
    bool walking = false;
  };
  static void Join(HookList& list, Component& c);
  static void Leave(HookList& list, Component& c);
  /// Drops the empty slots and restores creation order; not during a walk of the list.
  static void Tidy(HookList& list);
  /// Runs `hook` on the started, active and enabled components of `list`; those that join
  /// during the walk wait for the next one.
  template <typename F>
  void Walk(HookList& list, const char* name, F&& hook);

  EngineConfig config_;
  std::uint64_t runId_ = 0;
  bool drawing_ = true;
  TimeState time_;
  InputState input_;
  ApplicationState app_;
  ScreenState screen_;
  RoutineScheduler routines_;

  std::unique_ptr<Scene> keptScene_;
  std::unique_ptr<Scene> activeScene_;
  std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders_;
  std::optional<std::string> pendingScene_;
  Event<Scene&> sceneLoaded_;
  std::map<std::string, Resources::TemplateBuilder, std::less<>> templates_;

  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  std::size_t liveComponents_ = 0;
  std::uint64_t componentChanges_ = 0;
  HookList updaters_{&Component::updateSlot_, {}};
  HookList afterUpdaters_{&Component::afterUpdateSlot_, {}};
  std::uint64_t nextSerial_ = 1;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingCreate_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  std::function<void()> renderer_;
  Event<double> frameBegin_;
  Event<> inputSampled_;
  Event<> beforeRender_;
  bool inFrame_ = false;
  bool shuttingDown_ = false;
};

/// While alive, components added to objects wait; when the outermost scope ends, their OnCreate
/// and OnEnable run in creation order. Scene builders and templates run inside one.
class BuildScope {
 public:
  BuildScope() { Engine::Get().BeginBuild(); }
  ~BuildScope() { Engine::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

/// The class name of `c`, without namespaces.
std::string ShortTypeName(const std::type_info& type);

/// A value that belongs to one engine run, for state kept "for the rest of the run": the first
/// Get in a new run starts it afresh as T{}.
template <typename T>
class PerRun {
 public:
  T& Get() {
    const std::uint64_t run = Engine::RunId();
    if (run_ != run) {
      value_ = T{};
      run_ = run;
    }
    return value_;
  }

 private:
  std::uint64_t run_ = 0;
  T value_{};
};

}  // namespace engine
