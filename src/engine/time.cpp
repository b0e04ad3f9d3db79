/*
 * Forwards each call to the time state held by the current engine, so no time is stored here.
 * SetTimeScale is the one writer: it changes the scale alone and leaves the deltas already stored
 * for this frame as they are.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace engine {

float Time::DeltaTime() { return static_cast<float>(Engine::Get().TimeFacts().delta); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Engine::Get().TimeFacts().unscaledDelta); }
double Time::Elapsed() { return Engine::Get().TimeFacts().elapsed; }
double Time::UnscaledElapsed() { return Engine::Get().TimeFacts().unscaledElapsed; }
double Time::RealtimeSinceStartup() { return Engine::Get().TimeFacts().realtime; }
float Time::TimeScale() { return Engine::Get().TimeFacts().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().TimeFacts().timeScale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::FrameCount() { return Engine::Get().TimeFacts().frameCount; }

}  // namespace engine
