#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/random.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_overlay.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {

/// How a load of a simulated ad ends.
enum class SimLoadOutcome { Fill, NoFill, Hang };
/// How a show of a simulated ad ends. Late: accepted, and on screen only kLateShowSeconds later
/// unless the show is cancelled before.
enum class SimShowOutcome { Play, Fail, Hang, Late };

/// The world the simulated ad SDKs (SimAppLovin, SimIronSource, SimInneractive) live in, one per
/// engine run, on a hidden object kept across scenes: the profile, the outcome draws (from their
/// own stream, seeded from engine::Random, so a run repeats from its seed without moving the
/// game's draws), scripted outcomes for tests, real-time timers whose completions come from a
/// worker thread, and the overlay with the shown ads. The SDK components live on the same object.
class SimAdNetworks : public engine::Component {
 public:
  /// The run's instance, created on first use.
  static SimAdNetworks& Get();

  /// Replaces the profile; an offline profile makes the device report no reachability.
  void SetProfile(const AdProfile& profile);
  /// Replaces the profile by the one in `file` (--ads-profile). False, with an error, when the
  /// file is unreadable or invalid; the profile stays as it was.
  bool LoadProfileFile(const std::filesystem::path& file);
  const AdProfile& Profile() const { return profile_; }
  /// No connection: the profile says so, or the device reports no reachability.
  bool Offline() const;

  /// The next load of `kind` at `network` ends as `outcome`, before any drawn one (first in,
  /// first out). An offline load fails whatever was scripted, and keeps the script.
  void ScriptLoad(SimNetwork network, SimAdKind kind, SimLoadOutcome outcome);
  /// The next show outcome drawn for `kind` at `network`. AppLovin draws it when an ad loads
  /// (a failing AppLovin ad expires right after loading); the others when the ad is shown.
  void ScriptShow(SimNetwork network, SimAdKind kind, SimShowOutcome outcome);
  /// Scripted outcomes not used yet.
  std::size_t ScriptedLeft() const;

  /// The outcome of a load that starts now: no fill while offline (no script or draw is used).
  SimLoadOutcome DrawLoad(SimNetwork network, SimAdKind kind);
  /// The outcome of a show.
  SimShowOutcome DrawShow(SimNetwork network, SimAdKind kind);
  /// Seconds until a load answers.
  double DrawLatency(SimNetwork network, SimAdKind kind);
  /// Seconds a full-screen ad plays.
  double ShowLength(SimNetwork network, SimAdKind kind) const;

  /// Runs `task` on the main thread once `seconds` of real time have passed, at the earliest in
  /// the next frame; tasks due together run in the order they were asked for. With a hand-over
  /// set, a due task is completed on the SDKs' worker thread, as a real SDK's is, and reaches the
  /// main thread through the hand-over.
  void After(double seconds, std::function<void()> task);

  /// A function that queues a task for the main thread and may be called from any thread (the
  /// ads layer passes the main-thread dispatcher's queue). Without one, due tasks run on the main
  /// thread straight away. Tasks handed over are dropped if they arrive in a later engine run.
  using HandOver = std::function<void(std::function<void()>)>;
  void SetMainThreadHandOver(HandOver handOver) { handOver_ = std::move(handOver); }
  bool HasMainThreadHandOver() const { return static_cast<bool>(handOver_); }
  /// Timers not run yet.
  std::size_t PendingTimers() const { return timers_.size(); }

  SimAdOverlay& Overlay() { return overlay_; }
  /// The full-screen ad on screen, or none.
  std::optional<SimAdOverlay::Shown> ShownAd() const;
  /// The player presses the close button of the shown ad: false when none is shown.
  bool CloseShownAd();
  /// The player taps a network's banner: false when it shows none.
  bool TapBanner(SimNetwork network);

  /// With a window the ads draw themselves (through the frame's draw list), take taps, and a
  /// finished ad waits for its close button; without one (the default) it closes itself.
  void SetWindowed(bool windowed) { windowed_ = windowed; }
  bool Windowed() const { return windowed_; }

  /// Converts a screen position (pixels, origin bottom left) to the canvas (origin centre).
  static glm::vec2 ScreenToCanvas(glm::vec2 screen);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // A full-screen ad covers the game: in the window it takes every tap before the game sees it.
  void TakeInput();
  struct Timer {
    double due;
    std::int64_t frame;
    std::uint64_t order;
    std::function<void()> task;
  };
  using Index = std::size_t;
  static Index Slot(SimNetwork network, SimAdKind kind);

  AdProfile profile_;
  engine::Random::Generator random_;
  std::array<std::deque<SimLoadOutcome>, kSimNetworkCount * kSimAdKindCount> scriptedLoads_;
  std::array<std::deque<SimShowOutcome>, kSimNetworkCount * kSimAdKindCount> scriptedShows_;
  std::vector<Timer> timers_;
  std::uint64_t nextOrder_ = 0;
  SimAdOverlay overlay_;
  bool windowed_ = false;
  engine::EventToken drawToken_;
  engine::EventToken inputToken_;
  // A press taken by a full-screen ad takes its release too.
  bool holdingPointer_ = false;
  HandOver handOver_;
};

}  // namespace platform
