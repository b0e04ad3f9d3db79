/*
 * Tests the audio controller, which owns a looping music source, an intro source and an effects
 * source and is driven by static calls. It is created from a registered template when first asked
 * for and reads its stored music and sound switches then. The tests change switches, volumes,
 * fades and clips, step the world by fixed frames, and compare the captured mix at exact sample
 * positions. The switches and toggle events are static, so tests must set or clean up what they
 * use.
 */
#include "audio/audio_controller.h"

#include "audio/audio_templates.h"
#include "engine/audio/audio_clock.h"
#include "engine/audio/audio_mixer.h"
#include "engine/prefs.h"
#include "engine/resources.h"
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

// At 48000 samples a second that is 60 steps a second. The sample positions below are counted in
// multiples of it from the world's start.
constexpr std::int64_t kFrame = 800;  // audio frames per fixed step

// A constant signal makes each captured sample the value times the volume, so silence, fades and
// clip ends can be read off single samples.
AudioClipPtr Constant(const char* name, float value, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return AudioClip::Create(name, 1, std::vector<float>(frames, value));
}

// A world with the audio templates registered, capturing everything mixed.
class AudioControllerTest : public ::testing::Test {
 protected:
  AudioControllerTest() {
    audio::RegisterAudioTemplates();
    AudioMixer::Get().StartCapture();
  }
  // The first call creates the controller, so whatever it reads at creation must be in place
  // beforehand. It relies on the template registered in the constructor, without which there would
  // be no instance to dereference.
  AudioController& Controller() { return *AudioController::GetInstance(); }
  AudioSource& Music() { return *Controller().audioSource_music; }
  AudioSource& Head() { return *Controller().audioSource_music_head; }
  AudioSource& Sfx() { return *Controller().audioSource_SFX; }
  engine::AudioCapture Captured() { return AudioMixer::Get().Capture(); }

  World world;
};

TEST_F(AudioControllerTest, AFirstStartHasMusicAndSoundOn) {
  // Static switches keep their values from one test to the next. Setting them to false shows that
  // creating the controller turns them on when nothing is stored.
  AudioController::IsMusicOn = false;
  AudioController::IsSoundOn = false;
  AudioController& c = Controller();
  EXPECT_TRUE(AudioController::IsMusicOn);
  EXPECT_TRUE(AudioController::IsSoundOn);
  EXPECT_FALSE(c.audioSource_music->Mute());
  EXPECT_EQ(c.Name(), "AudioController");
  EXPECT_FLOAT_EQ(Music().Volume(), 0.5f);
  EXPECT_TRUE(Music().Loop());
  EXPECT_EQ(AudioController::GetInstance(), &c);
}

TEST_F(AudioControllerTest, StoredSwitchesAreReadWhenTheControllerIsCreated) {
  // Written before the first Controller() call, because the stored values are read at creation.
  engine::Prefs::SetInt("isMusicOn", 0);
  engine::Prefs::SetInt("isSoundOn", 0);
  AudioController& c = Controller();
  EXPECT_FALSE(AudioController::IsMusicOn);
  EXPECT_FALSE(AudioController::IsSoundOn);
  EXPECT_TRUE(c.audioSource_music->Mute());
}

TEST_F(AudioControllerTest, ToggleMusicTwiceRestoresTheStoredKeyAndRaisesTwice) {
  int raised = 0;
  // The event is static and the handler refers to a local counter, so the token must be removed
  // before the test ends.
  const engine::EventToken token = AudioController::OnToggleMusic.Add([&raised] { raised++; });
  Music().SetClip(Constant("song", 0.2f, 10.0));
  AudioController::PlayMusic(Music().Clip());
  world.Step(2);
  AudioController::ToggleMusic();
  EXPECT_FALSE(AudioController::IsMusicOn);
  EXPECT_EQ(engine::Prefs::GetInt("isMusicOn", -1), 0);
  EXPECT_TRUE(Music().Mute());
  world.Step(2);
  // The music was muted after two steps, so the glide falls in the third, from sample 1600. The
  // fourth, from 2400, must be silent.
  EXPECT_FLOAT_EQ(Captured().Peak(3 * kFrame, 4 * kFrame), 0.0f);  // silent once the 5 ms glide is over
  AudioController::ToggleMusic();
  EXPECT_TRUE(AudioController::IsMusicOn);
  EXPECT_EQ(engine::Prefs::GetInt("isMusicOn", -1), 1);
  EXPECT_FALSE(Music().Mute());
  EXPECT_EQ(raised, 2);
  AudioController::OnToggleMusic.Remove(token);
}

TEST_F(AudioControllerTest, SoundOffLetsTheSoundingEffectFinishAndSilencesTheNext) {
  int raised = 0;
  const engine::EventToken token = AudioController::OnToggleSFX.Add([&raised] { raised++; });
  AudioController::PlayOneShot(Constant("first", 0.3f, 0.1));  // 4800 frames: six steps
  world.Step();
  AudioController::ToggleSFX();
  EXPECT_FALSE(AudioController::IsSoundOn);
  EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", -1), 0);
  EXPECT_FALSE(Sfx().Mute());  // follows at the next effect
  world.Step(7);
  engine::AudioCapture capture = Captured();
  // The effect began at sample 0 and has 4800 samples, so 4799 is its last. Muting the source at
  // the toggle would have cut it off after the first step.
  EXPECT_FLOAT_EQ(capture.At(4799), 0.3f);  // not cut
  EXPECT_FLOAT_EQ(capture.At(4800), 0.0f);

  AudioController::PlayOneShot(Constant("second", 0.3f, 0.1));
  EXPECT_TRUE(Sfx().Mute());
  world.Step(7);
  // Eight steps ran before the second effect, so its whole length lies within these seven.
  EXPECT_FLOAT_EQ(Captured().Peak(8 * kFrame, 15 * kFrame), 0.0f);

  AudioController::ToggleSFX();
  EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", -1), 1);
  AudioController::PlayOneShot(Constant("third", 0.3f, 0.1));
  world.Step(2);
  // The third effect starts at step 15. It is sampled one step later, when any glide from the
  // unmuting is over.
  EXPECT_FLOAT_EQ(Captured().At(16 * kFrame), 0.3f);
  EXPECT_EQ(raised, 2);
  AudioController::OnToggleSFX.Remove(token);

  // These two write the preference alone; the running switch and the source stay as they are.
  AudioController::TurnSoundOff();
  EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", -1), 0);
  EXPECT_TRUE(AudioController::IsSoundOn);  // only the stored value
  AudioController::TurnSoundOn();
  EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", -1), 1);
}

TEST_F(AudioControllerTest, TemporaryMutesSilenceByVolumeAndGiveBackTheirFixedVolumes) {
  Controller();
  AudioController::MuteMusic(true);
  // Volumes unlike the normal ones, to show that ending a temporary mute sets 0.5 and 1 and does
  // not bring back what was there before.
  Music().SetVolume(0.8f);
  Sfx().SetVolume(0.3f);
  AudioController::TempMuteBGM(true);
  AudioController::TempMuteSFX(true);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.0f);
  EXPECT_FLOAT_EQ(Sfx().Volume(), 0.0f);
  AudioController::TempMuteBGM(false);
  AudioController::TempMuteSFX(false);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.5f);
  EXPECT_FLOAT_EQ(Sfx().Volume(), 1.0f);
  EXPECT_FALSE(AudioController::IsMusicOn);  // the switch is left alone
  EXPECT_TRUE(Music().Mute());
  EXPECT_EQ(engine::Prefs::GetInt("isMusicOn", -1), 0);
}

TEST_F(AudioControllerTest, AFadeTakesTwentyFramesAndAFadeOutTurnsBackFromWhereItIs) {
  Controller();
  AudioSource* loop = engine::CreateObject("engine hum")->AddComponent<AudioSource>();
  const AudioClipPtr hum = Constant("hum", 0.2f, 1.0);
  AudioController::FadeInLoopSFX(loop, hum);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_TRUE(loop->Loop());
  EXPECT_FLOAT_EQ(loop->Volume(), 0.0f);
  // Each frame adds a twentieth: 19 / 20 = 0.95, while the mix still has the previous frame's 18 /
  // 20 = 0.9.
  world.Step(19);
  EXPECT_NEAR(loop->Volume(), 0.95f, 1e-5f);
  // What sounds lags a frame behind: the volume a frame ends with is mixed by the next.
  EXPECT_NEAR(Captured().At(engine::AudioClock::Frames() - 1), 0.2f * 0.9f, 1e-5f);
  world.Step();
  EXPECT_EQ(loop->Volume(), 1.0f);
  // The volume is full after twenty frames, but the fade is only taken off the books in the frame
  // after.
  EXPECT_TRUE(AudioController::IsFadingIn(loop));
  world.Step();
  EXPECT_FALSE(AudioController::IsFadingIn(loop));
  EXPECT_FLOAT_EQ(Captured().At(engine::AudioClock::Frames() - 1), 0.2f);

  AudioController::FadeOutLoopSFX(loop);
  // Eight frames down from full volume: 1 - 8 / 20 = 0.6. Turning back from there takes eight
  // frames up again, not twenty.
  world.Step(8);
  EXPECT_NEAR(loop->Volume(), 0.6f, 1e-5f);
  const std::int64_t before = AudioMixer::Get().Capture().Events(Kind::Start, "hum").size();
  AudioController::FadeInLoopSFX(loop, hum);
  EXPECT_NEAR(loop->Volume(), 0.6f, 1e-5f);  // turned back, not restarted from silence
  EXPECT_FALSE(AudioController::IsFadingOut(loop));
  world.Step(8);
  EXPECT_EQ(loop->Volume(), 1.0f);
  // No further start event: the loop kept sounding through the change of direction and its clip
  // did not begin anew.
  EXPECT_EQ(static_cast<std::int64_t>(Captured().Events(Kind::Start, "hum").size()), before);

  AudioController::FadeOutLoopSFX(loop);
  // Five frames more than the fade needs, so its entry has been cleared as well.
  world.Step(25);
  EXPECT_EQ(loop->Volume(), 0.0f);
  EXPECT_TRUE(loop->IsPlaying());  // a faded-out loop plays on, silent
  EXPECT_FALSE(AudioController::IsFadingOut(loop));
}

TEST_F(AudioControllerTest, TheLoopStartsOnTheFrameAfterTheIntroEnds) {
  Controller();
  world.Step(3);
  const std::int64_t now = engine::AudioClock::Frames();
  const AudioClipPtr intro = Constant("intro", 0.1f, 3.5);
  const AudioClipPtr loop = Constant("loop", 0.2f, 2.0);
  AudioController::PlayMusic(intro, loop);
  // Both sources count as playing from the start: the intro sounds at once, and the loop is
  // already scheduled for the sample where the intro ends.
  EXPECT_TRUE(Head().IsPlaying());
  EXPECT_TRUE(Music().IsPlaying());
  world.RunFor(6.0);
  const engine::AudioCapture capture = Captured();
  const auto introStart = capture.Events(Kind::Start, "intro");
  const auto loopStart = capture.Events(Kind::Start, "loop");
  ASSERT_EQ(introStart.size(), 1u);
  ASSERT_EQ(loopStart.size(), 1u);
  EXPECT_EQ(introStart[0].frame, now);
  // 3.5 s * 48000 = 168000 samples. The samples on either side of the seam show neither a gap nor
  // an overlap: 0.1 * 0.5 = 0.05 before it, 0.2 * 0.5 = 0.1 after.
  EXPECT_EQ(loopStart[0].frame, now + 168000);       // 3.5 s later, to the frame
  EXPECT_FLOAT_EQ(capture.At(now + 167999), 0.05f);  // both at the music's volume 0.5
  EXPECT_FLOAT_EQ(capture.At(now + 168000), 0.1f);
  // The loop is 96000 samples long, so this is five samples into its second round; without looping
  // it would be silent.
  EXPECT_FLOAT_EQ(capture.At(now + 168000 + 96000 + 5), 0.1f);  // looping

  // The intro follows the music's switch and temporary mute.
  AudioController::MuteMusic(true);
  AudioController::TempMuteBGM(true);
  world.Step();
  EXPECT_TRUE(Head().Mute());
  EXPECT_FLOAT_EQ(Head().Volume(), 0.0f);

  // Music without an intro must stop an intro source that could still be playing from the call
  // before.
  AudioController::PlayMusic(loop);
  EXPECT_FALSE(Head().IsPlaying());
  AudioController::StopMusic();
  EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(AudioControllerTest, DuplicateNamesKeepTheFirstEntryWithAWarning) {
  const AudioClipPtr first = Constant("coin-a", 0.1f, 0.01);
  // Builds a controller by hand to get duplicates into its lists. The lambda holds a reference to
  // a local, so the template may only be used while this test runs.
  engine::Resources::RegisterTemplate("test/controller", [&first](engine::Transform* parent) {
    engine::SceneObject* root = engine::CreateObject("Audio", parent);
    auto* c = root->AddComponent<AudioController>();
    c->audioSource_music = root->AddComponent<AudioSource>();
    c->musics = {{"theme", first}, {"theme", nullptr}};
    c->SFXs = {{"click", nullptr}, {"coin", first}, {"pop", nullptr}, {"hit", nullptr}, {"coin", nullptr}};
    return root;
  });
  engine::Resources::Instantiate("test/controller");
  // The number in brackets is the duplicate's index in the list, counted from zero: the second
  // "coin" is entry 4, the second "theme" entry 1.
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "Duplicated sfx: coin(4)"), 1u);
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "Duplicated bgm: theme(1)"), 1u);
  // Five entries less one duplicate. Entries with a null clip are still kept under their names.
  EXPECT_EQ(AudioController::SfxTable().size(), 4u);
  EXPECT_EQ(AudioController::SfxTable().at("coin"), first);
  EXPECT_EQ(AudioController::MusicTable().at("theme"), first);
}

TEST_F(AudioControllerTest, ASecondControllerDestroysItselfAndTheFirstStaysAcrossScenes) {
  AudioController* first = &Controller();
  // Instantiating the template directly goes past GetInstance, which would have returned the
  // existing controller.
  engine::SceneObject* copy = engine::Resources::Instantiate(AudioController::kTemplatePath);
  EXPECT_EQ(world.LogCount("More than 1 audio manager, careless? Destroy."), 1u);
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_EQ(AudioController::GetInstance(), first);
  // The surviving controller lives in the engine's kept scene, apart from the scenes that come and
  // go, so music can carry on between them.
  EXPECT_EQ(&first->Object().GetScene(), &world.GetEngine().KeptScene());
}

TEST(AudioControllerWithoutTemplate, AnswersNoneAndTheStaticOperationsDoNothing) {
  World world;
  EXPECT_EQ(AudioController::GetInstance(), nullptr);
  AudioController::PlayOneShot(Constant("x", 0.1f, 0.1));
  AudioController::PlayMusic(Constant("y", 0.1f, 0.1));
  AudioController::TempMuteBGM(true);
  AudioController::MuteMusic(false);
  // The switch is stored even with no controller to apply it to, so one created later can read it.
  EXPECT_EQ(engine::Prefs::GetInt("isMusicOn", -1), 1);
  EXPECT_GE(world.LogCount("Resources: no template \"prefab/audioController\""), 1u);
}

}  // namespace
