#pragma once

#include "audio/audio_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/subscriptions.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The game's vocabulary of sounds: names to clips, one table for music and one for effects,
/// played through the AudioController. Also silences the game while a rewarded video plays its
/// own sound, as the audio events it is given say. A name missing from its table is a data error: it is logged, naming
/// the name, and nothing plays.
class AppAudioController : public engine::Component {
 public:
  /// Where the template filled from the shipped sound sets is registered.
  static constexpr const char* kTemplatePath = "prefab/appAudioController";

  // Scene data.
  /// The effects, by name; the first entry of a name counts.
  std::vector<AudioClass> audioClass;
  /// The music, by name; the first entry of a name counts.
  std::vector<AudioClass> bgmAudioClass;

  /// The registered table (the last one created); none before any.
  static AppAudioController* Instance();

  /// Plays the music `name` alone.
  static void playBGM(std::string_view name);
  /// Plays the intro `name`, then the loop `name2` from the frame where the intro ends.
  static void playBGM(std::string_view name, std::string_view name2);
  static void stopBGM();
  /// Plays the effect `name` once, over the effects still sounding.
  static void playSFX(std::string_view name);
  /// Loops the effect `name` on `audioS`, fading it in.
  static void FadeInLoopSFX(engine::AudioSource* audioS, std::string_view name);
  /// Fades `audioS` out.
  static void FadeOutLoopSFX(engine::AudioSource* audioS);
  /// Music and effects to volume 0 (the switches stay as they are).
  static void MuteAudioSetting();
  /// Music back to volume 0.5, effects to 1 (the switches stay as they are).
  static void ReturnAudioSetting();

  /// The rewarded video began to play sound: the ads' audio-start event calls this.
  void onAdsAudioStart() { MuteAudioSetting(); }
  /// The rewarded video's sound ended: the ads' audio-finish event calls this.
  void onAdsAudioFinish() { ReturnAudioSetting(); }

  // ---- Ad-time muting: listeners on the rewarded-video audio events it is given ----
  /// The events that say a rewarded video's sound starts and ends (the scene gives the
  /// mediation's); listened to from now on. Both must outlive the listeners or removeListener.
  void listenToAdAudio(engine::Event<>& started, engine::Event<>& finished);
  /// Adds onAdsAudioStart and onAdsAudioFinish to the given audio events (none given: nothing).
  void addListener();
  /// Takes both out again.
  void removeListener();
  /// removeListener(); nothing calls it, so the listeners stay for the application's life.
  void Destory();
  // ---- end of ad-time muting ----

  /// The effects table built at start-up.
  const std::map<std::string, engine::AudioClipPtr, std::less<>>& AudioMaps() const { return audioMaps; }
  /// The music table built at start-up.
  const std::map<std::string, engine::AudioClipPtr, std::less<>>& BgmAudioMaps() const { return bgmAudioMaps; }

 protected:
  void OnCreate() override;
  /// Ad-time muting: addListener().
  void OnStart() override;

 private:
  void init();
  // The clip of `name` in the registered table's music (or effects) map; none, logged, when absent.
  static engine::AudioClipPtr Lookup(std::string_view name, bool music);

  std::map<std::string, engine::AudioClipPtr, std::less<>> audioMaps;
  std::map<std::string, engine::AudioClipPtr, std::less<>> bgmAudioMaps;

  static inline engine::Ref<AppAudioController> _Instance;
  static inline bool warnedNoTable_ = false;
  // Ad-time muting: the events given, and the two listeners on them.
  engine::Event<>* adsAudioStarted_ = nullptr;
  engine::Event<>* adsAudioFinished_ = nullptr;
  engine::Subscriptions adsAudio_;
};
