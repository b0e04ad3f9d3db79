/*
 * Keeps one bit per reason in a mask and touches the engine's time scale only when the mask leaves
 * or returns to zero.
 */
#include "screens/game_freeze.h"

#include "engine/engine.h"
#include "engine/time.h"

#include <algorithm>

namespace {

struct State {
  unsigned held = 0;
  // The scale to thaw to, meaningful only while held is not zero.
  float scale = 1.0f;
  float normal = 1.0f;
};

engine::PerRun<State>& Run() {
  static engine::PerRun<State> run;
  return run;
}

// Reasons 0, 1 and 2 give the masks 1, 2 and 4.
unsigned Bit(GameFreeze::Reason reason) { return 1u << static_cast<unsigned>(reason); }

}  // namespace

void GameFreeze::Hold(Reason reason) {
  State& s = Run().Get();
  if ((s.held & Bit(reason)) != 0) return;
  // Only the first reason saves the scale; a second would save the 0 set here and the game would
  // never thaw.
  if (s.held == 0) {
    s.scale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
  }
  s.held |= Bit(reason);
}

void GameFreeze::Release(Reason reason) {
  State& s = Run().Get();
  if ((s.held & Bit(reason)) == 0) return;
  s.held &= ~Bit(reason);
  // With reasons 0 and 1 held the mask is 3; releasing 0 leaves 2, still frozen.
  if (s.held == 0) engine::Time::SetTimeScale(s.scale);
}

bool GameFreeze::Holds(Reason reason) { return (Run().Get().held & Bit(reason)) != 0; }

bool GameFreeze::Frozen() { return Run().Get().held != 0; }

void GameFreeze::SetTimeScale(float scale) {
  State& s = Run().Get();
  s.normal = std::max(0.0f, scale);
  if (s.held != 0) {
    s.scale = std::max(0.0f, scale);
  } else {
    engine::Time::SetTimeScale(scale);
  }
}

float GameFreeze::NormalTimeScale() { return Run().Get().normal; }

float GameFreeze::RunningTimeScale() {
  const State& s = Run().Get();
  return s.held != 0 ? s.scale : engine::Time::TimeScale();
}
