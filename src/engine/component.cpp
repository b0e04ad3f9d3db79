/*
 * Forwards a component's queries to its object and its enabling and routines to the engine,
 * guarded by the component's own state flags.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }

const std::string& Component::Name() const { return object_->Name(); }

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the hooks run, so a nested call with the same value returns at once.
  enabled_ = enabled;
  // Before creation or after destruction only the flag changes; no hook runs.
  if (destroyed_ || !created_) return;
  Engine& engine = Engine::Get();
  if (enabled) {
    engine.EnableNow(*this);
  } else {
    engine.DisableNow(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && created_ && !destroyed_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's activity counts here: a disabled component on an active object can still
  // start routines.
  if (destroyed_ || !object_->ActiveInHierarchy()) {
    Log::Error("Routine not started: \"" + Name() + "\" is inactive (" + TypeName() + ")");
    return {};
  }
  return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Get().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Get().Routines().StopAll(*this); }

}  // namespace engine
