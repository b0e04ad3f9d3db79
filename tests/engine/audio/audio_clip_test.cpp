/*
 * Checks what a clip reports about itself, and that samples it cannot play give a null pointer and
 * one logged error.
 */
#include "engine/audio/audio_clip.h"

#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::AudioClip;

TEST(AudioClip, KnowsItsFramesLengthAndPeak) {
  // 48000 samples in two channels are 24000 frames, half a second at 48000 frames a second; the
  // peak is a magnitude, so -0.25 counts as 0.25.
  const engine::AudioClipPtr stereo = AudioClip::Create("s", 2, std::vector<float>(2 * 24000, -0.25f));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Name(), "s");
  EXPECT_EQ(stereo->Frames(), 24000);
  EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
  EXPECT_FLOAT_EQ(stereo->Peak(), 0.25f);
  EXPECT_EQ(AudioClip::Create("empty", 1, {})->Frames(), 0);
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
  struct Case {
    int channels;
    std::vector<float> samples;
    const char* error;
  };
  const Case cases[] = {
      {3, {0, 0, 0}, "AudioClip \"bad\": 3 channels; only 1 or 2 are played"},
      {2, {0, 0, 0}, "AudioClip \"bad\": 3 samples are not whole stereo frames"},
      {1, {0, NAN}, "AudioClip \"bad\": a sample is not a finite number"},
      {1, {INFINITY}, "AudioClip \"bad\": a sample is not a finite number"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count at one, since the last two cases log the same
    // text.
    engine::testing::LogCapture log;
    EXPECT_EQ(AudioClip::Create("bad", c.channels, c.samples), nullptr) << c.error;
    EXPECT_EQ(log->Count(engine::LogLevel::Error, c.error), 1u) << c.error;
  }
}

}  // namespace
