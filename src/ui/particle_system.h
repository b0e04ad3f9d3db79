#pragma once

#include "engine/draw_list.h"
#include "engine/random.h"
#include "ui/atlas.h"
#include "ui/material.h"
#include "ui/widget.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

/// A small particle effect drawn as sprites of an atlas in the UI's draw order (so it sits
/// between UI layers and is cut by its panels). One cycle lasts `duration`: a burst at its start,
/// then `rateOverTime` particles per second while emission is on; a looping system starts the
/// next cycle, another stops emitting. Particles fly from the object's origin in its own space
/// with a random speed and direction within `spreadDegrees` around up, fall by `gravity`, and
/// go from the start to the end size and colour over their lifetime. It moves on scaled time.
/// With materials, its quads shade by the first (its clipping, tint, blend and gamma).
class ParticleSystem : public Widget, public MaterialSlots {
 public:
  float duration = 1.0f;
  bool loop = true;
  bool playOnEnable = true;
  float rateOverTime = 10.0f;
  int burst = 0;
  float lifetime = 1.0f;
  float speedMin = 100.0f;
  float speedMax = 200.0f;
  float spreadDegrees = 360.0f;
  float gravity = 0.0f;
  float startSize = 24.0f;
  float endSize = 0.0f;
  engine::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  std::size_t maxParticles = 200;
  std::shared_ptr<Atlas> atlas;
  std::string spriteName;
  /// Its own stream of draws, when set: a decoration that runs on its own leaves the game's
  /// shared draws (and so a seeded run) as they were.
  std::optional<engine::Random::Generator> generator;

  /// Playing: emitting, or particles still alive after it stopped.
  bool IsPlaying() const;
  bool IsEmitting() const { return playing_ && emitting_; }
  /// Emission switched off keeps the system playing without new particles.
  bool EmissionEnabled() const { return emission_; }
  void SetEmissionEnabled(bool enabled) { emission_ = enabled; }
  /// Starts a cycle from its beginning (particles already alive stay); nothing while playing.
  void Play(bool withChildren = true);
  /// Stops emitting; the particles alive live out their lifetime.
  void Stop(bool withChildren = true);
  /// Removes every particle.
  void Clear(bool withChildren = true);
  /// Runs the system `seconds` ahead at once, paused afterwards (Play resumes with a new cycle).
  void Simulate(float seconds, bool withChildren = true);
  std::size_t ParticleCount() const { return particles_.size(); }
  /// Seconds into the current cycle.
  float CycleTime() const { return time_; }

  void Fill(FillContext& context) const override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Particle {
    glm::vec2 position;
    glm::vec2 velocity;
    float age;
    float life;
  };
  std::vector<ParticleSystem*> Family(bool withChildren);
  void Advance(float dt);
  void Emit(int count);

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float carry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool emission_ = true;
  bool burstDone_ = false;
};

}  // namespace ui
