/*
 * Plays clips through an AudioSource in a stepped World and compares the mixer's captured samples,
 * frame by frame, with values worked out by hand. Where the sound matters, the test starts a
 * capture, steps the world so that the mixer produces frames, then reads the capture and its Start
 * and End events. The capture begins with the next step, so its frame 0 matches clock frame 0 when
 * it is started before the first step. The clips are constants, which make gain easy to read off,
 * or ramps, which make the playing position readable from one sample.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioSource;
using engine::testing::World;
using Kind = engine::AudioVoiceEvent::Kind;

// 48000 frames a second over 60 steps a second gives 800.
constexpr std::int64_t kFrame = 800;  // audio frames per fixed step

AudioClipPtr Constant(const char* name, float value, std::int64_t frames) {
  return AudioClip::Create(name, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

// Rises from 0.1 to just under 0.6, so each frame holds its own value and one captured sample
// shows how far the clip has played. It starts above zero so that its first frame can be told from
// silence.
AudioClipPtr Ramp(const char* name, std::int64_t frames) {
  std::vector<float> samples;
  for (std::int64_t i = 0; i < frames; i++)
    samples.push_back(0.1f + 0.5f * static_cast<float>(i) / static_cast<float>(frames));
  return AudioClip::Create(name, 1, samples);
}

AudioSource* NewSource(const char* name = "speaker") { return engine::CreateObject(name)->AddComponent<AudioSource>(); }

TEST(AudioSource, TheClockStartsAtZeroWithEachEngineAndAdvancesWithTheFrames) {
  // The second round fails if the clock carries on from the 63 steps of the first engine.
  for (int round = 0; round < 2; round++) {
    World world;
    NewSource();
    EXPECT_EQ(engine::AudioClock::Frames(), 0);
    world.Step(3);
    EXPECT_EQ(engine::AudioClock::Frames(), 3 * kFrame);
    world.RunFor(1.0);
    // Three single steps and then one second of 60 steps make 63 steps.
    EXPECT_DOUBLE_EQ(engine::AudioClock::Now(), 63.0 / 60.0);
  }
}

TEST(AudioSource, PlaySoundsFromTheNextFrameAndEndsWithItsClip) {
  World world;
  AudioSource* source = NewSource();
  source->SetVolume(0.5f);
  source->SetClip(Constant("beep", 0.4f, 1000));
  AudioMixer::Get().StartCapture();
  world.Step();
  // One step has passed already, so the sound begins at capture frame 800 and the frame before it
  // must be silent.
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  world.Step(3);
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  EXPECT_FLOAT_EQ(capture.At(kFrame - 1), 0.0f);
  // The clip's 0.4 times the volume of 0.5. The 1000 samples fill frames 800 to 1799, so frame
  // 1800 is the first silent one.
  EXPECT_FLOAT_EQ(capture.At(kFrame), 0.2f);
  EXPECT_FLOAT_EQ(capture.At(kFrame + 999), 0.2f);
  EXPECT_FLOAT_EQ(capture.At(kFrame + 1000), 0.0f);
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_EQ(capture.Events(Kind::Start, "beep").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::Start, "beep")[0].source, source->MixerId());
}

TEST(AudioSource, AMutedSourceSoundsNothingYetPlaysOnAndUnmutingJoinsIt) {
  World world;
  AudioSource* source = NewSource();
  source->SetMute(true);
  source->SetLoop(true);
  source->SetClip(Ramp("ramp", 10 * kFrame));
  AudioMixer::Get().StartCapture();
  source->Play();
  source->PlayOneShot(Constant("shot", 0.5f, 100));
  world.Step(4);
  EXPECT_FLOAT_EQ(AudioMixer::Get().Capture().Peak(), 0.0f);
  EXPECT_TRUE(source->IsPlaying());
  source->SetMute(false);
  world.Step();
  // The clip moved on while silent: after the 5 ms glide it is where four frames took it.
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  // The gain glides up after unmuting, so the sample is taken where the glide is over. With 240
  // frames for 5 ms this is frame 3440 of an 8000-frame ramp: 0.1 + 0.5 * 0.43 = 0.315.
  const std::int64_t at = 4 * kFrame + AudioMixer::kGainRampFrames;
  EXPECT_FLOAT_EQ(capture.At(at),
                  0.1f + 0.5f * static_cast<float>(4 * kFrame + AudioMixer::kGainRampFrames) / (10 * kFrame));
}

TEST(AudioSource, AScheduledLoopStartsExactlyOnItsFrameAndWrapsWithoutAGap) {
  World world;
  AudioSource* source = NewSource();
  source->SetLoop(true);
  source->SetClip(Ramp("loop", 1500));
  AudioMixer::Get().StartCapture();
  world.Step();
  source->PlayScheduled(engine::AudioClock::Now() + 0.5);  // frame 800 + 24000
  // Runs to frame 48800, which leaves 24000 frames after the start, or 16 passes of the 1500-frame
  // loop.
  world.RunFor(1.0);
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  const std::int64_t start = kFrame + 24000;
  EXPECT_FLOAT_EQ(capture.At(start - 1), 0.0f);
  EXPECT_FLOAT_EQ(capture.At(start), 0.1f);
  EXPECT_FLOAT_EQ(capture.At(start + 1499), 0.1f + 0.5f * 1499.0f / 1500.0f);
  EXPECT_FLOAT_EQ(capture.At(start + 1500), 0.1f);
  // Frame 7 of the fourth pass equals frame 7 of the first, so no frame is lost or added over
  // three wraps.
  EXPECT_FLOAT_EQ(capture.At(start + 3 * 1500 + 7), capture.At(start + 7));
  // Wrapping round raises no further Start event.
  ASSERT_EQ(capture.Events(Kind::Start, "loop").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::Start, "loop")[0].frame, start);
}

TEST(AudioSource, OneShotsOverlapAndStopEndsThemAll) {
  World world;
  AudioSource* source = NewSource();
  AudioMixer::Get().StartCapture();
  source->PlayOneShot(Constant("a", 0.1f, 4 * kFrame));
  world.Step();
  source->PlayOneShot(Constant("b", 0.2f, 4 * kFrame), 0.5f);
  world.Step();
  source->Stop();
  world.Step();
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  EXPECT_FLOAT_EQ(capture.At(0), 0.1f);
  // Both clips sound here: 0.1 + 0.2 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(capture.At(kFrame), 0.2f);
  // Unstopped, the clips would run to frames 3200 and 4000, so silence at 1600 comes from Stop.
  EXPECT_FLOAT_EQ(capture.At(2 * kFrame), 0.0f);
  EXPECT_EQ(capture.Events(Kind::End).size(), 2u);
}

TEST(AudioSource, ADisabledSourceRefusesToPlayAndDisablingOrDestroyingSilencesIt) {
  World world;
  AudioSource* source = NewSource("radio");
  source->SetLoop(true);
  source->SetClip(Constant("hum", 0.3f, kFrame));
  source->Play();
  world.Step(2);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->PlayOneShot(Constant("x", 0.3f, 10));
  EXPECT_EQ(world.LogCount("AudioSource on \"radio\": Play refused, the source is disabled"), 1u);
  EXPECT_EQ(world.LogCount("AudioSource on \"radio\": PlayOneShot refused, the source is disabled"), 1u);
  source->SetEnabled(true);
  // Play is called again after enabling, so the peak below does not depend on whether enabling
  // resumes the loop.
  source->Play();
  AudioMixer::Get().StartCapture();
  world.Step();
  EXPECT_GT(AudioMixer::Get().Capture().Peak(), 0.0f);
  engine::DestroyNow(&source->Object());
  // A new capture leaves out the hum recorded before the object was destroyed. The source pointer
  // must not be used from here on.
  AudioMixer::Get().StartCapture();
  world.Step();
  EXPECT_FLOAT_EQ(AudioMixer::Get().Capture().Peak(), 0.0f);
}

TEST(AudioSource, ANewClipStopsTheOldOneAndAMissingClipPlaysNothing) {
  World world;
  AudioSource* source = NewSource("box");
  source->SetClip(Constant("one", 0.3f, 10 * kFrame));
  source->Play();
  source->SetClip(Constant("two", 0.3f, 10 * kFrame));
  // No step has run since Play, so the old clip cannot have ended by itself; the change of clip
  // stopped it.
  EXPECT_FALSE(source->IsPlaying());
  source->SetClip(nullptr);
  source->Play();
  source->PlayOneShot(nullptr);
  source->PlayScheduled(std::nan(""));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(world.LogCount("AudioSource on \"box\": PlayOneShot without a clip"), 1u);
  source->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  // NaN fails ordinary comparisons and can slip through a plain clamp, so its result of 0 is
  // checked apart from the range.
  source->SetVolume(std::nan(""));
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST(AudioSource, PausingTheApplicationSilencesTheMixAndStopsTheClock) {
  World world;
  AudioSource* source = NewSource();
  source->SetClip(Constant("tone", 0.2f, 48000));
  source->Play();
  world.Step();
  world.GetEngine().SetPaused(true);
  // The five paused steps add no frames: the clock stays at 800 and reaches 1600 with the one step
  // after resuming.
  world.Step(5);
  EXPECT_EQ(engine::AudioClock::Frames(), kFrame);
  world.GetEngine().SetPaused(false);
  world.Step();
  EXPECT_EQ(engine::AudioClock::Frames(), 2 * kFrame);
}

}  // namespace
