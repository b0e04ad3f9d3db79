/*
 * Checks the life of a particle system over fixed frames of 1/60 s. A system can emit, merely play
 * while old particles live on, or be idle, and the tests tell these apart by frame counts. Play,
 * Simulate and Stop act on child systems too, unless Stop is told otherwise.
 */
#include "ui/particle_system.h"

#include "engine/testing/world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::World;

ui::ParticleSystem* MakeSystem(engine::SceneObject* parent = nullptr) {
  ui::ParticleSystem* ps = uitest::Make("ps", parent)->AddComponent<ui::ParticleSystem>();
  // Enabled on creation, it already plays: start from a stopped, empty system.
  ps->Stop(false);
  ps->Clear(false);
  ps->loop = false;
  ps->duration = 0.5f;
  ps->lifetime = 0.25f;
  ps->rateOverTime = 60.0f;
  ps->burst = 5;
  return ps;
}

TEST(ParticleSystem, ACycleBurstsEmitsStopsAndPlaysOutItsParticles) {
  World world;
  ui::ParticleSystem* ps = MakeSystem();
  world.Step();
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  world.Step();
  EXPECT_TRUE(ps->IsEmitting());
  // One frame at 60 per second adds 60 x 1/60 = 1 to the burst of 5.
  EXPECT_EQ(ps->ParticleCount(), 6u);  // the burst and one of the rate
  world.Step(30);
  EXPECT_FALSE(ps->IsEmitting());  // the cycle of 0.5 s is over
  EXPECT_TRUE(ps->IsPlaying());    // particles still alive
  // The last particles die by 0.5 + 0.25 = 0.75 s, or 45 frames; 51 have now passed.
  world.Step(20);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST(ParticleSystem, EmissionOffKeepsItPlayingWithoutNewParticles) {
  World world;
  ui::ParticleSystem* ps = MakeSystem();
  ps->loop = true;
  ps->SetEmissionEnabled(false);
  ps->Play();
  world.Step(10);
  // Emitting describes the running cycle, not the output: both burst and rate are silenced here.
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_EQ(ps->ParticleCount(), 0u);
  ps->SetEmissionEnabled(true);
  world.Step(10);
  EXPECT_GT(ps->ParticleCount(), 0u);
}

TEST(ParticleSystem, StopSimulateAndClearReachTheChildrenToo) {
  World world;
  ui::ParticleSystem* parent = MakeSystem();
  ui::ParticleSystem* child = MakeSystem(&parent->Object());
  parent->loop = child->loop = true;
  parent->Simulate(0.1f);  // fast-forward: particles, then paused
  EXPECT_GT(child->ParticleCount(), 0u);
  EXPECT_FALSE(child->IsPlaying());
  parent->Play();
  world.Step();
  EXPECT_TRUE(child->IsEmitting());
  parent->Stop();
  EXPECT_FALSE(child->IsEmitting());
  // Stop ended emission but left the particles in place. Passing false clears the parent alone, so
  // the child's remain.
  parent->Clear(false);
  EXPECT_EQ(parent->ParticleCount(), 0u);
  EXPECT_GT(child->ParticleCount(), 0u);
}

}  // namespace
