/*
 * Drives a particle system from the samples of a tween. OnUpdate compares HasStarted with the
 * value kept in m_wasStarted, so the effect is played on the change and not again on later samples
 * of the run. System finds the component on first use and caches its duration, which also replaces
 * the tween's own duration. OnPlay and OnStop are static events, shared by all tweens of this
 * kind.
 */
#include "ui_animation/tween_particles.h"

#include "engine/application.h"
#include "engine/scene_object.h"

#include <algorithm>

engine::Event<ui::ParticleSystem&>& TweenParticles::OnPlay() {
  static engine::Event<ui::ParticleSystem&> event;
  return event;
}

engine::Event<ui::ParticleSystem&>& TweenParticles::OnStop() {
  static engine::Event<ui::ParticleSystem&> event;
  return event;
}

float TweenParticles::LongestNonLooping() const {
  float longest = 0.0f;
  for (const ui::ParticleSystem* ps : Object().GetComponentsInChildren<ui::ParticleSystem>(true)) {
    if (!ps->loop) longest = std::max(longest, ps->duration);
  }
  return longest;
}

ui::ParticleSystem* TweenParticles::System() {
  if (!searched_) {
    // Set before the lookup, so an object without a system is searched only once.
    searched_ = true;
    m_PS = GetComponent<ui::ParticleSystem>();
    if (m_PS) CacheDuration();
  }
  return m_PS.Get();
}

void TweenParticles::CacheDuration() {
  f_psDuration = LongestNonLooping();
  SetDuration(f_psDuration + f_useParticleAddedDuration);
}

float TweenParticles::TotalDuration() const {
  // Computed afresh, since it may be asked before System has cached anything: delay 0.5, longest 2
  // and added 0.25 give 2.75.
  if (b_useParticleDuration_NonLoop && GetComponent<ui::ParticleSystem>() != nullptr) {
    return Delay() + LongestNonLooping() + f_useParticleAddedDuration;
  }
  return Tweener::TotalDuration();
}

void TweenParticles::_Play() {
  ui::ParticleSystem* ps = System();
  if (ps == nullptr) return;
  ps->SetEmissionEnabled(true);
  ps->Simulate(ps->duration);
  OnPlay().Raise(*ps);
  if (engine::Application::IsPlaying()) ps->Play(true);
}

void TweenParticles::_Stop() {
  ui::ParticleSystem* ps = System();
  if (ps == nullptr) return;
  OnStop().Raise(*ps);
  if (engine::Application::IsPlaying()) ps->Stop(true);
}

void TweenParticles::_StopEmission() {
  if (ui::ParticleSystem* ps = System()) ps->SetEmissionEnabled(false);
}

void TweenParticles::_StartEmission() {
  ui::ParticleSystem* ps = System();
  if (ps == nullptr) return;
  if (!ps->IsPlaying()) ps->Play(true);
  ps->SetEmissionEnabled(true);
}

void TweenParticles::OnUpdate(float /*factor*/, bool /*isFinished*/) {
  const bool started = HasStarted();
  if (started) {
    if (!m_wasStarted && Direction() > 0 && b_playAfterDelay) _Play();
  } else if (Factor() == 0.0f && b_stopBeforeStart) {
    _Stop();
  }
  // Checked after the start, so a sample that both starts and completes the run plays first and
  // then stops.
  if (Factor() == 1.0f && b_stopAfterFinish) _Stop();
  m_wasStarted = started;
}
