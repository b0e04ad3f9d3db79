/*
 * Checks that a tween starts and stops a particle effect at the right moments and can take its
 * length from the effect. The tests step the world past the delay and the end of a run, and
 * compare the effect's state with the systems reported by the play and stop events. Those events
 * are reached through static functions, so handlers have to be removed when a test is done.
 */
#include "ui_animation/tween_particles.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "ui/particle_system.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::testing::World;

struct TweenParticlesTest : ::testing::Test {
  World world;
  engine::SceneObject* effect = engine::CreateObject("sparkle");
  ui::ParticleSystem* ps = effect->AddComponent<ui::ParticleSystem>();
  std::vector<ui::ParticleSystem*> played;
  std::vector<ui::ParticleSystem*> stopped;
  engine::EventToken onPlay = TweenParticles::OnPlay().Add([this](ui::ParticleSystem& p) { played.push_back(&p); });
  engine::EventToken onStop = TweenParticles::OnStop().Add([this](ui::ParticleSystem& p) { stopped.push_back(&p); });

  // The handlers capture this and write to the two vectors. Removing them here, while the members
  // are still alive, keeps a later event from reaching a destroyed fixture.
  ~TweenParticlesTest() override {
    TweenParticles::OnPlay().Remove(onPlay);
    TweenParticles::OnStop().Remove(onStop);
  }
};

TEST_F(TweenParticlesTest, AResetSequenceStopsTheEffectAndAForwardPlayStartsItAfterTheDelay) {
  ps->loop = true;
  ps->rateOverTime = 30.0f;
  auto* tween = effect->AddComponent<TweenParticles_Play>();
  tween->SetEnabled(false);
  tween->SetDelay(0.5f);
  auto* animation = effect->AddComponent<UITweenerAnimation>();
  animation->l_animations.push_back({{tween}, "burst", 0});
  animation->init();
  ASSERT_TRUE(ps->IsEmitting());  // playing on enable

  animation->Play("burst", true, true);
  ASSERT_FALSE(stopped.empty());
  // How often the reset stops the effect is left open; what counts is that the event names this
  // system each time.
  EXPECT_EQ(std::count(stopped.begin(), stopped.end(), ps), static_cast<long>(stopped.size()));
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(played.empty());
  world.RunFor(0.45);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(ps->IsEmitting());
  // Now 0.55 s have passed, beyond the 0.5 s delay that 0.45 s had not reached.
  world.RunFor(0.1);
  EXPECT_EQ(played, std::vector<ui::ParticleSystem*>{ps});
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_GT(ps->ParticleCount(), 0u);
  world.RunFor(1.0);
  EXPECT_EQ(played.size(), 1u);  // once per run
}

TEST_F(TweenParticlesTest, DurationComesFromTheLongestNonLoopingSystemOfTheEffect) {
  ps->loop = false;
  ps->duration = 0.8f;
  engine::SceneObject* child = engine::CreateObject("trail", &effect->GetTransform());
  auto* longer = child->AddComponent<ui::ParticleSystem>();
  longer->loop = false;
  longer->duration = 1.5f;
  child->SetActive(false);  // inactive systems count too
  auto* looping = engine::CreateObject("glow", &effect->GetTransform())->AddComponent<ui::ParticleSystem>();
  looping->loop = true;
  looping->duration = 9.0f;

  auto* tween = effect->AddComponent<TweenParticles>();
  tween->SetEnabled(false);
  tween->SetDelay(0.25f);
  tween->f_useParticleAddedDuration = 0.5f;
  tween->b_useParticleDuration_NonLoop = true;
  // The longest non-looping system gives 1.5 s, plus 0.5 s added and 0.25 s delay makes 2.25 s.
  // The looping 9 s are ignored, though they are the largest value.
  EXPECT_FLOAT_EQ(tween->TotalDuration(), 2.25f);
  tween->b_stopAfterFinish = true;
  tween->PlayForward();
  world.RunFor(0.3);  // the first sample finds the system and caches its duration
  EXPECT_FLOAT_EQ(tween->f_psDuration, 1.5f);
  // Without the delay: 1.5 + 0.5 = 2 s.
  EXPECT_FLOAT_EQ(tween->Duration(), 2.0f);
  world.RunFor(2.0);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(stopped.size(), 1u);  // at the end of the run
  EXPECT_FALSE(ps->IsEmitting());

  tween->_StopEmission();
  EXPECT_FALSE(ps->EmissionEnabled());
  tween->_StartEmission();
  EXPECT_TRUE(ps->EmissionEnabled());
  EXPECT_TRUE(ps->IsPlaying());
}

TEST(TweenParticlesAlone, WithoutAParticleSystemItKeepsItsDurationAndDoesNothing) {
  World world;
  int events = 0;
  const auto token = TweenParticles::OnPlay().Add([&events](ui::ParticleSystem&) { events++; });
  auto* tween = engine::CreateObject("empty")->AddComponent<TweenParticles>();
  tween->SetDuration(0.4f);
  tween->b_useParticleDuration_NonLoop = true;
  // Called directly, both find nothing to act on. The duration stays at 0.4 s even with the
  // particle duration switched on, since there is no system to take it from.
  tween->_Play();
  tween->_Stop();
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(tween->Duration(), 0.4f);
  EXPECT_FLOAT_EQ(tween->TotalDuration(), 0.4f);
  EXPECT_EQ(events, 0);
  TweenParticles::OnPlay().Remove(token);
}

}  // namespace
