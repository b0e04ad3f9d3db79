#include "ui/system.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/draw_call.h"
#include "ui/localization.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/widget.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace ui {
namespace {

// Below this final alpha a widget is not drawn.
constexpr float kVisibleAlpha = 0.001f;

class UiDriver : public engine::Component {
 public:
  engine::EventToken frameToken;
  engine::EventToken renderToken;

 protected:
  void OnDestroy() override;
};

// How the UI's commands of the last frame are recognised in a list nobody cleared.
struct Fingerprint {
  engine::DrawList::Command::Kind kind = engine::DrawList::Command::Kind::Quad;
  glm::vec2 point{0.0f};
  engine::Color color;
  std::string text;
  bool operator==(const Fingerprint&) const = default;
};

struct Entry {
  Panel* panel;
  Widget* widget;
};

// The counts of every change that can alter which widgets draw in which panel, and in what order.
struct OrderKey {
  std::uint64_t order = 0;
  std::uint64_t components = 0;
  std::uint64_t hierarchy = 0;
  bool operator==(const OrderKey&) const = default;
};

struct State {
  engine::Ref<UiDriver> driver;
  std::vector<Widget*> widgets;
  std::uint64_t stamp = 0;
  std::uint64_t nextStamp = 1;
  std::uint64_t changes = 0;
  std::uint64_t orderChanges = 0;
  // The last pass's sorted widgets, kept while nothing in its key changes.
  std::vector<Entry> entries;
  std::optional<OrderKey> entriesKey;
  glm::vec2 canvas{0.0f};
  std::size_t lastCount = 0;
  Fingerprint lastFirst;
  Fingerprint lastLast;
  engine::Event<> screenResize;
};

State& Shared() {
  static State state;
  return state;
}

void ForgetRun(State& state) {
  state.widgets.clear();
  state.entries.clear();
  state.entriesKey.reset();
  state.lastCount = 0;
  state.canvas = glm::vec2(0.0f);
}

void UiDriver::OnDestroy() {
  if (engine::Engine::Exists()) {
    engine::Engine::Get().OnFrameBegin().Remove(frameToken);
    engine::Engine::Get().OnBeforeRender().Remove(renderToken);
  }
  ForgetRun(Shared());
}

Fingerprint Print(const engine::DrawList& list, std::size_t index) {
  const engine::DrawList::Command& c = list.Order()[index];
  Fingerprint f;
  f.kind = c.kind;
  if (c.kind == engine::DrawList::Command::Kind::Quad) {
    f.point = list.Quad(c.index).corners[0];
    f.color = list.Quad(c.index).color;
  } else {
    f.point = list.Text(c.index).position;
    f.color = list.Text(c.index).color;
    f.text = list.Text(c.index).text;
  }
  return f;
}

void Copy(const engine::DrawList& from, std::size_t index, engine::DrawList& to) {
  const engine::DrawList::Command& c = from.Order()[index];
  if (c.kind == engine::DrawList::Command::Kind::Quad) {
    to.Add(from.Quad(c.index));
  } else {
    to.Add(from.Text(c.index));
  }
}

bool DrawsBefore(const Entry& a, const Entry& b) {
  if (a.widget->RenderQueue() != b.widget->RenderQueue()) return a.widget->RenderQueue() < b.widget->RenderQueue();
  if (a.panel != b.panel) {
    if (a.panel->Depth() != b.panel->Depth()) return a.panel->Depth() < b.panel->Depth();
    return a.panel->Order() < b.panel->Order();
  }
  if (a.widget->Depth() != b.widget->Depth()) return a.widget->Depth() < b.widget->Depth();
  return a.widget->Order() < b.widget->Order();
}

// Marks a pass so that elements cache their links and alphas for its length.
class Pass {
 public:
  explicit Pass(State& state) : state_(state) { Restart(); }
  ~Pass() { state_.stamp = 0; }
  /// Drops the links cached so far in this pass.
  void Restart() { state_.stamp = state_.nextStamp++; }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

 private:
  State& state_;
};

}  // namespace

void System::EnsureRun() {
  State& state = Shared();
  if (state.driver || !engine::Engine::Exists()) return;
  ForgetRun(state);
  Localization::ForgetRun();
  Material::ForgetRun();
  engine::SceneObject* object = engine::CreateObject("[UI]");
  engine::KeepAcrossScenes(object);
  UiDriver* driver = object->AddComponent<UiDriver>();
  engine::Ref<UiDriver> ref(driver);
  driver->frameToken = engine::Engine::Get().OnFrameBegin().Add([ref](double) {
    if (ref) CheckScreen();
  });
  driver->renderToken = engine::Engine::Get().OnBeforeRender().Add([ref] {
    if (ref) FillFrame();
  });
  state.driver = ref;
}

void System::Register(Widget& widget) {
  EnsureRun();
  auto& widgets = Shared().widgets;
  const std::size_t slot = widget.registrySlot_;
  if (slot < widgets.size() && widgets[slot] == &widget) return;
  widget.registrySlot_ = widgets.size();
  widgets.push_back(&widget);
  MarkOrderChanged();
}

void System::Unregister(Widget& widget) {
  auto& widgets = Shared().widgets;
  const std::size_t slot = widget.registrySlot_;
  if (slot >= widgets.size() || widgets[slot] != &widget) return;
  // The registry has no order (passes sort what they take), so the last one fills the gap.
  widgets[slot] = widgets.back();
  widgets[slot]->registrySlot_ = slot;
  widgets.pop_back();
  widget.registrySlot_ = Widget::kUnregistered;
  MarkOrderChanged();
}

const std::vector<Widget*>& System::Widgets() { return Shared().widgets; }

std::uint64_t System::PassStamp() { return Shared().stamp; }

std::uint64_t System::Changes() { return Shared().changes; }

void System::MarkChanged() { Shared().changes++; }

void System::MarkOrderChanged() {
  State& state = Shared();
  state.changes++;
  state.orderChanges++;
}

engine::Event<>& System::OnScreenResize() { return Shared().screenResize; }

void System::CheckScreen() {
  State& state = Shared();
  const glm::vec2 canvas = engine::CanvasSize();
  if (canvas == state.canvas) return;
  const bool first = state.canvas == glm::vec2(0.0f);
  state.canvas = canvas;
  if (!first) state.screenResize.Raise();
}

namespace {

OrderKey CurrentOrderKey(const State& state) {
  const std::uint64_t components = engine::Engine::Exists() ? engine::Engine::Get().ComponentChanges() : 0;
  return {state.orderChanges, components, engine::Transform::HierarchyChanges()};
}

// The widgets to draw with their panels, in draw order. Worked out afresh only when something
// that decides it changed since the last pass.
const std::vector<Entry>& DrawEntries(State& state, Pass& pass) {
  if (state.entriesKey == CurrentOrderKey(state)) return state.entries;
  // Widgets that sit under no panel get one on their root object, so every widget draws in a
  // panel.
  bool added = false;
  for (std::size_t i = 0; i < state.widgets.size(); i++) {
    Widget* w = state.widgets[i];
    if (w->OwningPanel() == nullptr) {
      engine::SceneObject& root = w->GetTransform().Root().Object();
      if (root.GetComponent<Panel>() == nullptr) {
        root.AddComponent<Panel>();
        added = true;
      }
    }
  }
  if (added) pass.Restart();

  std::vector<Entry>& entries = state.entries;
  entries.clear();
  for (Widget* w : state.widgets) {
    if (!w->IsActiveAndEnabled()) continue;
    Panel* panel = w->OwningPanel();
    if (panel == nullptr || !panel->IsActiveAndEnabled()) continue;
    entries.push_back({panel, w});
  }
  std::sort(entries.begin(), entries.end(), DrawsBefore);
  state.entriesKey = CurrentOrderKey(state);
  return entries;
}

}  // namespace

void System::Build(engine::DrawList& list) {
  State& state = Shared();
  Pass pass(state);
  const std::vector<Entry>& entries = DrawEntries(state, pass);
  DrawCall::Builder calls;
  for (const Entry& e : entries) calls.Add(e.panel, e.widget);
  calls.Finish();

  Panel* current = nullptr;
  FillContext context;
  context.list = &list;
  for (const Entry& e : entries) {
    if (e.panel != current) {
      current = e.panel;
      const std::optional<engine::Rect> clip = current->WorldClipRect();
      context.clipped = clip.has_value();
      context.clip = clip.value_or(engine::Rect{});
      context.softness = context.clipped ? current->WorldSoftness() : 0.0f;
    }
    const float alpha = e.widget->FinalAlpha();
    if (alpha < kVisibleAlpha) continue;
    context.alpha = alpha;
    context.color = ShadeColor(e.widget->Color(), e.widget->BlendColor(), e.widget->Gamma(), alpha);
    context.toWorld = e.widget->GetTransform().LocalToWorld();
    e.widget->Fill(context);
  }
}

Widget* System::HitTest(glm::vec2 worldPoint) {
  State& state = Shared();
  Pass pass(state);
  Widget* best = nullptr;
  Panel* bestPanel = nullptr;
  for (Widget* w : state.widgets) {
    if (!w->HitTarget() || !w->IsActiveAndEnabled() || !w->Contains(worldPoint)) continue;
    Panel* panel = w->OwningPanel();
    if (panel != nullptr && (!panel->IsActiveAndEnabled() || !panel->IsVisible(glm::vec3(worldPoint, 0.0f)))) continue;
    // A screen faded out to nothing takes no tap: a dialog left active at alpha 0 after its
    // closing tween must not catch the taps meant for what lies under it. A screen that is
    // fading in, however faintly, already takes them (so do see-through tap areas).
    if (w->FinalAlpha() <= 0.0f) continue;
    if (best == nullptr) {
      best = w;
      bestPanel = panel;
      continue;
    }
    if (panel == nullptr || bestPanel == nullptr) {
      // Not drawn yet, so no panel: order by depth alone.
      if (w->Depth() > best->Depth() || (w->Depth() == best->Depth() && w->Order() > best->Order())) {
        best = w;
        bestPanel = panel;
      }
      continue;
    }
    if (DrawsBefore({bestPanel, best}, {panel, w})) {
      best = w;
      bestPanel = panel;
    }
  }
  return best;
}

void System::FillFrame() {
  if (!engine::Engine::Get().Drawing()) return;
  State& state = Shared();
  engine::DrawList& frame = engine::DrawList::Frame();
  std::size_t mine = 0;
  if (frame.Size() == 0) {
    Build(frame);
    mine = frame.Size();
  } else {
    const bool stale = state.lastCount > 0 && frame.Size() >= state.lastCount && Print(frame, 0) == state.lastFirst &&
                       Print(frame, state.lastCount - 1) == state.lastLast;
    const std::size_t keepFrom = stale ? state.lastCount : 0;
    engine::DrawList fresh;
    Build(fresh);
    mine = fresh.Size();
    for (std::size_t i = keepFrom; i < frame.Size(); i++) Copy(frame, i, fresh);
    frame = std::move(fresh);
  }
  state.lastCount = mine;
  if (mine == 0) return;
  state.lastFirst = Print(frame, 0);
  state.lastLast = Print(frame, mine - 1);
}

}  // namespace ui
