/*
 * Checks that a sound table mutes the game between two events handed to it and ignores others. The
 * table is built with one second of music and given the events, then each event is raised and the
 * controller's volumes are read straight away, with no frame between.
 */
#include "audio/app_audio_controller.h"
#include "audio/audio_controller.h"
#include "audio/audio_templates.h"
#include "engine/audio/audio_mixer.h"
#include "engine/event.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioClip;

// The sound table hears the rewarded-video audio events it is given; the game scene gives it the
// mediation's (tests/scenes/ad_audio_test.cpp).
TEST(AdTimeMuting, TheGivenAudioEventsMuteTheGameUntilTheVideosSoundEnds) {
  engine::testing::World world;
  audio::RegisterAudioTemplates();
  engine::AudioMixer::Get().StartCapture();
  engine::Event<> started;
  engine::Event<> finished;
  engine::Event<> other;
  {
    engine::BuildScope build;
    auto* table = engine::CreateObject("sounds")->AddComponent<AppAudioController>();
    table->bgmAudioClass = {{"bgm", AudioClip::Create("song", 1, std::vector<float>(48000, 0.3f))}};
    table->listenToAdAudio(started, finished);
  }
  world.Step(1);
  AppAudioController::playBGM("bgm");
  world.Step(1);
  AudioController& c = *AudioController::GetInstance();

  // An event the table was not given must leave the music at its normal 0.5.
  other.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
  started.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 0.0f);
  finished.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 1.0f);

  // Taken out, the table no longer follows the ads.
  AppAudioController::Instance()->Destory();
  // The audio controller outlives the table, so its source can still be read; a handler left
  // behind would drop the volume to 0.
  started.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
}

}  // namespace
