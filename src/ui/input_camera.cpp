/*
 * Turns the primary pointer into handler calls on scene objects. Enabled cameras register in state
 * shared for one engine run and each subscribes to the frame's begin, but only the first active
 * one processes the pointer. A frame finds the hit object, then handles a press or a drag, then a
 * release, so a tap within one frame passes through both ends. Objects are kept as Refs between
 * frames, since they may be destroyed at any time.
 */
#include "ui/input_camera.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/pointer_handler.h"
#include "ui/root.h"
#include "ui/system.h"
#include "ui/widget.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace ui {
namespace {

struct State {
  std::vector<engine::Ref<InputCamera>> cameras;
  Touch touch;
  bool down = false;
  bool releasing = false;
  engine::Ref<engine::SceneObject> hovered;
  // What the last hit test saw: the point and the counts of every change that could move its
  // answer. While all stay the same the answer stays too, and a still pointer costs nothing.
  struct Seen {
    glm::vec2 point{0.0f};
    std::uint64_t ui = 0;
    std::uint64_t transforms = 0;
    std::uint64_t hierarchy = 0;
    std::uint64_t components = 0;
    bool operator==(const Seen&) const = default;
  };
  // Empty until the first hit test, and an empty value differs from any Seen, so the first frame
  // tests.
  std::optional<Seen> seen;
};

// A pointer held when an engine run ended must not reach into the next one.
State& Shared() {
  static engine::PerRun<State> state;
  return state.Get();
}

// Handlers may destroy objects or components; each is reached through a Ref taken first.
template <typename F>
void Notify(engine::SceneObject* object, const char* what, F&& call) {
  // Objects that are missing, dead or inactive are told nothing, so callers may pass a null hit.
  if (object == nullptr || !object->IsAlive() || !object->ActiveInHierarchy()) return;
  std::vector<engine::Ref<engine::Component>> targets;
  for (const auto& c : object->Components()) {
    if (c->IsAlive() && dynamic_cast<PointerHandler*>(c.get()) != nullptr) targets.emplace_back(c.get());
  }
  for (const auto& ref : targets) {
    engine::Component* c = ref.Get();
    // An earlier handler in this same loop may have destroyed this component.
    if (c == nullptr) continue;
    try {
      call(*dynamic_cast<PointerHandler*>(c));
    } catch (const std::exception& e) {
      engine::Log::Error("InputCamera: " + c->TypeName() + "." + what + " on \"" + c->Name() +
                         "\" failed: " + e.what());
    } catch (...) {
      engine::Log::Error("InputCamera: " + c->TypeName() + "." + what + " on \"" + c->Name() + "\" failed");
    }
  }
}

engine::SceneObject* HitObject(glm::vec2 point) {
  Widget* w = System::HitTest(point);
  return w != nullptr ? &w->Object() : nullptr;
}

}  // namespace

InputCamera* InputCamera::Current() {
  for (const auto& ref : Shared().cameras) {
    if (InputCamera* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

const Touch* InputCamera::CurrentTouch() {
  const State& state = Shared();
  // The touch stays visible during the release handlers, when down is already false.
  return state.down || state.releasing ? &state.touch : nullptr;
}

engine::SceneObject* InputCamera::HoveredObject() { return Shared().hovered.Get(); }

Widget* InputCamera::Raycast(glm::vec2 canvasPoint) { return System::HitTest(canvasPoint); }

void InputCamera::OnEnable() {
  System::EnsureRun();
  State& state = Shared();
  std::erase_if(state.cameras, [](const engine::Ref<InputCamera>& r) { return !r; });
  state.cameras.emplace_back(this);
  engine::Ref<InputCamera> self(this);
  token_ = engine::Engine::Get().OnFrameBegin().Add([self](double) {
    // Each enabled camera has its own subscription, so the check against Current() keeps the
    // pointer from being processed more than once a frame. When the first camera is disabled, the
    // next one takes over with the shared touch intact.
    if (InputCamera* c = self.Get(); c != nullptr && Current() == c) c->ProcessPointer();
  });
}

void InputCamera::OnDisable() {
  if (engine::Engine::Exists()) engine::Engine::Get().OnFrameBegin().Remove(token_);
  State& state = Shared();
  std::erase_if(state.cameras, [this](const engine::Ref<InputCamera>& r) { return !r || r.Get() == this; });
  // With no camera left to see the release, a held pointer is dropped without any handler being
  // told.
  if (state.cameras.empty()) {
    state.down = false;
    state.touch = Touch{};
  }
}

void InputCamera::ProcessPointer() {
  State& state = Shared();
  const glm::vec2 point = Root::ScreenToCanvas(engine::Input::PrimaryPosition());
  const bool pressed = engine::Input::PrimaryPressedThisFrame();
  const bool released = engine::Input::PrimaryReleasedThisFrame();
  const State::Seen now{point, System::Changes(), engine::Transform::Changes(), engine::Transform::HierarchyChanges(),
                        engine::Engine::Get().ComponentChanges()};
  engine::SceneObject* hit = nullptr;
  // A press or release tests again even when nothing changed; otherwise the last hit is reused
  // through its Ref.
  if (pressed || released || state.seen != now) {
    hit = HitObject(point);
    state.hovered = hit;
    state.seen = now;
  } else {
    hit = state.hovered.Get();
  }

  if (pressed) {
    state.down = true;
    state.touch = Touch{};
    state.touch.pressed = hit;
    state.touch.current = hit;
    state.touch.position = point;
    state.touch.pressPosition = point;
    // The touch is filled in before this call, so a handler that reads CurrentTouch() sees the new
    // press.
    Notify(hit, "OnPress", [](PointerHandler& h) { h.OnPress(true); });
  } else if (state.down) {
    Touch& t = state.touch;
    // Runs from the frame after the press. On the frame of the release it still runs first, so the
    // last movement reaches OnDrag before OnPress(false).
    t.delta = point - t.position;
    t.position = point;
    if (t.delta != glm::vec2(0.0f)) {
      // Drags go to the object that was pressed, even when the pointer has moved off it.
      Notify(t.pressed.Get(), "OnDrag", [d = t.delta](PointerHandler& h) { h.OnDrag(d); });
    }
    if (hit != t.current.Get()) {
      engine::SceneObject* left = t.current.Get();
      t.current = hit;
      Notify(left, "OnDragOut", [](PointerHandler& h) { h.OnDragOut(); });
      Notify(hit, "OnDragOver", [](PointerHandler& h) { h.OnDragOver(); });
    }
  }

  // A release without a press seen here, such as one begun before a camera was enabled, is
  // ignored.
  if (released && state.down) {
    state.down = false;
    state.releasing = true;
    Touch& t = state.touch;
    t.position = point;
    t.current = hit;
    engine::SceneObject* target = t.pressed.Get();
    Notify(target, "OnPress", [](PointerHandler& h) { h.OnPress(false); });
    // A click needs the release to land on the pressed object; a press on nothing never clicks.
    if (target != nullptr && target == hit) Notify(target, "OnClick", [](PointerHandler& h) { h.OnClick(); });
    state.releasing = false;
  }
}

}  // namespace ui
