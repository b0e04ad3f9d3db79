#pragma once

#include "audio/audio_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/subscriptions.h"

#include <future>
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

  /// How long after it was asked for an effect still plays once its sound set is made; one asked
  /// for earlier belonged to a moment that has passed, and is left out.
  static constexpr double kLateEffectSeconds = 0.25;

  /// Fills the music and effects tables from sound sets being made off the main thread (the
  /// shipped ones, in the template) as each is ready, after the scene data's entries. Until then
  /// a name of that table is not an error: the music asked for starts once it is made (unless
  /// stopped meanwhile), and effects play then if they are at most kLateEffectSeconds late.
  void fillWhenMade(std::shared_future<std::vector<engine::NamedClip>> music,
                    std::shared_future<std::vector<engine::NamedClip>> effects);
  /// Whether a sound set given to fillWhenMade is still being made.
  bool IsWaitingForSounds() const { return music_.pending || effects_.pending; }

  /// The effects table built at start-up.
  const std::map<std::string, engine::AudioClipPtr, std::less<>>& AudioMaps() const { return audioMaps; }
  /// The music table built at start-up.
  const std::map<std::string, engine::AudioClipPtr, std::less<>>& BgmAudioMaps() const { return bgmAudioMaps; }

 protected:
  void OnCreate() override;
  /// Ad-time muting: addListener().
  void OnStart() override;
  /// Takes in the sound sets that are ready and plays what waited for them.
  void Update() override;

 private:
  // A sound set on its way into a table.
  struct Incoming {
    std::shared_future<std::vector<engine::NamedClip>> clips;
    bool pending = false;
  };
  // What was asked for before its table was filled, in order.
  struct Waiting {
    enum class Kind { Music, MusicWithIntro, Effect, FadeIn } kind = Kind::Effect;
    std::string name;
    std::string name2;
    engine::Ref<engine::AudioSource> source;
    double askedAt = 0.0;
  };

  void init();
  // Whether `name` must wait: its table is still being filled and does not hold it yet.
  static bool MustWait(std::string_view name, bool music);
  static void Wait(Waiting waiting);
  void takeIn(Incoming& incoming, std::map<std::string, engine::AudioClipPtr, std::less<>>& map);
  void playWaiting();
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
  Incoming music_;
  Incoming effects_;
  std::vector<Waiting> waiting_;
};
