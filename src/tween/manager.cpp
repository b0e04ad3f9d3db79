/*
 * Keeps the tweens that play on their own in one shared list and moves them once per engine frame.
 * Add makes sure a driver component exists, whose frame-begin handler calls Update; Update then
 * steps each tween through MoveTo and kills those that completed with auto-kill. Killed and nested
 * tweens can stay in the list until the end of an Update, which is why the counting and killing
 * methods filter them out.
 */
#include "tween/manager.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "tween/tween.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tween {
namespace {

/// Hooks the manager into one engine run; its end drops that run's tweens.
class TweenDriver : public engine::Component {
 public:
  engine::EventToken token;

 protected:
  void OnDestroy() override;
};

struct State {
  std::vector<std::shared_ptr<Tween>> roots;
  engine::Ref<TweenDriver> driver;
  // Nothing resets this, so the warning is logged at most once per process.
  bool warnedNoEngine = false;
};

State& Shared() {
  static State state;
  return state;
}

void Drop(State& state) {
  // The tweens of an ended run point at its objects: forget them without running callbacks.
  state.roots.clear();
}

void TweenDriver::OnDestroy() {
  // The engine may already be gone when the component is destroyed, so Get is called only after
  // Exists.
  if (engine::Engine::Exists()) engine::Engine::Get().OnFrameBegin().Remove(token);
  Drop(Shared());
}

void EnsureDriver(State& state) {
  if (state.driver) return;
  if (!engine::Engine::Exists()) {
    if (!state.warnedNoEngine) engine::Log::Warning("tween: no engine runs; tweens move only through Manager::Update");
    state.warnedNoEngine = true;
    return;
  }
  // Forgets what was added before this driver existed. Add calls EnsureDriver before its own
  // push_back, so the tween being added survives.
  Drop(state);
  engine::SceneObject* object = engine::CreateObject("[Tweens]");
  engine::KeepAcrossScenes(object);
  TweenDriver* driver = object->AddComponent<TweenDriver>();
  engine::Ref<TweenDriver> ref(driver);
  driver->token = engine::Engine::Get().OnFrameBegin().Add([ref](double) {
    if (ref) Manager::Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
  });
  state.driver = ref;
}

}  // namespace

void Manager::Add(std::shared_ptr<Tween> tween) {
  if (!tween || !tween->IsActive() || tween->IsNested()) return;
  State& state = Shared();
  EnsureDriver(state);
  if (tween->managed_) return;
  tween->managed_ = true;
  state.roots.push_back(std::move(tween));
}

void Manager::Update(float scaledDelta, float unscaledDelta) {
  State& state = Shared();
  auto& roots = state.roots;
  const std::size_t count = roots.size();
  // The count is taken before the loop so that tweens added by callbacks wait; the second bound is
  // needed because a callback that calls KillAll shrinks the list.
  for (std::size_t i = 0; i < count && i < roots.size(); i++) {
    // A copy: callbacks may add tweens (moving the list) or drop the last holder of this one.
    std::shared_ptr<Tween> t = roots[i];
    if (!t->IsActive() || t->IsNested() || t->paused_) continue;
    // With framesLeft_ = 3, two updates only count down to 2 and 1, and the third jumps to the
    // end. Resetting to 0 keeps a tween without auto-kill in this branch, since -1 marks a timed
    // one.
    if (t->framesLeft_ >= 0) {
      t->touched_ = true;
      if (--t->framesLeft_ <= 0) {
        t->framesLeft_ = 0;
        t->MoveTo(t->Span());
      }
    } else if (!t->touched_) {
      // MoveTo sets touched_, so this step happens once. A tween with no delay and no duration
      // already completes here.
      t->MoveTo(0.0);
    } else if (!t->completed_) {
      t->MoveTo(t->time_ + static_cast<double>(t->ignoreTimeScale_ ? unscaledDelta : scaledDelta));
    }
    if (t->completed_ && t->autoKill_) t->FinishKill();
  }
  // Erasing waits until after the loop so that the indexes above stay valid.
  std::erase_if(roots, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

int Manager::Kill(std::string_view id, bool complete) {
  // Snapshot: a kill's callbacks may add or kill tweens.
  std::vector<std::shared_ptr<Tween>> named;
  for (const auto& t : Shared().roots) {
    if (t->IsActive() && !t->IsNested() && t->Id() == id) named.push_back(t);
  }
  for (const auto& t : named) t->Kill(complete);
  // Counts the matches in the snapshot, including one that an earlier callback killed first.
  return static_cast<int>(named.size());
}

void Manager::KillAll(bool complete) {
  // Iterates over a copy, so tweens that the kill callbacks add are not killed.
  std::vector<std::shared_ptr<Tween>> all = Shared().roots;
  for (const auto& t : all) {
    if (!t->IsNested()) t->Kill(complete);
  }
  std::erase_if(Shared().roots, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

std::size_t Manager::Count() {
  return static_cast<std::size_t>(std::count_if(Shared().roots.begin(), Shared().roots.end(),
                                                [](const auto& t) { return t->IsActive() && !t->IsNested(); }));
}

std::size_t Manager::Count(std::string_view id) {
  return static_cast<std::size_t>(std::count_if(Shared().roots.begin(), Shared().roots.end(), [id](const auto& t) {
    return t->IsActive() && !t->IsNested() && t->Id() == id;
  }));
}

}  // namespace tween
