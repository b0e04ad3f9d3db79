/*
 * Turns JSON descriptions into clips and measures the samples for pitch, level, length, smoothness
 * and seamless looping. Most tests parse text directly, while the loading tests write sets into a
 * temporary resources folder and go through Load, LoadAsync and LoadInBackground. Two kinds of
 * equality matter: equal samples show that synthesis is repeatable, and equal clip pointers show
 * that a set was made once and shared. Faulty descriptions are checked through both the clips that
 * survive and the exact text logged. The last test holds the sets the game ships to limits on
 * level, length and seam.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/synth.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

using engine::AudioClipPtr;
using engine::SoundBank;
using engine::testing::World;

// Takes one or more sound objects separated by commas. The second argument is the label that opens
// the expected messages, as in "SoundBank test: ...".
std::vector<engine::NamedClip> ParseSounds(const std::string& sounds) {
  return SoundBank::Parse("{\"sounds\": [" + sounds + "]}", "test");
}

// Counts changes of sign, with zero taken as positive. A plain wave crosses twice a cycle, so
// crossings divided by seconds is twice its frequency: 880 a second for A4 at 440 Hz.
int ZeroCrossings(const AudioClipPtr& clip) {
  int count = 0;
  const auto& s = clip->Samples();
  for (std::size_t i = 1; i < s.size(); i++) count += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return count;
}

// The largest step between neighbouring samples; a click is a step far above the sound's own.
float LargestStep(const std::vector<float>& s, int channels) {
  float step = 0.0f;
  // Samples of the channels are interleaved, so the previous sample of the same channel lies that
  // many places back. Starting at the channel count keeps the first index at zero.
  for (std::size_t i = static_cast<std::size_t>(channels); i < s.size(); i++)
    step = std::max(step, std::abs(s[i] - s[i - channels]));
  return step;
}

TEST(SoundBank, MakesNotesAtTheirPitchWithEnvelopesThatStartAndEndInSilence) {
  World world;
  const auto clips = ParseSounds(R"(
    {"name": "a4", "peak": 0.5, "layers": [{"wave": "sine", "note": "A4", "length": 1.0,
      "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.8, "release": 0.2}}]},
    {"name": "hz", "layers": [{"wave": "square", "freq": 220, "length": 0.5, "filter": {"type": "lowpass", "cutoff": 3000}}]})");
  ASSERT_EQ(clips.size(), 2u);
  const AudioClipPtr& a4 = clips[0].clip;
  EXPECT_EQ(clips[0].name, "a4");
  // The release follows the held length: 1.0 s + 0.2 s.
  EXPECT_NEAR(a4->Length(), 1.2, 0.01);
  EXPECT_NEAR(ZeroCrossings(a4) / a4->Length(), 2 * 440.0, 8.0);
  EXPECT_FLOAT_EQ(a4->Peak(), 0.5f);
  EXPECT_FLOAT_EQ(a4->Samples().front(), 0.0f);
  EXPECT_FLOAT_EQ(a4->Samples().back(), 0.0f);
  // A sine's steepest step is peak * 2 * pi * frequency / rate, here about 0.0288, with 5% to
  // spare. An envelope that jumped at any stage would exceed it.
  EXPECT_LT(LargestStep(a4->Samples(), 1), 0.5f * 2.0f * 3.1416f * 440.0f / 48000.0f * 1.05f);
  EXPECT_NEAR(ZeroCrossings(clips[1].clip) / clips[1].clip->Length(), 2 * 220.0, 8.0);
}

TEST(SoundBank, TheSameDescriptionMakesTheSameSamplesAndLoudnessSetsTheLevel) {
  World world;
  const std::string noise =
      R"({"name": "hiss", "peak": 0.9, "loudness": -20, "layers": [{"wave": "noise", "length": 0.3,
      "filter": {"type": "bandpass", "cutoff": 2000, "cutoffEnd": 500, "sweep": 0.3, "q": 2}}]})";
  const auto first = ParseSounds(noise);
  const auto second = ParseSounds(noise);
  ASSERT_EQ(first.size(), 1u);
  // The noise has to come out the same each time, so the samples are compared exactly and not
  // within a tolerance.
  EXPECT_EQ(first[0].clip->Samples(), second[0].clip->Samples());
  // A level in decibels is 20 * log10(rms), so -20 means a loudest rms of 0.1. The peak limit
  // still holds beside it.
  EXPECT_NEAR(20.0 * std::log10(engine::Synth::LoudestRms(first[0].clip->Samples(), 1)), -20.0, 0.01);
  EXPECT_LE(first[0].clip->Peak(), 0.9f);
}

TEST(Synth, ALongSoundMadeByManyThreadsHasTheSamplesOfOne) {
  World world;
  engine::SoundDescription sound;
  sound.name = "pad and notes";
  sound.channels = 2;
  engine::SynthLayer pad;  // rings across every span boundary
  pad.wave = engine::SynthWave::Saw;
  pad.length = 2.5;
  pad.detune = 7.0f;
  pad.filter = {engine::SynthFilterKind::LowPass, 800.0f, 3000.0f, 2.5, 1.5f};
  sound.layers.push_back(pad);
  // Notes start every 0.23 s and last 0.3 s, so neighbours overlap and some work is shared
  // wherever the sound is divided. The last one starts at 2.53 s, after the pad's held length of
  // 2.5 s.
  for (int i = 0; i < 12; i++) {
    engine::SynthLayer note;
    note.wave = i % 2 == 0 ? engine::SynthWave::Noise : engine::SynthWave::Square;
    note.at = 0.23 * i;
    note.length = 0.3;
    note.pan = 0.1f * static_cast<float>(i - 6);
    // Each note has its own seed, so a noise layer rendered with another's seed would show up as
    // different samples.
    note.seed = static_cast<std::uint64_t>(i);
    sound.layers.push_back(note);
  }
  const AudioClipPtr one = engine::Synth::Render(sound, 1);
  ASSERT_NE(one, nullptr);
  for (int threads : {2, 5, 8}) {
    const AudioClipPtr many = engine::Synth::Render(sound, threads);
    ASSERT_NE(many, nullptr);
    // Float addition depends on its order, so exact equality requires overlapping layers to be
    // summed in the same order whatever the number of threads.
    EXPECT_EQ(many->Samples(), one->Samples()) << threads << " threads";
  }
}

TEST(SoundBank, ATuneLoopsForItsBeatsWithNotesRingingPastTheEndHeardAtTheStart) {
  World world;
  // At 120 beats a minute a beat is 0.5 s. The rest fills the first second and the G4+B4 chord the
  // next, up to the loop's end, so its 0.4 s release has to wrap round to the start.
  const auto clips = ParseSounds(R"({"name": "tune", "channels": 2, "peak": 0.8, "tune": {"tempo": 120, "beats": 4,
      "instruments": {"pad": {"gate": 1.0, "layers": [{"wave": "triangle", "pan": -0.5,
        "envelope": {"attack": 0.05, "decay": 0.1, "sustain": 0.7, "release": 0.4}}]}},
      "tracks": [{"instrument": "pad", "notes": "r/2 G4+B4/2"}]}})");
  ASSERT_EQ(clips.size(), 1u);
  const AudioClipPtr& tune = clips[0].clip;
  EXPECT_EQ(tune->Channels(), 2);
  EXPECT_EQ(tune->Frames(), 2 * 48000);  // 4 beats at 120 per minute
  const auto& s = tune->Samples();
  // Only the last notes' release sounds in the first 100 ms: it carries on over the seam...
  float start = 0.0f;
  // 4800 stereo frames are 100 ms, well inside the opening rest.
  for (std::size_t i = 0; i < 2 * 4800; i++) start = std::max(start, std::abs(s[i]));
  EXPECT_GT(start, 0.2f);
  // ... as smoothly as the rest.
  const float seam = std::max(std::abs(s[0] - s[s.size() - 2]), std::abs(s[1] - s[s.size() - 1]));
  // The seam is the step from the last frame to the first, taken on each channel. It may be no
  // larger than the largest step elsewhere, give or take 1%.
  EXPECT_LT(seam, LargestStep(s, 2) * 1.01f);
  // Panned left: the left side is the louder.
  double left = 0.0, right = 0.0;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    left += std::abs(s[i]);
    right += std::abs(s[i + 1]);
  }
  EXPECT_GT(left, 2.0 * right);
}

TEST(SoundBank, ASoundWithAFaultIsLeftOutWithAnErrorNamingItAndTheRestIsKept) {
  struct Case {
    std::string sound;
    std::string error;
  };
  // Each fault is paired with its full message. The nameless sound is identified by its index
  // instead, and the zero-gain one is well formed, so its error comes from the synth and not from
  // the bank.
  const Case cases[] = {
      {R"({"name": "w", "layers": [{"wave": "organ"}]})",
       "SoundBank test: sound \"w\": unknown wave \"organ\" (sine, triangle, square, saw, noise)"},
      {R"({"name": "n", "layers": [{"wave": "sine", "note": "H4"}]})",
       "SoundBank test: sound \"n\": \"H4\" is not a note (like \"C5\", \"F#3\", \"Bb4\")"},
      {R"({"name": "g", "layers": [{"wave": "sine", "gain": "loud"}]})",
       "SoundBank test: sound \"g\": \"gain\" is not a number"},
      {R"({"name": "e", "layers": []})", "SoundBank test: sound \"e\": \"layers\" is not a list of layers"},
      {R"({"name": "both"})", "SoundBank test: sound \"both\": needs either \"layers\" or \"tune\""},
      {R"({"layers": []})", "SoundBank test: sound 0 has no \"name\""},
      {R"({"name": "t", "tune": {"instruments": {"p": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "q", "notes": "C4/1"}]}})",
       "SoundBank test: sound \"t\": track 0: no instrument \"q\""},
      {R"({"name": "t", "tune": {"instruments": {"p": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "p", "notes": "C4-1"}]}})",
       "SoundBank test: sound \"t\": track 0: \"C4-1\" is not pitch/beats (like \"C5/1\", \"C4+E4/0.5\", \"r/1\", "
       "\"x/0.5\")"},
      {R"({"name": "s", "layers": [{"wave": "sine", "gain": 0}]})", "Synth: sound \"s\" makes no sound"},
  };
  for (const Case& c : cases) {
    // A new world for each case starts with an empty log, so the count of one belongs to this
    // fault alone.
    World world;
    // The good sound comes after the faulty one, so it survives only if parsing carries on past
    // the fault.
    const auto clips = ParseSounds(c.sound + R"(, {"name": "ok", "layers": [{"wave": "sine"}]})");
    ASSERT_EQ(clips.size(), 1u) << c.error;
    EXPECT_EQ(clips[0].name, "ok");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error, c.error), 1u) << c.error;
  }
}

TEST(SoundBank, DoubtfulValuesAreClampedOrIgnoredWithAWarningAndBadFilesGiveNothing) {
  World world;
  const auto clips = ParseSounds(R"({"name": "odd", "peak": 3, "layers": [{"wave": "sine", "freqq": 5, "pan": 9}]})");
  // The sound is kept in spite of three doubtful values: the peak of 3 becomes 1, the pan of 9 is
  // clamped and the misspelt key is ignored.
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_FLOAT_EQ(clips[0].clip->Peak(), 1.0f);
  EXPECT_TRUE(world.Logged("SoundBank test: sound \"odd\": \"peak\" 3 is outside [0.01, 1]; clamped"));
  EXPECT_TRUE(world.Logged("SoundBank test: sound \"odd\": unknown key \"freqq\" in a layer (ignored)"));
  EXPECT_TRUE(world.Logged("SoundBank test: sound \"odd\": \"pan\" 9 is outside [-1, 1]; clamped"));

  EXPECT_TRUE(SoundBank::Parse("{\"sounds\": [", "cut").empty());
  EXPECT_TRUE(world.Logged("SoundBank cut: not valid JSON"));
  EXPECT_TRUE(SoundBank::Parse("[]", "list").empty());
  EXPECT_TRUE(world.Logged("SoundBank list: no \"sounds\" list"));
  EXPECT_TRUE(SoundBank::Load("audio/nothing").empty());
  EXPECT_TRUE(world.Logged("SoundBank: no sound set \"audio/nothing\""));
  EXPECT_EQ(SoundBank::Find("audio/nothing", "x"), nullptr);
}

TEST(SoundBank, ASetMadeInTheBackgroundIsTheOneLoadAnswersAndIsMadeOnce) {
  engine::testing::TempFolder resources;
  std::filesystem::create_directories(resources.Path() / "audio");
  const std::string set = R"({"sounds": [
    {"name": "long", "layers": [{"wave": "saw", "note": "C3", "length": 1.5, "filter": {"cutoff": 900}}]},
    {"name": "short", "layers": [{"wave": "noise", "length": 0.05}]}]})";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the world looks for it.
  std::ofstream(resources.Path() / "audio" / "background.json") << set;
  World::Options options;
  options.resourcesPath = resources.Path();
  World world(options);
  // Naming a set that does not exist is allowed here and logs nothing yet.
  SoundBank::LoadInBackground({"audio/background", "audio/absent"});
  const auto made = SoundBank::Load("audio/background");
  const auto expected = SoundBank::Parse(set, "expected", 1);
  ASSERT_EQ(made.size(), 2u);
  // Compared by value, since these clips were made separately from the same text.
  for (std::size_t i = 0; i < made.size(); i++) EXPECT_EQ(made[i].clip->Samples(), expected[i].clip->Samples()) << i;
  // Compared by pointer: a second load must hand out the very same clip, not an equal copy.
  EXPECT_EQ(SoundBank::Load("audio/background")[0].clip, made[0].clip);
  // The missing set is reported by the load that wants it.
  EXPECT_FALSE(world.Logged("SoundBank: no sound set \"audio/absent\""));
  EXPECT_TRUE(SoundBank::Load("audio/absent").empty());
  EXPECT_TRUE(world.Logged("SoundBank: no sound set \"audio/absent\""));
}

TEST(SoundBank, ASetAskedForWithoutWaitingIsMadeInTheBackgroundAndSharedWithLoad) {
  engine::testing::TempFolder resources;
  std::filesystem::create_directories(resources.Path() / "audio");
  const std::string set =
      R"({"sounds": [{"name": "tone", "layers": [{"wave": "sine", "note": "A4", "length": 0.8}]}]})";
  // Two files hold the same text so that each order of calls, LoadAsync first or Load first, meets
  // a set that has not been made yet.
  std::ofstream(resources.Path() / "audio" / "later.json") << set;
  std::ofstream(resources.Path() / "audio" / "deferred.json") << set;
  World::Options options;
  options.resourcesPath = resources.Path();
  World world(options);
  const auto later = SoundBank::LoadAsync("audio/later");
  ASSERT_TRUE(later.valid());
  const auto made = SoundBank::Load("audio/later");
  // The result is read more than once, which a shared future allows and a plain std::future does
  // not.
  ASSERT_EQ(later.get().size(), 1u);
  EXPECT_EQ(later.get()[0].clip, made[0].clip) << "made once";
  // And the other way round: a set Load made is the one asked for later.
  const auto loaded = SoundBank::Load("audio/deferred");
  const auto asked = SoundBank::LoadAsync("audio/deferred");
  // A wait of zero seconds reports ready only if the result is there already, so nothing may be
  // started or put off for a set that Load has made.
  ASSERT_EQ(asked.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(asked.get()[0].clip, loaded[0].clip);

  const auto none = SoundBank::LoadAsync("audio/absent");
  // A missing set is answered at once with an empty list, so a caller polling for readiness does
  // not wait on it.
  ASSERT_EQ(none.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_TRUE(none.get().empty());
  EXPECT_TRUE(world.Logged("SoundBank: no sound set \"audio/absent\""));
}

TEST(SoundBank, TheShippedSetsHoldEverySoundTheGamePlaysCleanAndBalanced) {
  World world;
  const auto effects = SoundBank::Load("audio/effects");
  const auto music = SoundBank::Load("audio/music");
  // Warnings count too, so a misspelt key or a clamped value in a shipped set fails here.
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error) + world.Logs().CountLevel(engine::LogLevel::Warning), 0u);
  // The order matters: effects are compared with these names index by index, and "coin" is fetched
  // as number 14 below.
  const std::vector<std::string> names = {"swingBat", "b0",      "b1",   "b2",     "b3",         "b4",
                                          "b5",       "b6",      "b7",   "b8",     "killBoss",   "boss",
                                          "woohoo",   "clicked", "coin", "random", "gotNewItem", "thud"};
  ASSERT_EQ(effects.size(), names.size());
  // Lies below the -24 floor checked in the loop, so the first bat sound passes its comparison.
  double lastHit = -100.0;
  double lastHitLength = 0.0;
  for (std::size_t i = 0; i < names.size(); i++) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(effects[i].name, names[i]);
    const AudioClipPtr& clip = effects[i].clip;
    EXPECT_LT(clip->Peak(), 1.0f);
    EXPECT_FLOAT_EQ(clip->Samples().front(), 0.0f);
    EXPECT_FLOAT_EQ(clip->Samples().back(), 0.0f);
    EXPECT_LT(clip->Length(), 2.0);
    const double level = 20.0 * std::log10(engine::Synth::LoudestRms(clip->Samples(), 1));
    EXPECT_GT(level, -24.0);
    EXPECT_LT(level, -9.0);
    // Matches b0 to b8. The length test keeps "boss" out.
    if (names[i].size() == 2 && names[i][0] == 'b') {
      // A better bat sounds stronger and rings longer.
      EXPECT_GT(level, lastHit);
      EXPECT_GT(clip->Length(), lastHitLength);
      lastHit = level;
      lastHitLength = clip->Length();
    }
  }
  ASSERT_EQ(music.size(), 1u);
  const AudioClipPtr& bgm = music[0].clip;
  EXPECT_EQ(music[0].name, "bgm");
  EXPECT_EQ(bgm->Channels(), 2);
  EXPECT_EQ(bgm->Frames() % 24000, 0);  // whole beats at 120 per minute
  EXPECT_LT(bgm->Peak(), 1.0f);
  // Looping, the last frame is followed by the first: that step must be no larger than the
  // steps the tune takes anyway in the 5 ms either side, or the seam clicks.
  const auto& s = bgm->Samples();
  const auto frames = static_cast<std::int64_t>(s.size() / 2);
  // Wraps a frame number round the loop. The remainder of a negative number is negative in C++, so
  // the length is added before the second remainder: frame -1 becomes the last frame.
  auto at = [&](std::int64_t frame, int channel) {
    return s[static_cast<std::size_t>(((frame % frames + frames) % frames) * 2 + channel)];
  };
  for (int channel = 0; channel < 2; channel++) {
    float around = 0.0f;
    for (std::int64_t i = -240; i <= 240; i++) {
      // Step 0 runs from the last frame to the first and is the one being judged, so it is left
      // out of the maximum. The 240 frames on either side are 5 ms.
      if (i != 0) around = std::max(around, std::abs(at(i, channel) - at(i - 1, channel)));
    }
    EXPECT_LE(std::abs(at(0, channel) - at(-1, channel)), around) << "channel " << channel;
  }
  double offset = 0.0;
  for (float v : s) offset += v;
  EXPECT_LT(std::abs(offset / static_cast<double>(s.size())), 1e-3);  // no DC to thump at the seam
  // Loaded again: the same clips, not made anew.
  EXPECT_EQ(SoundBank::Load("audio/music")[0].clip, bgm);
  EXPECT_EQ(SoundBank::Find("audio/effects", "coin"), effects[14].clip);
}

}  // namespace
