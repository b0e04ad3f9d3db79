#include "engine/sdl/audio_device.h"

#include "engine/audio/audio_clock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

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

// Polls until `done` or about two seconds have passed; the device runs on its own thread.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 2000 && !done(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(AudioDevice, WhileOpenItPullsTheMixAndTheClockFollowsItsSamples) {
  World world;
  // SDL's dummy output takes samples at the real rate and plays them nowhere.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AudioDevice device;
  const bool opened = device.Open();
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.DeviceName(), "dummy");
  EXPECT_TRUE(engine::AudioMixer::Get().DeviceDriven());
  EXPECT_EQ(world.Logs().CountContaining("Audio: output open (dummy, 48000 Hz, 2 channels"), 1u);

  engine::AudioSource* source = engine::CreateObject("speaker")->AddComponent<engine::AudioSource>();
  engine::AudioMixer::Get().StartCapture();
  source->SetClip(engine::AudioClip::Create("beep", 1, std::vector<float>(2400, 0.25f)));
  const std::int64_t from = engine::AudioClock::Frames();
  source->PlayScheduled(static_cast<double>(from) / engine::AudioClip::kSampleRate + 0.05);
  // The frames no longer mix; the device does, at its own pace.
  world.Step(3);
  EXPECT_TRUE(WaitFor([] { return engine::AudioClock::Frames() >= 48000 / 5; }));
  EXPECT_TRUE(WaitFor([source] { return !source->IsPlaying(); }));
  const engine::AudioCapture capture = engine::AudioMixer::Get().Capture();
  ASSERT_EQ(capture.Events(engine::AudioVoiceEvent::Kind::Start, "beep").size(), 1u);
  const engine::AudioVoiceEvent start = capture.Events(engine::AudioVoiceEvent::Kind::Start, "beep")[0];
  // It may start late (the device ran ahead of the command); if so it joins the clip midway.
  EXPECT_EQ(start.frame - start.clipOffset, from + 2400);
  EXPECT_NEAR(capture.Peak(), 0.25f, 1e-6f);

  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(engine::AudioMixer::Get().DeviceDriven());
  const std::int64_t closedAt = engine::AudioClock::Frames();
  world.Step(2);
  EXPECT_EQ(engine::AudioClock::Frames(), closedAt + 2 * 800);  // the frames carry on from there
}

TEST(AudioDevice, OpenedInTheBackgroundItPullsOnlyOnceTheMainThreadFinishes) {
  World world;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    engine::AudioDevice device;
    device.StartOpening();
    device.StartOpening();  // once is enough
    EXPECT_FALSE(engine::AudioMixer::Get().DeviceDriven());
    world.Step(2);  // the frames keep mixing meanwhile
    EXPECT_TRUE(WaitFor([&device] { return device.FinishOpening(); }));
    EXPECT_TRUE(engine::AudioMixer::Get().DeviceDriven());
    EXPECT_EQ(world.Logs().CountContaining("Audio: output open (dummy"), 1u);
  }
  EXPECT_FALSE(engine::AudioMixer::Get().DeviceDriven());
  {
    // Closed before the main thread finished: it never pulls.
    engine::AudioDevice device;
    device.StartOpening();
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.FinishOpening());
    EXPECT_FALSE(engine::AudioMixer::Get().DeviceDriven());
    EXPECT_EQ(world.Logs().CountContaining("Audio: output open (dummy"), 1u);
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
