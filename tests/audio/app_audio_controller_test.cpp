/*
 * Tests playing sounds by name. Static calls look a name up in the scene's sound table, one map
 * for effects and one for music, and pass the clip on to AudioController, whose sources feed the
 * mixer. The mixer's output is captured, so the tests check start events, exact frames and sample
 * values as well as logs. Further tests cover tables filled later from futures, a missing table,
 * and the levels of the shipped sounds.
 */
#include "audio/app_audio_controller.h"

#include "audio/audio_controller.h"
#include "audio/audio_templates.h"
#include "engine/audio/audio_clock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/resources.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::testing::World;
using Kind = engine::AudioVoiceEvent::Kind;

// Each sample has the same value, so a captured sample is simply that value times the source's
// volume. At 48000 samples a second, 0.05 s makes 2400 frames.
AudioClipPtr Constant(const char* name, float value, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return AudioClip::Create(name, 1, std::vector<float>(frames, value));
}

// A world with the controller's template and a sound table of small test clips.
class SoundTableTest : public ::testing::Test {
 protected:
  // The template has to be registered before the first play, since the audio controller is created
  // from it on demand. Capturing starts here so that frame 0 is included.
  SoundTableTest() {
    audio::RegisterAudioTemplates();
    AudioMixer::Get().StartCapture();
  }
  // Built in one go, as a scene would, so the tables are read when the component is created.
  void Build(std::vector<AudioClass> effects, std::vector<AudioClass> music) {
    engine::BuildScope build;
    table = engine::CreateObject("sounds")->AddComponent<AppAudioController>();
    table->audioClass = std::move(effects);
    table->bgmAudioClass = std::move(music);
  }

  World world;
  AppAudioController* table = nullptr;
};

TEST_F(SoundTableTest, PlaysTheFirstEntryOfANameOnceAndWarnsOfTheDuplicate) {
  // "clicked" stands twice among the effects, which gives one warning and leaves two names out of
  // three entries. Its third use is in the music and counts as no duplicate.
  Build({{"clicked", Constant("click-1", 0.2f, 0.05)},
         {"coin", Constant("coin", 0.2f, 0.05)},
         {"clicked", Constant("click-2", 0.2f, 0.05)}},
        {{"bgm", Constant("song", 0.2f, 4.0)}, {"clicked", Constant("not-an-effect", 0.2f, 1.0)}});
  EXPECT_EQ(AppAudioController::Instance(), table);
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "Duplicated audio name: clicked"), 1u);
  EXPECT_EQ(table->AudioMaps().size(), 2u);
  EXPECT_EQ(table->BgmAudioMaps().size(), 2u);  // one table's names do not clash with the other's

  AppAudioController::playSFX("clicked");
  world.Step(6);
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  const auto starts = capture.Events(Kind::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "click-1");
  EXPECT_TRUE(starts[0].oneShot);
  // Effects go out as one-shots on the controller's shared effects source, which is at volume 1,
  // so the clip's 0.2 is captured unchanged.
  EXPECT_EQ(starts[0].source, AudioController::GetInstance()->audioSource_SFX->MixerId());
  EXPECT_FLOAT_EQ(capture.At(starts[0].frame), 0.2f);
}

TEST_F(SoundTableTest, ANameMissingFromItsTableIsAnErrorNamingItAndPlaysNothing) {
  Build({{"coin", Constant("coin", 0.2f, 0.05)}}, {{"bgm", Constant("song", 0.2f, 4.0)}});
  // Each of these two names exists, but in the other table, so a lookup that fell back on the
  // wrong map would show up here.
  AppAudioController::playSFX("bgm");
  AppAudioController::playBGM("coin");
  // "bgm" is there, but the missing intro stops the whole request; the loop is not started alone.
  AppAudioController::playBGM("intro", "bgm");
  engine::AudioSource* loop = engine::CreateObject("loop")->AddComponent<engine::AudioSource>();
  AppAudioController::FadeInLoopSFX(loop, "hum");
  world.Step(3);
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error,
                               "AppAudioController: no sound effect named \"bgm\"; nothing is played"),
            1u);
  EXPECT_EQ(
      world.Logs().Count(engine::LogLevel::Error, "AppAudioController: no music named \"coin\"; nothing is played"),
      1u);
  EXPECT_EQ(
      world.Logs().Count(engine::LogLevel::Error, "AppAudioController: no music named \"intro\"; nothing is played"),
      1u);
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error,
                               "AppAudioController: no sound effect named \"hum\"; nothing is played"),
            1u);
  // Without a single voice event, the mixer was not even asked to start anything.
  EXPECT_TRUE(AudioMixer::Get().Capture().events.empty());
  EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(SoundTableTest, MusicAndLoopingEffectsGoThroughTheController) {
  Build({{"hum", Constant("hum", 0.2f, 0.5)}},
        {{"intro", Constant("intro", 0.2f, 0.25)}, {"bgm", Constant("song", 0.2f, 1.0)}});
  world.Step();
  // The clock is read before the call, so the loop's start can be given relative to it: the
  // intro's 0.25 s is 12000 frames at 48000 a second.
  const std::int64_t now = engine::AudioClock::Frames();
  AppAudioController::playBGM("intro", "bgm");
  world.RunFor(0.5);
  engine::AudioCapture capture = AudioMixer::Get().Capture();
  ASSERT_EQ(capture.Events(Kind::Start, "song").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::Start, "song")[0].frame, now + 12000);
  AppAudioController::stopBGM();
  EXPECT_FALSE(AudioController::GetInstance()->audioSource_music->IsPlaying());
  AppAudioController::playBGM("bgm");
  EXPECT_TRUE(AudioController::GetInstance()->audioSource_music->IsPlaying());

  engine::AudioSource* loop = engine::CreateObject("loop")->AddComponent<engine::AudioSource>();
  AppAudioController::FadeInLoopSFX(loop, "hum");
  // A fade takes twenty frames, so this is just enough for the volume to reach exactly 1, and
  // below exactly 0.
  world.Step(20);
  EXPECT_EQ(loop->Volume(), 1.0f);
  AppAudioController::FadeOutLoopSFX(loop);
  world.Step(20);
  EXPECT_EQ(loop->Volume(), 0.0f);
}

TEST_F(SoundTableTest, WhileARewardedVideoPlaysSoundTheGameIsSilentAndAfterwardsBackAtFixedVolumes) {
  Build({{"coin", Constant("coin", 0.2f, 0.05)}}, {{"bgm", Constant("song", 0.4f, 10.0)}});
  AppAudioController::playBGM("bgm");
  world.Step(2);
  // Called directly, as the event handlers would; the muting works through the volumes, and music
  // and effects keep playing unheard.
  table->onAdsAudioStart();
  AudioController& c = *AudioController::GetInstance();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 0.0f);
  AppAudioController::playSFX("coin");
  world.Step(3);
  // Looks at the last two of the three steps, at 800 frames each. The first is left out because
  // the music may still be gliding down in it.
  const std::int64_t silentFrom = engine::AudioClock::Frames() - 2 * 800;
  EXPECT_FLOAT_EQ(AudioMixer::Get().Capture().Peak(silentFrom, engine::AudioClock::Frames()), 0.0f);
  table->onAdsAudioFinish();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 1.0f);
  EXPECT_TRUE(AudioController::IsMusicOn);
  world.Step(2);
  // The song's 0.4 at the restored volume 0.5. The coin, three steps long, is over by now and adds
  // nothing.
  EXPECT_FLOAT_EQ(AudioMixer::Get().Capture().At(engine::AudioClock::Frames() - 1), 0.2f);

  // With the music switched off by the player, a mute and its return must leave both the switch
  // and the source's mute as they were.
  AudioController::MuteMusic(true);
  AppAudioController::MuteAudioSetting();
  AppAudioController::ReturnAudioSetting();
  EXPECT_FALSE(AudioController::IsMusicOn);  // the switch is not the video's to change
  EXPECT_TRUE(c.audioSource_music->Mute());
}

TEST_F(SoundTableTest, WhatIsAskedForBeforeItsSoundsAreMadePlaysWhenTheyAreUnlessItsMomentHasPassed) {
  // The promises stand in for sounds still being made; setting a value is what lets the table fill
  // that map on a following frame.
  std::promise<std::vector<engine::NamedClip>> music;
  std::promise<std::vector<engine::NamedClip>> effects;
  Build({{"clicked", Constant("click", 0.2f, 0.05)}}, {});
  table->fillWhenMade(music.get_future().share(), effects.get_future().share());
  EXPECT_TRUE(table->IsWaitingForSounds());
  // Both names are unknown yet, so the request is kept instead of reported. Stopping drops it, and
  // the next call leaves a single request waiting, which is why "song" starts once.
  AppAudioController::playBGM("intro", "bgm");
  AppAudioController::stopBGM();  // the waiting music goes with it
  AppAudioController::playBGM("bgm");
  AppAudioController::playSFX("clicked");  // the scene's own entries play at once
  AppAudioController::playSFX("early");
  world.Step(9);
  AppAudioController::playSFX("coin");
  world.Step(9);  // "early" is 0.3 s old, "coin" 0.15 s
  // Eighteen steps have passed since "early" was asked for and nine since "coin". Both are now
  // available, but only the younger request is still worth playing.
  effects.set_value({{"early", Constant("early", 0.2f, 0.05)}, {"coin", Constant("coin", 0.2f, 0.05)}});
  world.Step(1);
  // The two futures are taken in separately: effects can be looked up and played while the music
  // is still outstanding.
  EXPECT_TRUE(table->IsWaitingForSounds());
  EXPECT_TRUE(table->AudioMaps().contains("early"));
  AppAudioController::playSFX("coin");
  world.Step(30);
  music.set_value({{"bgm", Constant("song", 0.2f, 4.0)}});
  world.Step(2);
  EXPECT_FALSE(table->IsWaitingForSounds());

  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  EXPECT_EQ(capture.Events(Kind::Start, "click").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::Start, "early").size(), 0u) << "its moment had passed";
  EXPECT_EQ(capture.Events(Kind::Start, "coin").size(), 2u) << "a little late, then at once";
  ASSERT_EQ(capture.Events(Kind::Start, "song").size(), 1u);
  // 9 + 9 + 1 + 30 = 49 steps ran before the music was set, so its start cannot lie earlier.
  // Unlike an effect, waiting music does not expire.
  EXPECT_GE(capture.Events(Kind::Start, "song")[0].frame, 49 * 800) << "once made";
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u) << "waiting names are no data errors";
  // With nothing left to wait for, an unknown name is a mistake in the data again and is reported.
  AppAudioController::playSFX("nothing");
  EXPECT_EQ(world.Logs().CountContaining("no sound effect named \"nothing\""), 1u);
}

TEST(SoundTableWithoutOne, WarnsOnceAndPlaysNothing) {
  World world;
  AppAudioController::playSFX("swingBat");
  AppAudioController::playSFX("coin");
  AppAudioController::playBGM("bgm");
  // Three calls, of both kinds, share one warning, so a scene without a table does not flood the
  // log.
  EXPECT_EQ(world.Logs().CountContaining("AppAudioController: no sound table"), 1u);
  EXPECT_EQ(AppAudioController::Instance(), nullptr);
}

TEST(SoundTableTemplate, HoldsEveryNameTheGamePlays) {
  World world;
  audio::RegisterAudioTemplates();
  ASSERT_NE(engine::Resources::Instantiate(AppAudioController::kTemplatePath), nullptr);
  AppAudioController* table = AppAudioController::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->BgmAudioMaps().contains("bgm"));
  // A name dropped from the shipped effects would otherwise only show as an error when the game
  // first plays it.
  for (const char* name : {"swingBat", "b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "killBoss", "boss",
                           "woohoo", "clicked", "coin", "random", "gotNewItem"}) {
    EXPECT_TRUE(table->AudioMaps().contains(name)) << name;
  }
  // Plays music and a hit together through the real template, so that the peak below is that of
  // the mix.
  AudioMixer::Get().StartCapture();
  AppAudioController::playBGM("bgm");
  AppAudioController::playSFX("b8");
  world.Step(30);
  const engine::AudioCapture capture = AudioMixer::Get().Capture();
  EXPECT_EQ(capture.Events(Kind::Start, "bgm").size(), 1u);
  EXPECT_EQ(capture.Events(Kind::Start, "b8").size(), 1u);
  EXPECT_GT(capture.Peak(), 0.1f);
  // The loudest hit over the music keeps clear of full scale: the limiter hardly has to bend it.
  EXPECT_LT(capture.Peak(), 0.9f);
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
}

// Levels in dBFS of the clip's whole RMS and of its loudest 50 ms.
double AverageLevel(const std::vector<float>& s) {
  // Ten times the logarithm of the mean square equals twenty times that of the RMS: a constant 0.5
  // gives 10 * log10(0.25), about -6 dBFS. The clip must hold samples, since the sum is divided by
  // their number.
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return 10.0 * std::log10(sum / static_cast<double>(s.size()));
}

TEST(ShippedSounds, EveryEffectStandsOutOverTheMusicAtItsVolumeWithoutDrowningIt) {
  World world;
  const auto music = engine::SoundBank::Load(audio::kMusicSoundSet);
  ASSERT_EQ(music.size(), 1u);
  // The music's volume as a decibel offset, so that it can be added to levels measured on the raw
  // samples; a volume of 0.5 would be about -6 dB.
  const double toVolume = 20.0 * std::log10(AudioController::kMusicVolume);
  const double musicAverage = AverageLevel(music[0].clip->Samples()) + toVolume;
  const double musicLoudest = 20.0 * std::log10(engine::Synth::LoudestRms(music[0].clip->Samples(), 2)) + toVolume;
  const auto effects = engine::SoundBank::Load(audio::kEffectsSoundSet);
  // With no effects the loop below would pass without checking anything.
  ASSERT_FALSE(effects.empty());
  for (const engine::NamedClip& effect : effects) {
    const double level = 20.0 * std::log10(engine::Synth::LoudestRms(effect.clip->Samples(), effect.clip->Channels()));
    // No offset is added for effects, as they play at volume 1. The loudest part must lie more
    // than 3 dB above the music's average and less than 8 dB above its loudest stretch.
    EXPECT_GT(level, musicAverage + 3.0) << effect.name;
    EXPECT_LT(level, musicLoudest + 8.0) << effect.name;
    // Even should both peaks meet, the mix only just reaches full scale: the limiter hardly bends it.
    EXPECT_LT(effect.clip->Peak() + music[0].clip->Peak() * AudioController::kMusicVolume, 1.05f) << effect.name;
  }
}

}  // namespace
