/*
 * Runs a game from one Engine object: it holds the scenes, drives the frame and takes components
 * through create, enable, start, update, disable and destroy. A component enters through Register,
 * is awakened at once or when the outermost build ends, joins the per-frame lists when enabled and
 * gets OnStart at the next RunStarts. Frame fixes the order: clocks, input, starts, updates,
 * routines, rendering, deferred destroys, a pending scene load, then the freeing of memory. Hooks
 * may create or destroy things at nearly any point, so state is set before a hook is called, and
 * dead objects stay in memory until Compact.
 */
#include "engine/engine.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/storage.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <string>

namespace engine {
namespace {

// Set by the constructor; a destructor clears it only when it still points to that engine, so the
// end of a replaced engine leaves the newer one in place.
Engine* current = nullptr;
std::thread::id mainThread;
std::uint64_t lastRunId = 0;

}  // namespace

// Keeps what follows the last "::" outside angle brackets: for "engine::Box<game::Coin>" start
// becomes 8, the "::" inside the brackets is seen at depth 1 and skipped, and the result is
// "Box<game::Coin>". If demangling fails, the raw type name goes through the same scan.
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is released here, after the copy into
  // name; free accepts the null of a failed call.
  std::free(demangled);
  // Drop namespaces, but not inside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); i++) {
    if (name[i] == '<') depth++;
    if (name[i] == '>') depth--;
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current != nullptr) {
    Log::Error("Engine: a second engine was created while one runs; the first is replaced");
  }
  current = this;
  runId_ = ++lastRunId;
  // The thread that creates the engine becomes the main thread that IsMainThread compares with.
  mainThread = std::this_thread::get_id();

  app_.devMode = config_.devMode;
  app_.systemLanguage = config_.systemLanguage.value_or(SystemLanguageFromEnvironment());
  app_.platform = config_.platform;
  app_.dataPath = config_.dataPath.empty() ? Application::DefaultDataPath() : config_.dataPath;
  app_.resourcesPath =
      config_.resourcesPath.empty() ? std::filesystem::path(SLUGGER_RESOURCES_DIR) : config_.resourcesPath;
  // The build draws the streaming assets into its own folder; a chosen resources folder brings
  // its own streaming/ beside it.
  if (!config_.streamingAssetsPath.empty()) {
    app_.streamingAssetsPath = config_.streamingAssetsPath;
  } else if (!config_.resourcesPath.empty()) {
    // For example, a resources folder "/games/res" with no streaming folder chosen gives
    // "/games/res/streaming".
    app_.streamingAssetsPath = app_.resourcesPath / "streaming";
  } else {
    app_.streamingAssetsPath = SLUGGER_STREAMING_DIR;
  }
  screen_ = {config_.screenWidth, config_.screenHeight, config_.screenDpi};

  keptScene_ = std::make_unique<Scene>("KeepAcrossScenes");
  // A nameless empty scene stands in until the first load, so that ActiveScene always has
  // something to refer to.
  activeScene_ = std::make_unique<Scene>("");
  Random::Seed(config_.seed);
  // The default folder is named for the game and holds nothing else, so one an older game left
  // wider is narrowed to 0700. A folder given with --data-dir that exists already may be any of
  // the player's (a home folder, one shared with others): it is left as it is, and only what the
  // game makes in it is made private (folders 0700, files 0600), which keeps the game's data private
  // without changing who may see the player's other things. A missing one is made 0700 on first use.
  if (config_.dataPath.empty()) {
    std::string why;
    if (!NarrowFolderToOwner(app_.dataPath, why)) Log::Warning("Engine: " + why);
  }
  Prefs::Attach(app_.dataPath / "prefs.db");
}

Engine::~Engine() {
  shuttingDown_ = true;
  // The loaded scene goes before the kept one, and Prefs is detached only after both, so OnDisable
  // and OnDestroy hooks still run with Prefs attached.
  for (SceneObject* root : activeScene_->RootObjects()) DestroyObject(*root);
  for (SceneObject* root : keptScene_->RootObjects()) DestroyObject(*root);
  Compact();
  Prefs::Detach();
  if (current == this) current = nullptr;
}

Engine& Engine::Get() {
  if (current == nullptr) {
    Log::Error("Engine: used before one was created");
    std::abort();
  }
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

std::uint64_t Engine::RunId() { return current ? current->runId_ : 0; }

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (const Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    for (SceneObject* object : scene->Objects()) {
      if (object->IsAlive() && object->ActiveInHierarchy() && object->Tag() == tag) return object;
    }
  }
  return nullptr;
}

bool Engine::IsMainThread() { return std::this_thread::get_id() == mainThread; }

// Since exceptions from the hook end here, callers carry on with their next component. They set
// flags such as created_ or started_ before calling, so a hook that threw is not tried again.
template <typename F>
void Engine::Call(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(c.TypeName() + "." + hook + " on \"" + c.Name() + "\" failed: " + e.what());
  } catch (...) {
    Log::Error(c.TypeName() + "." + hook + " on \"" + c.Name() + "\" failed");
  }
}

template <typename F>
void Engine::CallOnLive(const char* name, F&& hook) {
  // The count is taken once, which leaves out components created by the hooks. Access is by index
  // because such a creation may move the vector's storage; a component destroyed meanwhile reads
  // as null.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; i++) {
    Component* c = components_[i];
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    Call(*c, name, [c, &hook] { hook(*c); });
  }
}

void Engine::Join(HookList& list, Component& c) {
  std::size_t& slot = c.*list.slot;
  if (slot != Component::kNoSlot) return;
  // The ordered prefix grows only while the whole list is in order and the newcomer is younger
  // than everything that joined. With serials 1, 2, 5 and a prefix of 3, joining 3 makes the size
  // 4 and leaves the prefix at 3, which tells the next Walk to tidy.
  if (list.orderedPrefix == list.items.size() && c.serial_ > list.lastSerial) list.orderedPrefix++;
  list.lastSerial = std::max(list.lastSerial, c.serial_);
  slot = list.items.size();
  list.items.push_back(&c);
}

void Engine::Leave(HookList& list, Component& c) {
  std::size_t& slot = c.*list.slot;
  if (slot == Component::kNoSlot) return;
  // The slot is emptied, not erased: erasing would shift the others, making their stored slots
  // wrong and a running walk skip one.
  list.items[slot] = nullptr;
  slot = Component::kNoSlot;
  list.holes++;
}

// Squeezes out the holes, then sorts only the unordered tail and merges it in. Serials 1, hole, 5,
// 3 with a prefix of 3 become 1, 5, 3 with keptOrdered 2; the tail 3 is merged to give 1, 3, 5.
void Engine::Tidy(HookList& list) {
  const bool ordered = list.orderedPrefix == list.items.size();
  auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
  std::size_t kept = 0;
  std::size_t keptOrdered = 0;
  for (std::size_t i = 0; i < list.items.size(); i++) {
    if (i == list.orderedPrefix) keptOrdered = kept;
    if (list.items[i] != nullptr) list.items[kept++] = list.items[i];
  }
  // With the whole list in order the loop never reaches i == orderedPrefix, so the value is set
  // here.
  if (ordered) keptOrdered = kept;
  list.items.resize(kept);
  if (!ordered) {
    // Only the tail that joined since the last tidy can be out of order.
    auto middle = list.items.begin() + static_cast<std::ptrdiff_t>(keptOrdered);
    std::sort(middle, list.items.end(), bySerial);
    std::inplace_merge(list.items.begin(), middle, list.items.end(), bySerial);
  }
  // Positions have changed, and Leave relies on each component's stored slot to find its entry.
  for (std::size_t i = 0; i < kept; i++) list.items[i]->*list.slot = i;
  list.holes = 0;
  list.orderedPrefix = kept;
  list.lastSerial = kept > 0 ? list.items.back()->serial_ : 0;
}

template <typename F>
void Engine::Walk(HookList& list, const char* name, F&& hook) {
  // A hook that leads back into a walk of the same list gets nothing, since a nested Tidy would
  // move the items under the outer loop.
  if (list.walking) return;
  // Empty slots cost the walk little, so they are swept only once they are many.
  if (list.orderedPrefix != list.items.size() || list.holes * 4 > list.items.size()) Tidy(list);
  list.walking = true;
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; i++) {
    Component* c = list.items[i];
    // Null means the component left during this walk. One that is enabled but has not had OnStart
    // yet is passed over, so Update never comes before OnStart.
    if (c == nullptr || !c->started_ || !c->IsActiveAndEnabled()) continue;
    Call(*c, name, [c, &hook] { hook(*c); });
  }
  list.walking = false;
}

// --- The frame ------------------------------------------------------------------------------

void Engine::Frame(double unscaledDelta) {
  inFrame_ = true;
  time_.frameCount++;
  time_.unscaledDelta = unscaledDelta;
  // Only delta and elapsed follow the time scale: at scale 0.5 a frame of 0.02 seconds adds 0.01
  // to elapsed and 0.02 to the unscaled and real-time clocks.
  time_.delta = unscaledDelta * time_.timeScale;
  time_.elapsed += time_.delta;
  time_.unscaledElapsed += unscaledDelta;
  time_.realtime += unscaledDelta;

  input_.Latch();
  inputSampled_.Raise();
  frameBegin_.Raise(unscaledDelta);
  RunStarts();

  // Components created during the walk update from the next frame on.
  Walk(updaters_, "Update", [](Component& c) { c.Update(); });
  // Waiting routines resume between the two walks, so AfterUpdate sees what both Update and the
  // routines did in this frame.
  routines_.ResumeWaiting(time_.frameCount, time_.elapsed, time_.realtime);
  Walk(afterUpdaters_, "AfterUpdate", [](Component& c) { c.AfterUpdate(); });

  beforeRender_.Raise();
  if (renderer_) renderer_();
  routines_.ResumeFrameEnd(time_.frameCount);
  // Queued destroys wait until rendering and the frame-end routines are done, so objects destroyed
  // during Update remain usable up to here.
  RunDeferredDestroys();
  if (pendingScene_) {
    // The request is taken out and reset before the load, so a new one made by a hook or builder
    // during the load survives for the next frame.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    PerformSceneLoad(name);
  }
  // Comes last, when this frame's hooks have returned and none of them can still be using the dead
  // objects.
  Compact();
  inFrame_ = false;
}

void Engine::RunFrames(std::int64_t frames) {
  // Quit is checked before each frame, so the frame that asks for it is still completed; a count
  // of zero or less runs nothing.
  for (std::int64_t i = 0; i < frames && !app_.quitRequested; i++) Frame(Time::kFixedStep);
}

void Engine::RunStarts() {
  // A start may create components; those start in this same pass.
  std::vector<Ref<Component>> later;
  // The size is read again on each turn, and entries are reached by index, because OnStart may
  // append to this queue.
  for (std::size_t i = 0; i < startQueue_.size(); i++) {
    Component* c = startQueue_[i].Get();
    if (c == nullptr || c->started_) continue;
    if (!c->IsActiveAndEnabled()) {
      later.push_back(startQueue_[i]);
      continue;
    }
    c->started_ = true;
    Call(*c, "OnStart", [c] { c->OnStart(); });
  }
  // Still queued (their flag stays set): they start once active and enabled.
  startQueue_ = std::move(later);
}

void Engine::Compact() {
  routines_.Collect();
  deadObjects_.clear();
  deadComponents_.clear();
  // The list is squeezed once more than half of it is empty: of 100 slots, 50 live ones leave it
  // alone and 49 do not. Slots are then renumbered, because Retire uses them to find the entry to
  // clear.
  if (liveComponents_ * 2 < components_.size()) {
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); i++) components_[i]->slot_ = i;
  }
}

void Engine::NotifyQuit() {
  CallOnLive("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::SetPaused(bool paused) {
  // An unchanged state is ignored, so the hook runs once per change; the new state is stored
  // before the hooks can read it.
  if (app_.paused == paused) return;
  app_.paused = paused;
  CallOnLive("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) { app_.focused = focused; }

void Engine::SetScreen(int width, int height, float dpi) {
  screen_.width = width;
  screen_.height = height;
  screen_.dpi = dpi;
}

// --- Component lifecycle --------------------------------------------------------------------

void Engine::Register(Component& c) {
  // Serials only grow and are not reused, so comparing two of them gives creation order even after
  // slots were renumbered.
  c.serial_ = nextSerial_++;
  componentChanges_++;
  c.slot_ = components_.size();
  components_.push_back(&c);
  liveComponents_++;
  if (buildDepth_ > 0) {
    // While pending_ is set, neither Awaken nor OnActivated creates the component, even if its
    // object is activated during the build.
    c.pending_ = true;
    pendingCreate_.emplace_back(&c);
  } else {
    Awaken(c);
  }
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Creations may add components outside any build; those awaken at once.
  std::vector<Ref<Component>> pending = std::move(pendingCreate_);
  pendingCreate_.clear();
  // All flags are cleared before the first hook runs, so an OnCreate that activates another new
  // object can awaken its components right away. Their own turn below then does nothing, as
  // created_ is set.
  for (Ref<Component>& r : pending) {
    if (Component* c = r.Get()) c->pending_ = false;
  }
  for (Ref<Component>& r : pending) {
    if (Component* c = r.Get()) Awaken(*c);
  }
}

void Engine::Awaken(Component& c) {
  if (c.created_ || c.destroyed_ || c.pending_) return;
  // A component on an inactive object is created when the object first becomes active.
  if (!c.object_->ActiveInHierarchy()) return;
  c.created_ = true;
  // OnCreate may destroy its own component; the Ref then reads none and OnEnable is not called.
  Ref<Component> self(&c);
  Call(c, "OnCreate", [&c] { c.OnCreate(); });
  if (self) EnableNow(c);
}

void Engine::EnableNow(Component& c) {
  // Safe to call repeatedly: enableCalled_ lets OnEnable run once until DisableNow clears it,
  // which keeps the two hooks paired.
  if (!c.created_ || c.destroyed_ || c.enableCalled_ || !c.enabled_ || !c.object_->ActiveInHierarchy()) return;
  c.enableCalled_ = true;
  componentChanges_++;
  if (c.hasUpdate_) Join(updaters_, c);
  if (c.hasAfterUpdate_) Join(afterUpdaters_, c);
  // queuedForStart_ stays set, so disabling and enabling again before the start adds no second
  // entry.
  if (!c.started_ && !c.queuedForStart_) {
    c.queuedForStart_ = true;
    startQueue_.emplace_back(&c);
  }
  Call(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::DisableNow(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  componentChanges_++;
  // Leaving before the hook means that a component disabled in the middle of a walk gets no
  // further update in it.
  Leave(updaters_, c);
  Leave(afterUpdaters_, c);
  Call(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::OnActivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); i++) {
    Component& c = *o.components_[i];
    if (c.destroyed_ || c.pending_) continue;
    if (!c.created_) {
      Awaken(c);
    } else {
      EnableNow(c);
    }
    // A hook may have switched the object off again; the remaining components wait for the next
    // activation.
    if (!o.ActiveInHierarchy()) return;
  }
}

void Engine::OnDeactivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); i++) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    // Done apart from DisableNow, which returns early for a component that is not enabled.
    routines_.StopAll(c);
    DisableNow(c);
  }
}

void Engine::DestroyObject(SceneObject& root) {
  if (root.destroyed_) return;
  // Hooks may add children to a dying object; keep going until none is left.
  for (;;) {
    std::vector<SceneObject*> nodes;
    for (SceneObject* n : root.Subtree()) {
      if (!n->destroyed_) nodes.push_back(n);
    }
    if (nodes.empty()) break;
    // The whole subtree is marked before any hook runs, so a hook that destroys one of these
    // objects again returns at once. The order is then OnDisable throughout the subtree, followed
    // by OnDestroy.
    for (SceneObject* n : nodes) n->destroyed_ = true;
    for (SceneObject* n : nodes) OnDeactivated(*n);
    for (SceneObject* n : nodes) {
      for (std::size_t i = 0; i < n->components_.size(); i++) {
        Component& c = *n->components_[i];
        if (c.destroyed_) continue;
        // OnDestroy is paired with OnCreate: a component that never became active, or is still
        // pending in a build, is retired without it.
        if (c.created_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
        Retire(c);
      }
    }
  }
  // Free the memory at the end of the frame: a hook of the object may still be on the stack.
  std::vector<SceneObject*> nodes = root.Subtree();
  // The subtree was listed first; detaching then takes the root out of a parent that lives on.
  root.GetTransform().DetachFromParent();
  for (SceneObject* n : nodes) {
    n->life_.End();
    // Ownership passes from the scene to the dead list, which Compact empties.
    deadObjects_.push_back(n->scene_->Release(*n));
  }
}

void Engine::Retire(Component& c) {
  // Routines again: OnDestroy may have started one.
  routines_.StopAll(c);
  c.destroyed_ = true;
  c.life_.End();
  liveComponents_--;
  componentChanges_++;
  Leave(updaters_, c);
  Leave(afterUpdaters_, c);
  // The entry is set to null, not erased, so that the indexes of a running CallOnLive and the
  // other components' slots stay right.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
  c.slot_ = Component::kNoSlot;
}

void Engine::DestroyComponent(Component& c) {
  if (c.destroyed_) return;
  routines_.StopAll(c);
  DisableNow(c);
  // OnDisable, like OnDestroy below, may itself destroy this component or its object; without
  // these checks it would be retired twice and the live count would drop by two.
  if (c.destroyed_) return;
  if (c.created_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
  if (c.destroyed_) return;
  Retire(c);
  auto& list = c.object_->components_;
  auto own = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  if (own != list.end()) {
    // The object gives up ownership, but the memory stays until Compact, since the caller may be
    // one of this component's own hooks.
    deadComponents_.push_back(std::move(*own));
    list.erase(own);
  }
}

void Engine::RunDeferredDestroys() {
  // Destroys asked for by the hooks below run in this same pass.
  for (std::size_t i = 0; i < destroyComponentQueue_.size(); i++) {
    // The Ref reads none for a component that died since it was queued, so a component queued
    // twice is destroyed once.
    if (Component* c = destroyComponentQueue_[i].Get()) DestroyComponent(*c);
  }
  destroyComponentQueue_.clear();
  for (std::size_t i = 0; i < destroyQueue_.size(); i++) {
    if (SceneObject* o = destroyQueue_[i].Get()) DestroyObject(*o);
  }
  destroyQueue_.clear();
}

// --- Scenes ---------------------------------------------------------------------------------

bool Engine::LoadSceneNow(const std::string& name) {
  // Checked before anything is torn down, so an unknown name leaves the loaded scene as it was.
  if (!sceneBuilders_.contains(name)) {
    Log::Error("SceneManager: no scene named \"" + name + "\"");
    return false;
  }
  PerformSceneLoad(name);
  return true;
}

void Engine::PerformSceneLoad(const std::string& name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) return;
  for (SceneObject* root : activeScene_->RootObjects()) DestroyObject(*root);
  // Hooks of the old scene may have queued more destroys; they are carried out before that scene
  // is replaced.
  RunDeferredDestroys();
  // The old scene is empty now: its objects went to the frame's dead objects, freed at its end.
  activeScene_ = std::make_unique<Scene>(name);
  {
    // The scope closes before the event below, so listeners find components whose OnCreate and
    // OnEnable have run; OnStart still waits for the next RunStarts.
    BuildScope build;
    it->second(*activeScene_);
  }
  sceneLoaded_.Raise(*activeScene_);
}

// --- Free functions -------------------------------------------------------------------------

SceneObject* CreateObject(std::string name, Transform* parent) {
  Engine& e = Engine::Get();
  // A child goes into its parent's scene, so one made under a kept object outlives scene loads as
  // well.
  Scene& scene = parent ? parent->Object().GetScene() : *e.activeScene_;
  SceneObject& object = scene.Create(std::move(name));
  if (parent) object.GetTransform().SetParent(parent, false);
  return &object;
}

// Only queues the object; its hooks run in the frame's deferred destroys, and until then it stays
// alive.
void Destroy(SceneObject* object) {
  if (object != nullptr) Engine::Get().QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (component != nullptr) Engine::Get().QueueDestroy(*component);
}

// Runs the hooks before returning, though the memory is still freed only by Compact.
void DestroyNow(SceneObject* object) {
  if (object != nullptr) Engine::Get().DestroyObject(*object);
}

void DestroyNow(Component* component) {
  if (component != nullptr) Engine::Get().DestroyComponent(*component);
}

void KeepAcrossScenes(SceneObject* object) {
  if (object != nullptr) Engine::Get().Keep(*object);
}

void Engine::QueueDestroy(SceneObject& object) {
  if (object.destroyed_ || object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) {
  if (component.destroyed_) return;
  destroyComponentQueue_.emplace_back(&component);
}

void Engine::Keep(SceneObject& object) {
  if (object.destroyed_) return;
  // Works on the root of the tree: keeping a hand under a player hands over the player, not the
  // hand alone.
  keptScene_->Adopt(object.GetTransform().Root().Object());
}

}  // namespace engine
