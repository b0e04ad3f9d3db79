/*
 * Simulates particles in the object's own space and draws each as one sprite quad. Play, Stop and
 * Simulate only set state on this system or its whole family; Advance does the moving, ageing and
 * emitting, called by Update with the frame time or by Simulate in fixed steps. `playing_` lets
 * time run, `emitting_` lets the cycle run, and `emission_` only mutes new particles while the
 * cycle goes on. After emitting ends, playing lasts until the last particle dies.
 */
#include "ui/particle_system.h"

#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

// The longest step of Simulate; the last takes the remainder, so 0.04 s runs as two full steps and
// one of about 0.0067 s.
constexpr float kStep = 1.0f / 60.0f;

}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return Object().GetComponentsInChildren<ParticleSystem>(true);
}

bool ParticleSystem::IsPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // A system that has stopped but still has live particles does not count here, so it begins a
    // new cycle.
    if (p->IsPlaying() && p->emitting_) continue;
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0.0f;
    p->carry_ = 0.0f;
    p->burstDone_ = false;
  }
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->emitting_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->playing_ = true;
    p->emitting_ = true;
    p->time_ = 0.0f;
    p->carry_ = 0.0f;
    p->burstDone_ = false;
    // Fixed steps, so a fast-forward looks like the same time played.
    for (float left = std::max(0.0f, seconds); left > 0.0f; left -= kStep) p->Advance(std::min(kStep, left));
    // `emitting_` may stay true, but with `playing_` off Update no longer advances, the particles
    // stand still, and Play does not skip the system.
    p->playing_ = false;
  }
}

void ParticleSystem::OnEnable() {
  Widget::OnEnable();
  if (playOnEnable) Play(false);
}

void ParticleSystem::Update() {
  if (playing_) Advance(engine::Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
  constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
  // Particles beyond the limit are dropped, not postponed.
  for (int i = 0; i < count && particles_.size() < maxParticles; i++) {
    engine::Random::Generator& draws = generator ? *generator : engine::Random::Shared();
    // 90 degrees is straight up, so a spread of 60 gives angles from 60 to 120. The angle is drawn
    // before the speed; swapping them would change what a seeded generator produces.
    const float angle = (90.0f + draws.Range(-spreadDegrees * 0.5f, spreadDegrees * 0.5f)) * kDegToRad;
    const float speed = draws.Range(speedMin, speedMax);
    // The minimum life keeps the division by `life` in Fill away from zero.
    particles_.push_back(
        {glm::vec2(0.0f), glm::vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f, std::max(0.01f, lifetime)});
  }
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;
  // Living particles move before new ones are emitted, so a new one is first drawn at the origin
  // with age 0.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (emitting_) {
    if (!burstDone_) {
      // Marked done even with emission off, so switching it on in mid-cycle brings no late burst.
      burstDone_ = true;
      if (emission_) Emit(burst);
    }
    time_ += dt;
    if (emission_) {
      carry_ += rateOverTime * dt;
      // The fraction is carried over, so the rate holds at any frame time: 50 per second over 0.05
      // s makes 2.5, which emits 2 and keeps 0.5.
      const int n = static_cast<int>(carry_);
      carry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (time_ >= duration) {
      if (loop && duration > 0.0f) {
        // The overshoot counts towards the next cycle: with a duration of 1, a time of 1.05
        // becomes 0.05. The new burst comes with the next Advance.
        time_ = std::fmod(time_, duration);
        burstDone_ = false;
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Fill(FillContext& context) const {
  if (particles_.empty()) return;
  const std::optional<SpriteDraw> sprite = SpriteToDraw(atlas, spriteName);
  if (!sprite) return;
  const std::shared_ptr<const engine::Image>& image = sprite->image;
  const glm::vec4 uv = sprite->uv;
  // Colour and shading are set on a copy, leaving the caller's context as it was.
  FillContext each = context;
  each.shading = SlotShading();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float half = (startSize + (endSize - startSize) * t) * 0.5f;
    if (half <= 0.0f) continue;
    const engine::Color c = engine::Mix(startColor, endColor, t);
    // Opacity is scaled by the context's `alpha`, not by the alpha of its colour.
    each.color = {c.r * context.color.r, c.g * context.color.g, c.b * context.color.b, c.a * context.alpha};
    if (each.color.a < 0.001f) continue;
    AddQuad(each, image, {p.position.x - half, p.position.y - half, p.position.x + half, p.position.y + half}, uv);
  }
}

}  // namespace ui
