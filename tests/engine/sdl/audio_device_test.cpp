#include "engine/sdl/audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/world.h"

namespace {

using engine::testing::World;

TEST(AudioDevice, WithoutAnOutputWarnsOnceAndTheMixerKeepsAdvancingWithTheFrames) {
  World world;
  // No such driver: SDL cannot start its audio at all, as on a machine without sound.
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::AudioDevice device;
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.Open());
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(world.Logs().CountContaining("Audio: no output device ("), 1u);
  EXPECT_EQ(world.Logs().CountContaining("the game runs silent"), 1u);
  EXPECT_FALSE(engine::AudioMixer::Get().DeviceDriven());

  engine::CreateObject("speaker")->AddComponent<engine::AudioSource>();
  world.Step(6);
  EXPECT_EQ(engine::AudioClock::Frames(), 6 * 800);
}

}  // namespace
