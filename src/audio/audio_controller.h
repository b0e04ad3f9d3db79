#pragma once

#include "audio/audio_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

#include <map>
#include <string>
#include <vector>

/// Plays the game's audio through three sources (music with an optional intro "head", and
/// effects), owns the music and sound switches stored in Prefs ("isMusicOn", "isSoundOn"), and
/// offers temporary mutes and volume fades for looping effects. One for the application's life;
/// the static operations act on it, creating it from its template when none is registered.
class AudioController : public engine::Component {
 public:
  /// The template copied when no controller is registered.
  static constexpr const char* kTemplatePath = "prefab/audioController";
  /// The fade step of a looping effect, per frame (20 frames from silence to full).
  static constexpr float kFadeStep = 0.05f;
  /// The volumes a temporary mute gives back.
  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kSfxVolume = 1.0f;

  // Scene data.
  /// Plays the intro of a two-part music; may be none.
  engine::Ref<engine::AudioSource> audioSource_music_head;
  /// Plays the music; its loop flag is scene data.
  engine::Ref<engine::AudioSource> audioSource_music;
  /// Plays the one-shot effects.
  engine::Ref<engine::AudioSource> audioSource_SFX;
  std::vector<AudioProfile> musics;
  std::vector<AudioProfile> SFXs;

  /// Music on; read from "isMusicOn" when the controller is created.
  static inline bool IsMusicOn = true;
  /// Sound on; read from "isSoundOn" when the controller is created.
  static inline bool IsSoundOn = true;
  /// Raised after ToggleMusic.
  static inline engine::Event<> OnToggleMusic;
  /// Raised after ToggleSFX.
  static inline engine::Event<> OnToggleSFX;

  /// The registered controller; with none, a copy of the template "prefab/audioController"
  /// (none, with the engine's warning, when that is not registered either).
  static AudioController* GetInstance();
  /// Intro `ac`, then loop `ac2` from the audio frame where the intro ends.
  static void PlayMusic(const engine::AudioClipPtr& ac, const engine::AudioClipPtr& ac2);
  /// Music `ac` alone.
  static void PlayMusic(const engine::AudioClipPtr& ac);
  static void StopMusic();
  /// `ac` once on the effects source, over the effects still sounding.
  static void PlayOneShot(const engine::AudioClipPtr& ac);
  /// Music off when on, on when off; raises OnToggleMusic.
  static void ToggleMusic();
  /// Stores "isMusicOn" (0 when `f`) and mutes or unmutes the music at once.
  static void MuteMusic(bool f);
  /// Flips the sound switch and raises OnToggleSFX. Effects already sounding play on; the next
  /// effect follows the switch.
  static void ToggleSFX();
  /// Stores "isSoundOn" = 1 (only the stored value).
  static void TurnSoundOn();
  /// Stores "isSoundOn" = 0 (only the stored value).
  static void TurnSoundOff();
  /// Music volume 0 when `b`, else 0.5; the music switch is left alone.
  static void TempMuteBGM(bool b);
  /// Effects volume 0 when `b`, else 1; the sound switch is left alone.
  static void TempMuteSFX(bool b);
  /// Loops `ac` on `audioS`, fading in from silence over 20 frames.
  static void FadeInLoopSFX(engine::AudioSource* audioS, const engine::AudioClipPtr& ac);
  /// Fades `audioS` out over 20 frames; it keeps playing at volume 0.
  static void FadeOutLoopSFX(engine::AudioSource* audioS);

  /// See PlayMusic(ac, ac2).
  void playMusic(const engine::AudioClipPtr& ac, const engine::AudioClipPtr& ac2);
  /// See PlayMusic(ac).
  void playMusic(const engine::AudioClipPtr& ac);
  /// Stops the music, then the intro.
  void stopMusic();
  /// See PlayOneShot.
  void playOneShot(const engine::AudioClipPtr& ac);
  /// See FadeInLoopSFX. A source fading out turns back from the volume it has reached.
  void fadeInLoopSFX(engine::AudioSource* source, const engine::AudioClipPtr& ac);
  /// See FadeOutLoopSFX.
  void fadeOutLoopSFX(engine::AudioSource* source);
  /// The music source's mute = not IsMusicOn.
  void updateMusicAudioSource();
  /// The effects source's mute = not IsSoundOn.
  void updateSFXAudioSource();

  /// The music clips by name, as indexed at start-up (the first of each name).
  static const std::map<std::string, engine::AudioClipPtr, std::less<>>& MusicTable() { return _dict_bgm; }
  /// The effect clips by name, as indexed at start-up (the first of each name).
  static const std::map<std::string, engine::AudioClipPtr, std::less<>>& SfxTable() { return _dict_sfx; }
  /// Whether `source` is fading in or out now.
  static bool IsFadingIn(const engine::AudioSource* source);
  static bool IsFadingOut(const engine::AudioSource* source);

 protected:
  void OnCreate() override;
  void Update() override;
  void AfterUpdate() override;

 private:
  static inline engine::Ref<AudioController> _Instance;
  static inline std::map<std::string, engine::AudioClipPtr, std::less<>> _dict_bgm;
  static inline std::map<std::string, engine::AudioClipPtr, std::less<>> _dict_sfx;
  static inline std::vector<engine::Ref<engine::AudioSource>> list_fadingInAudioSource;
  static inline std::vector<engine::Ref<engine::AudioSource>> list_fadingOutAudioSource;
};
