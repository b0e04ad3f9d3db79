#pragma once

#include "engine/event.h"
#include "engine/ref.h"
#include "ui/particle_system.h"
#include "ui/tweener.h"

/// Starts and stops the particle effect on its object in step with a sequence: it starts the
/// effect when its delay has passed and stops it when the run is reset to its start or ends.
/// The emission flags other than those used below are scene data the run does not read.
class TweenParticles : public ui::Tweener {
 public:
  bool b_stopBeforeStart = true;
  bool b_playAfterDelay = true;
  bool b_startEmissionAfterDelay = false;
  bool b_stopEmissionAfterDelay = false;
  bool b_stopAfterFinish = false;
  bool b_stopEmissionAfterFinish = true;
  /// Total duration: the delay plus the longest non-looping system plus the added seconds.
  bool b_useParticleDuration_NonLoop = false;
  float f_useParticleAddedDuration = 0.0f;

  engine::Ref<ui::ParticleSystem> m_PS;
  float f_psDuration = 0.0f;
  bool m_wasStarted = false;

  static engine::Event<ui::ParticleSystem&>& OnPlay();
  static engine::Event<ui::ParticleSystem&>& OnStop();

  /// Enables emission, fast-forwards by the system's duration, tells OnPlay and plays it with
  /// its children. Nothing without a particle system (as for the three below).
  void _Play();
  /// Tells OnStop and stops the system with its children.
  void _Stop();
  void _StopEmission();
  /// Plays the system with its children if it is not playing, and enables emission.
  void _StartEmission();
  /// Reads the longest non-looping system of the effect (children too, inactive ones included)
  /// and makes the tween's duration that plus the added seconds.
  void CacheDuration();

  float TotalDuration() const override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  /// The particle system, found on first use (its duration cached then); none without one.
  ui::ParticleSystem* System();
  float LongestNonLooping() const;
  bool searched_ = false;
};

// Named kinds with no behaviour of their own, so that scenes can give each its own settings.
class TweenParticles_Play : public TweenParticles {};
class TweenParticles_Stop : public TweenParticles {};
class TweenParticles_StopEmission : public TweenParticles {};
class TweenParticles_EnableEmission : public TweenParticles {};
