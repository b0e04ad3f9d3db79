/*
 * Plays clips of constant value through a mixer with no sound device and checks the samples,
 * events and clock that come out. A source has one main voice, set by Play, and overlapping
 * one-shots. Render mixes a block of interleaved stereo and moves the frame clock on which starts
 * are scheduled, while Advance does the same for a stretch of seconds at 48000 frames a second.
 * The tests read the output, or a capture that has to be started before the frames it should hold.
 * One test renders on a second thread while commands arrive from the first.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using Kind = engine::AudioVoiceEvent::Kind;

// With every sample equal, an output sample is just the sum of value times gain over the voices
// sounding, so the expected numbers can be worked out by hand.
AudioClipPtr Constant(const char* name, float value, std::int64_t frames, int channels = 1) {
  return AudioClip::Create(name, channels, std::vector<float>(static_cast<std::size_t>(frames * channels), value));
}

// Renders `frames` in blocks of `block` and answers the output.
std::vector<float> Mix(AudioMixer& mixer, int frames, int block = 800) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  // A frame is two floats, hence the doubled offset, and the last block is cut to what is left:
  // 1000 frames render as 800 and then 200.
  for (int done = 0; done < frames; done += block) mixer.Render(out.data() + 2 * done, std::min(block, frames - done));
  return out;
}

TEST(AudioMixer, MixesMonoToBothSidesStereoAsItIsAndOneShotsOverlap) {
  AudioMixer mixer;
  const std::uint32_t source = mixer.AddSource();
  std::vector<float> lr;
  for (int i = 0; i < 100; i++) lr.insert(lr.end(), {0.1f, -0.2f});
  mixer.Play(source, AudioClip::Create("stereo", 2, lr), false, std::nullopt);
  mixer.PlayOneShot(source, Constant("a", 0.25f, 50), 1.0f);
  mixer.PlayOneShot(source, Constant("b", 0.25f, 50), 0.5f);
  const std::vector<float> out = Mix(mixer, 200);
  // The left side of the first frame is 0.1 from the stereo clip, 0.25 from the first one-shot and
  // 0.25 * 0.5 from the second.
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[1], -0.2f + 0.25f + 0.125f);
  // The one-shots cover frames 0 to 49, so frame 50 holds the stereo clip alone, and by frame 150
  // that has ended too.
  EXPECT_FLOAT_EQ(out[2 * 50], 0.1f);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.0f);
  EXPECT_EQ(mixer.ClockFrames(), 200);
  EXPECT_FALSE(mixer.IsPlaying(source));
}

TEST(AudioMixer, ScheduledStartsLandOnTheirFrameAcrossBlocks) {
  AudioMixer mixer;
  mixer.StartCapture();
  const std::uint32_t intro = mixer.AddSource();
  const std::uint32_t loop = mixer.AddSource();
  // 1000 is inside the second 800-frame block; the loop follows on the frame after the intro.
  mixer.Play(intro, Constant("intro", 0.2f, 1234), false, 1000);
  mixer.Play(loop, Constant("loop", 0.4f, 500), true, 1000 + 1234);
  // A source counts as playing from the moment it is scheduled, long before its first frame
  // sounds.
  EXPECT_TRUE(mixer.IsPlaying(loop));
  Mix(mixer, 4000);
  const engine::AudioCapture capture = mixer.Capture();
  EXPECT_FLOAT_EQ(capture.At(999), 0.0f);
  EXPECT_FLOAT_EQ(capture.At(1000), 0.2f);
  EXPECT_FLOAT_EQ(capture.At(2233), 0.2f);
  EXPECT_FLOAT_EQ(capture.At(2234), 0.4f);
  EXPECT_FLOAT_EQ(capture.At(3999), 0.4f);  // looping on
  const auto starts = capture.Events(Kind::Start);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].frame, 1000);
  EXPECT_EQ(starts[1].frame, 2234);
  EXPECT_EQ(starts[1].clipOffset, 0);
  // An end is stamped with the frame after the last one heard: the intro sounds through 2233 and
  // ends at 2234, the very frame on which the loop starts.
  ASSERT_EQ(capture.Events(Kind::End, "intro").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::End, "intro")[0].frame, 2234);
}

TEST(AudioMixer, AStartAlreadyPastJoinsWhereTheClipWouldBe) {
  AudioMixer mixer;
  mixer.StartCapture();
  const std::uint32_t source = mixer.AddSource();
  // Moves the clock to 1600, so the start asked for at 1000 is 600 frames late, and the clip joins
  // at its frame 600.
  Mix(mixer, 1600);
  mixer.Play(source, Constant("late", 0.3f, 1000), true, 1000);
  Mix(mixer, 800);
  const engine::AudioCapture capture = mixer.Capture();
  const auto starts = capture.Events(Kind::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].frame, 1600);
  EXPECT_EQ(starts[0].clipOffset, 600);
  // It fades in over a few frames rather than jumping in mid-clip.
  EXPECT_LT(capture.At(1600), 0.3f * 0.05f);
  EXPECT_FLOAT_EQ(capture.At(1600 + AudioMixer::kDeclickFrames), 0.3f);
}

TEST(AudioMixer, VolumeAndMuteGlideButAStartingSourceIsAtItsGainAtOnce) {
  AudioMixer mixer;
  const std::uint32_t source = mixer.AddSource();
  // The last argument mutes. Set before the source starts, the gain applies in full from the first
  // frame: 0.5 * 0.5 = 0.25.
  mixer.SetGain(source, 0.5f, false);
  mixer.Play(source, Constant("tone", 0.5f, 48000), true, std::nullopt);
  std::vector<float> out = Mix(mixer, 800);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  mixer.SetGain(source, 0.5f, true);
  out = Mix(mixer, 800);
  constexpr int kRamp = AudioMixer::kGainRampFrames;
  // The first frame of the ramp already takes one step, so index kRamp / 2 - 1 has taken half of
  // them, and 0.25 has fallen to 0.125.
  EXPECT_NEAR(out[2 * (kRamp / 2 - 1)], 0.125f, 1e-3f);
  // No two neighbouring frames may differ by more than one even step of the ramp, which would be
  // heard as a click; the small extra allows for float rounding.
  for (int i = 1; i < kRamp; i++) EXPECT_LE(std::abs(out[2 * i] - out[2 * (i - 1)]), 0.25f / kRamp + 1e-5f);
  EXPECT_FLOAT_EQ(out[2 * kRamp], 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(source));  // muted, not stopped
}

TEST(AudioMixer, StopEndsTheMainVoiceAndOneShotsAndAnEndedClipStopsPlaying) {
  AudioMixer mixer;
  const std::uint32_t source = mixer.AddSource();
  mixer.Play(source, Constant("long", 0.1f, 10000), false, std::nullopt);
  mixer.PlayOneShot(source, Constant("shot", 0.1f, 10000), 1.0f);
  Mix(mixer, 800);
  mixer.Stop(source);
  EXPECT_FALSE(mixer.IsPlaying(source));
  const std::vector<float> out = Mix(mixer, 800);
  EXPECT_FLOAT_EQ(out[0], 0.0f);

  mixer.Play(source, Constant("short", 0.1f, 300), false, std::nullopt);
  EXPECT_TRUE(mixer.IsPlaying(source));
  Mix(mixer, 800);
  EXPECT_FALSE(mixer.IsPlaying(source));
  // A null clip is accepted and simply leaves the source with nothing playing.
  mixer.Play(source, nullptr, false, std::nullopt);
  EXPECT_FALSE(mixer.IsPlaying(source));
}

TEST(AudioMixer, TheLimiterBendsLoudMixesBelowOneAndLeavesQuietOnesAlone) {
  AudioMixer mixer;
  const std::uint32_t source = mixer.AddSource();
  // Eight voices of 0.9 add up to 7.2, far above full scale, and the limiter has to bring that to
  // between its knee and its ceiling.
  for (int i = 0; i < 8; i++) mixer.PlayOneShot(source, Constant("loud", 0.9f, 100), 1.0f);
  std::vector<float> out = Mix(mixer, 100);
  EXPECT_GT(out[0], AudioMixer::kLimiterKnee);
  EXPECT_LE(out[0], AudioMixer::kLimiterCeiling);
  mixer.PlayOneShot(source, Constant("quiet", -0.7f, 100), 1.0f);
  // The loud voices ended with the previous block, and -0.7 comes through exactly, so the limiter
  // carries no reduction over from one block to the next.
  out = Mix(mixer, 100);
  EXPECT_FLOAT_EQ(out[0], -0.7f);
}

TEST(AudioMixer, PausedIsSilentWithTheClockStillAndResetStartsTheClockAgain) {
  AudioMixer mixer;
  const std::uint32_t source = mixer.AddSource();
  mixer.Play(source, Constant("tone", 0.2f, 48000), true, std::nullopt);
  Mix(mixer, 800);
  mixer.SetPaused(true);
  std::vector<float> out = Mix(mixer, 800);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_EQ(mixer.ClockFrames(), 800);
  // The pause is lifted first, so that the silence after Reset shows that the voices are gone and
  // not merely held.
  mixer.SetPaused(false);
  mixer.Reset();
  EXPECT_EQ(mixer.ClockFrames(), 0);
  EXPECT_FALSE(mixer.IsPlaying(source));
  out = Mix(mixer, 800);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixer, HeadlessAdvanceMixesTheFramesOfTheTimeGiven) {
  AudioMixer mixer;
  // Each step is 800 frames. 1/60 has no exact binary form, yet sixty steps must add up to 48000
  // with no frame lost to rounding.
  for (int i = 0; i < 60; i++) mixer.Advance(1.0 / 60.0);
  EXPECT_EQ(mixer.ClockFrames(), 48000);
  mixer.Advance(0.0105);  // 504 frames
  // Negative time and NaN must leave the clock where it is, neither turning it back nor spoiling
  // later steps.
  mixer.Advance(-1.0);
  mixer.Advance(std::nan(""));
  EXPECT_EQ(mixer.ClockFrames(), 48504);
  // While a device drives the mixer, its Render calls move the clock, so Advance must do nothing
  // or time would be counted twice.
  mixer.SetDeviceDriven(true);
  mixer.Advance(1.0);
  EXPECT_EQ(mixer.ClockFrames(), 48504);
  mixer.SetDeviceDriven(false);
}

// A headless minute of sounds, the same whether its frames are mixed or only moved on: starts
// (scheduled, late, looping), one-shots, glides, stops and removal.
struct HeadlessTrace {
  std::vector<engine::AudioVoiceEvent> events;
  // Bit 0 is the intro, bit 1 the loop and bit 2 the effects, so 6 means that loop and effects are
  // playing.
  std::vector<int> playing;  // per frame, a bit per source
  float peak = 0.0f;
};

// Samples captures the mixed output and the events, EventsOnly captures events without samples,
// and Nothing starts no capture at all.
enum class Listening { Samples, EventsOnly, Nothing };

// The commands depend only on the frame number and the mixer's clock, so any difference between
// two runs comes from how the frames were advanced. Keep it that way when adding sounds.
HeadlessTrace PlayHeadless(Listening listening) {
  AudioMixer mixer;
  if (listening != Listening::Nothing) mixer.StartCapture(listening == Listening::Samples);
  const std::uint32_t intro = mixer.AddSource();
  const std::uint32_t loop = mixer.AddSource();
  const std::uint32_t effects = mixer.AddSource();
  HeadlessTrace trace;
  for (int frame = 0; frame < 240; frame++) {
    if (frame == 0) {
      mixer.Play(intro, Constant("intro", 0.2f, 12345), false, 1000);
      mixer.Play(loop, Constant("loop", 0.3f, 7001), true, 1000 + 12345);
    }
    // The hits come 5600 audio frames apart and grow longer as the run goes on; from frame 115
    // each outlasts the gap, so one-shots overlap.
    if (frame % 7 == 3) mixer.PlayOneShot(effects, Constant("hit", 0.1f, 1500 + 37 * frame), 0.8f);
    if (frame % 11 == 5) mixer.SetGain(effects, frame % 2 == 0 ? 0.3f : 0.9f, frame % 3 == 0);
    // Scheduled in the past: joins mid-clip, fading in.
    if (frame == 40) mixer.Play(effects, Constant("late", 0.1f, 30000), false, mixer.ClockFrames() - 5000);
    // Frame 90 is 72000 on the audio clock, 58655 frames into the loop, which is partway through
    // its ninth turn of 7001. That turn is played out before the voice ends.
    if (frame == 90) mixer.SetLoop(loop, false);
    if (frame == 150) mixer.Play(loop, Constant("again", 0.1f, 999), true, std::nullopt);
    if (frame == 200) mixer.Stop(loop);
    if (frame == 220) mixer.RemoveSource(intro);
    mixer.Advance(1.0 / 60.0);
    trace.playing.push_back(int{mixer.IsPlaying(intro)} | int{mixer.IsPlaying(loop)} << 1 |
                            int{mixer.IsPlaying(effects)} << 2);
  }
  EXPECT_EQ(mixer.ClockFrames(), 240 * 800);
  const engine::AudioCapture capture = mixer.Capture();
  trace.events = capture.events;
  trace.peak = capture.Peak();
  EXPECT_EQ(capture.Frames(), listening == Listening::Samples ? 240 * 800 : 0);
  return trace;
}

TEST(AudioMixer, HeadlessFramesNobodyHearsMoveOnUnmixedWithTheSameEventsAsMixed) {
  const HeadlessTrace mixed = PlayHeadless(Listening::Samples);
  const HeadlessTrace unmixed = PlayHeadless(Listening::EventsOnly);
  // Without a capture there are no events to compare, so this run is checked by its playing bits
  // alone.
  const HeadlessTrace silent = PlayHeadless(Listening::Nothing);
  EXPECT_GT(mixed.peak, 0.1f);
  EXPECT_EQ(unmixed.peak, 0.0f);
  // 34 hits are started in the run, and nearly all of them end in it as well; the floor keeps the
  // comparison below from passing on almost empty lists.
  ASSERT_GT(mixed.events.size(), 60u);
  ASSERT_EQ(unmixed.events.size(), mixed.events.size());
  for (std::size_t i = 0; i < mixed.events.size(); i++) {
    const auto& a = mixed.events[i];
    const auto& b = unmixed.events[i];
    EXPECT_TRUE(a.kind == b.kind && a.source == b.source && a.clip == b.clip && a.frame == b.frame &&
                a.clipOffset == b.clipOffset && a.oneShot == b.oneShot)
        << "event " << i << ": " << a.clip << " at " << a.frame << " against " << b.clip << " at " << b.frame;
  }
  EXPECT_EQ(unmixed.playing, mixed.playing);
  EXPECT_EQ(silent.playing, mixed.playing);
  // On the audio clock, unmixed: the loop follows the intro on its frame and, told to stop
  // looping at 72000, ends at the end of its ninth turn.
  const auto at = [&](Kind kind, const char* clip) {
    for (const auto& e : unmixed.events) {
      if (e.kind == kind && e.clip == clip) return e.frame;
    }
    return std::int64_t{-1};
  };
  EXPECT_EQ(at(Kind::End, "intro"), 1000 + 12345);
  EXPECT_EQ(at(Kind::Start, "loop"), 1000 + 12345);
  // The start at 13345 plus nine turns, 63009 frames, gives 76354, well before the same source is
  // given another clip at 120000.
  EXPECT_EQ(at(Kind::End, "loop"), 1000 + 12345 + 9 * 7001);
}

TEST(AudioMixer, ADeviceThreadRendersWhileTheMainThreadGivesCommands) {
  AudioMixer mixer;
  mixer.SetDeviceDriven(true);
  const std::uint32_t source = mixer.AddSource();
  // At 64 frames the clip is shorter than a 256-frame block, so voices keep ending on the device
  // thread while new ones are being added here.
  const AudioClipPtr clip = Constant("tick", 0.01f, 64);
  constexpr int kBlocks = 2000;
  std::thread device([&mixer] {
    std::vector<float> out(256 * 2);
    for (int i = 0; i < kBlocks; i++) mixer.Render(out.data(), 256);
  });
  // How the two threads interleave differs from run to run, so nothing is asserted inside the
  // loop; only the totals after the join are fixed.
  for (int i = 0; i < kBlocks; i++) {
    mixer.PlayOneShot(source, clip, 1.0f);
    mixer.Play(source, clip, i % 2 == 0, std::nullopt);
    mixer.SetGain(source, static_cast<float>(i % 10) / 10.0f, i % 3 == 0);
    mixer.IsPlaying(source);
  }
  device.join();
  mixer.Stop(source);
  // Rendering no frames accepts a null buffer and leaves the clock at 2000 * 256 = 512000.
  mixer.Render(nullptr, 0);
  EXPECT_EQ(mixer.ClockFrames(), kBlocks * 256);
  EXPECT_FALSE(mixer.IsPlaying(source));
}

}  // namespace
