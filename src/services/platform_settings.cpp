/*
 * Indexes the scene's platform records by bundle id and answers the static lookups from that
 * index. Creation registers the component, copies its records into per-run state, selects the
 * current one and then checks the debug flag. The lookups read the per-run state and not the
 * component, so they find nothing before init has run and still work after the component is gone.
 */
#include "services/platform_settings.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <cstdint>

namespace {

struct RunState {
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, PlatformInfo, std::less<>> datas;
  // Points into `datas`; map nodes do not move, so later insertions leave it valid.
  PlatformInfo* current = nullptr;
  engine::Ref<PlatformSettings> instance;
};

// The records belong to one run: a new engine starts with none.
RunState& State() {
  static engine::PerRun<RunState> state;
  return state.Get();
}

}  // namespace

void PlatformSettings::OnCreate() {
  // The search counts this component as well, so a size of 1 is the normal case.
  if (engine::Engine::Get().FindAll<PlatformSettings>(true).size() > 1) {
    engine::Log::Info("More than 1 Platform Setting is not allowed");
    engine::DestroyNow(&Object());
    return;
  }
  State().instance = this;
  init();
  checkDebug();
}

void PlatformSettings::init() {
  RunState& state = State();
  for (const PlatformInfo& info : platformInfo) {
    // The map outlives the component, so an id taken earlier in the same run also counts as
    // repeated and keeps its first record.
    if (state.datas.contains(info.bundleID)) {
      engine::Log::Error("Same bundle ID: " + info.bundleID);
      continue;
    }
    state.datas.emplace(info.bundleID, info);
  }
  auto it = state.datas.find(currentBundleID);
  // Looked up afresh on each init; an unknown id leaves null, which the static lookups pass on as
  // none.
  state.current = it == state.datas.end() ? nullptr : &it->second;
  if (state.current == nullptr) {
    engine::Log::Error("PlatformSettings: no platform record has the current bundle ID \"" + currentBundleID + "\"");
  }
}

void PlatformSettings::checkDebug() {
  if (isDebug && !engine::Application::IsDevMode()) {
    engine::Log::Error("! Cannot use debug mode at formal build");
    engine::Application::Quit();
  }
}

PlatformInfo* PlatformSettings::GetCurrentPlatformInfo() { return State().current; }

PlatformInfo* PlatformSettings::GetPlatformInfo(std::string_view bundleID) {
  RunState& state = State();
  auto it = state.datas.find(bundleID);
  return it == state.datas.end() ? nullptr : &it->second;
}

PlatformSettings* PlatformSettings::GetInstance() { return State().instance.Get(); }

const InAppPurchaseInfo* PlatformSettings::GetInAppPurchaseInfo(std::string_view id) {
  PlatformInfo* current = GetCurrentPlatformInfo();
  return current == nullptr ? nullptr : current->getInAppPurchaseInfo(id);
}

const std::map<std::string, PlatformInfo, std::less<>>& PlatformSettings::PlatformDatas() { return State().datas; }
