/*
 * Raises the mediation's audio events by hand in the loaded game scene and reads the volumes of
 * the two audio sources after them, so no ad has to play.
 */
#include "ads/ad_mediation_controller.h"
#include "audio/audio_controller.h"
#include "game_scene_rig.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScene;

// Valid once the scene has loaded, as the instance is dereferenced directly.
float MusicVolume() { return AudioController::GetInstance()->audioSource_music->Volume(); }
float EffectsVolume() { return AudioController::GetInstance()->audioSource_SFX->Volume(); }

// In the game, only a rewarded video's sound mutes the game, until that sound ends.
TEST(AdAudio, TheGameIsSilentWhileARewardedVideoPlaysItsSound) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  ASSERT_NE(AudioController::GetInstance(), nullptr);
  ASSERT_FLOAT_EQ(MusicVolume(), 0.5f);

  AdMediationController::OnInterstitialAudioStarted.Raise();
  AdMediationController::OnVideoAudioStarted.Raise();
  EXPECT_FLOAT_EQ(MusicVolume(), 0.5f) << "interstitials and videos leave the game's sound on";
  AdMediationController::OnIncentivizedAdAudioStarted.Raise();
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
  AdMediationController::OnIncentivizedAdAudioFinished.Raise();
  // Each source returns to its own level, music to 0.5 and effects to 1, while the interstitial
  // and video sounds have not yet finished.
  EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(EffectsVolume(), 1.0f);
  AdMediationController::OnInterstitialAudioFinished.Raise();
  AdMediationController::OnVideoAudioFinished.Raise();
}

}  // namespace
