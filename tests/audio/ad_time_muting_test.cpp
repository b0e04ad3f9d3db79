#include <gtest/gtest.h>

#include <vector>

#include "ads/ad_mediation_controller.h"
#include "audio/app_audio_controller.h"
#include "audio/audio_controller.h"
#include "audio/audio_templates.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"

namespace {

using engine::AudioClip;

// The sound table hears the mediation's rewarded-video audio events from its start on.
TEST(AdTimeMuting, OnlyARewardedVideosSoundMutesTheGameUntilItEnds) {
  engine::testing::World world;
  audio::RegisterAudioTemplates();
  engine::AudioMixer::Get().StartCapture();
  {
    engine::BuildScope build;
    auto* table = engine::CreateObject("sounds")->AddComponent<AppAudioController>();
    table->bgmAudioClass = {{"bgm", AudioClip::Create("song", 1, std::vector<float>(48000, 0.3f))}};
  }
  world.Step(1);
  AppAudioController::playBGM("bgm");
  world.Step(1);
  AudioController& c = *AudioController::GetInstance();

  AdMediationController::OnInterstitialAudioStarted.Raise();
  AdMediationController::OnVideoAudioStarted.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
  AdMediationController::OnIncentivizedAdAudioStarted.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 0.0f);
  AdMediationController::OnIncentivizedAdAudioFinished.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(c.audioSource_SFX->Volume(), 1.0f);

  // Taken out, the table no longer follows the ads.
  AppAudioController::Instance()->Destory();
  AdMediationController::OnIncentivizedAdAudioStarted.Raise();
  EXPECT_FLOAT_EQ(c.audioSource_music->Volume(), 0.5f);
}

}  // namespace
