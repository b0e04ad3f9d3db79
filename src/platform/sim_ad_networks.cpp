#include "platform/sim_ad_networks.h"

#include "engine/application.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "platform/device_profile.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace platform {
namespace {

// The simulator's own stream, so its draws never shift the game's.
constexpr std::uint64_t kSimStream = 0x51a7ad5ULL;

engine::Ref<SimAdNetworks>& Current() {
  static engine::Ref<SimAdNetworks> current;
  return current;
}

// Value() may answer 1 itself, so a rate of 1 must win outright.
bool Chance(float draw, float rate) { return rate >= 1.0f || draw < rate; }

}  // namespace

SimAdNetworks& SimAdNetworks::Get() {
  if (SimAdNetworks* found = Current().Get()) return *found;
  engine::SceneObject* object = engine::CreateObject("[SimAdNetworks]");
  engine::KeepAcrossScenes(object);
  SimAdNetworks* created = object->AddComponent<SimAdNetworks>();
  Current() = created;
  return *created;
}

void SimAdNetworks::OnCreate() {
  // A copy of the shared generator gives a seed that follows the run's seed, without a draw.
  engine::Random::Generator seedSource = engine::Random::Shared();
  random_.Seed(seedSource.NextU32(), kSimStream);
  SetProfile(AdProfile::LoadDefault());
  // The device tells its density when its activity starts; until then, the shipped phone's.
  if (!overlay_.HasDisplayDensity()) overlay_.SetDisplayDensity(DeviceProfile::LoadDefault().densityDpi);
}

void SimAdNetworks::OnEnable() {
  drawToken_ = engine::Engine::Get().OnBeforeRender().Add([this] {
    // Headless too, so a screenshot shows the ad a player would be watching.
    overlay_.Draw(engine::DrawList::Frame(), engine::Time::RealtimeSinceStartup());
  });
  inputToken_ = engine::Engine::Get().OnInputSampled().Add([this] { TakeInput(); });
}

void SimAdNetworks::OnDisable() {
  engine::Engine::Get().OnBeforeRender().Remove(drawToken_);
  drawToken_ = {};
  engine::Engine::Get().OnInputSampled().Remove(inputToken_);
  inputToken_ = {};
}

void SimAdNetworks::TakeInput() {
  if (!windowed_) return;
  engine::InputState& input = engine::Engine::Get().InputEvents();
  if (!overlay_.Busy() && !holdingPointer_) return;
  if (input.primaryPressed) {
    holdingPointer_ = true;
    overlay_.Tap(ScreenToCanvas(input.primaryPosition), engine::Time::RealtimeSinceStartup());
  }
  if (input.primaryReleased) holdingPointer_ = false;
  input.primaryPressed = false;
  input.primaryReleased = false;
}

void SimAdNetworks::SetProfile(const AdProfile& profile) {
  profile_ = profile;
  if (profile_.offline) engine::Application::SetReachability(engine::NetworkReachability::NotReachable);
}

bool SimAdNetworks::LoadProfileFile(const std::filesystem::path& file) {
  std::optional<AdProfile> profile = AdProfile::LoadFile(file);
  if (!profile) return false;
  SetProfile(*profile);
  return true;
}

bool SimAdNetworks::Offline() const {
  return profile_.offline || engine::Application::Reachability() == engine::NetworkReachability::NotReachable;
}

SimAdNetworks::Index SimAdNetworks::Slot(SimNetwork network, SimAdKind kind) {
  return static_cast<Index>(network) * kSimAdKindCount + static_cast<Index>(kind);
}

void SimAdNetworks::ScriptLoad(SimNetwork network, SimAdKind kind, SimLoadOutcome outcome) {
  scriptedLoads_[Slot(network, kind)].push_back(outcome);
}

void SimAdNetworks::ScriptShow(SimNetwork network, SimAdKind kind, SimShowOutcome outcome) {
  scriptedShows_[Slot(network, kind)].push_back(outcome);
}

std::size_t SimAdNetworks::ScriptedLeft() const {
  std::size_t left = 0;
  for (const auto& q : scriptedLoads_) left += q.size();
  for (const auto& q : scriptedShows_) left += q.size();
  return left;
}

SimLoadOutcome SimAdNetworks::DrawLoad(SimNetwork network, SimAdKind kind) {
  // Offline nothing fills; the script and the draws wait for the network to come back.
  if (Offline()) return SimLoadOutcome::NoFill;
  auto& script = scriptedLoads_[Slot(network, kind)];
  if (!script.empty()) {
    const SimLoadOutcome outcome = script.front();
    script.pop_front();
    return outcome;
  }
  const AdKindProfile& p = profile_.Of(network, kind);
  // Two draws always, so one rate's change leaves the other draws where they were.
  const float hang = random_.Value();
  const float fill = random_.Value();
  if (Chance(hang, p.loadHangRate)) return SimLoadOutcome::Hang;
  return Chance(fill, p.fillRate) ? SimLoadOutcome::Fill : SimLoadOutcome::NoFill;
}

SimShowOutcome SimAdNetworks::DrawShow(SimNetwork network, SimAdKind kind) {
  auto& script = scriptedShows_[Slot(network, kind)];
  if (!script.empty()) {
    const SimShowOutcome outcome = script.front();
    script.pop_front();
    return outcome;
  }
  const AdKindProfile& p = profile_.Of(network, kind);
  const float r = random_.Value();
  if (p.showFailRate > 0.0f && Chance(r, p.showFailRate)) return SimShowOutcome::Fail;
  if (p.showHangRate > 0.0f && Chance(r, p.showFailRate + p.showHangRate)) return SimShowOutcome::Hang;
  if (p.showLateRate > 0.0f && Chance(r, p.showFailRate + p.showHangRate + p.showLateRate)) return SimShowOutcome::Late;
  return SimShowOutcome::Play;
}

double SimAdNetworks::DrawLatency(SimNetwork network, SimAdKind kind) {
  const AdKindProfile& p = profile_.Of(network, kind);
  return random_.Range(p.loadLatencyMin, p.loadLatencyMax);
}

double SimAdNetworks::ShowLength(SimNetwork network, SimAdKind kind) const {
  return profile_.Of(network, kind).showLength;
}

void SimAdNetworks::After(double seconds, std::function<void()> task) {
  timers_.push_back({engine::Time::RealtimeSinceStartup() + std::max(0.0, seconds), engine::Time::FrameCount(),
                     nextOrder_++, std::move(task)});
}

std::optional<SimAdOverlay::Shown> SimAdNetworks::ShownAd() const {
  return overlay_.Current(engine::Time::RealtimeSinceStartup());
}

bool SimAdNetworks::CloseShownAd() { return overlay_.Close(engine::Time::RealtimeSinceStartup()); }

bool SimAdNetworks::TapBanner(SimNetwork network) {
  const std::optional<BannerEdge> edge = overlay_.Banner(network);
  if (!edge || overlay_.Busy()) return false;
  const engine::Rect strip = overlay_.BannerStrip(*edge);
  return overlay_.Tap((strip.min + strip.max) * 0.5f, engine::Time::RealtimeSinceStartup());
}

glm::vec2 SimAdNetworks::ScreenToCanvas(glm::vec2 screen) { return engine::Gui::ScreenToCanvas(screen); }

void SimAdNetworks::Update() {
  const double now = engine::Time::RealtimeSinceStartup();
  // A banner's tap; a full-screen ad took its taps as the input came in.
  if (windowed_ && engine::Input::PrimaryPressedThisFrame()) {
    overlay_.Tap(ScreenToCanvas(engine::Input::PrimaryPosition()), now);
  }
  overlay_.Update(now, !windowed_);

  // Only timers due now and asked for before this frame: an answer never comes in the frame of
  // its request, and those added meanwhile wait for the next frame.
  std::vector<Timer> due;
  std::vector<Timer> later;
  const std::int64_t frame = engine::Time::FrameCount();
  for (Timer& t : timers_) (t.due <= now && t.frame < frame ? due : later).push_back(std::move(t));
  timers_ = std::move(later);
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  if (due.empty()) return;
  if (handOver_) {
    // The SDKs' thread completes them, as real SDKs do, and hands them to the main thread. The
    // frame waits for the hand-over, so when they arrive depends on frames alone: a run repeats.
    const std::uint64_t run = engine::Engine::RunId();
    std::thread worker([this, &due, run] {
      for (Timer& t : due) {
        handOver_([run, task = std::move(t.task)] {
          if (engine::Engine::Exists() && engine::Engine::RunId() == run) task();
        });
      }
    });
    worker.join();
    return;
  }
  engine::Ref<SimAdNetworks> self(this);
  for (Timer& t : due) {
    if (!self) return;
    t.task();
  }
}

}  // namespace platform
