/*
 * Plays music and effects by name, looking clips up in two tables that are filled from the
 * component's own lists at creation and later from futures. A request for a name that is absent
 * while its table's future is pending goes into a queue, and Update retries the queue after taking
 * in finished clips. Play requests work on the current instance; without one they end in a single
 * warning. The last part connects a pair of ad audio events to this component's handlers.
 */
#include "audio/app_audio_controller.h"

#include "audio/audio_controller.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// The first entry of a name wins: emplace leaves an existing clip alone, so a later duplicate is
// only logged, including one that arrives through a future.
void AddAll(const std::vector<AudioClass>& entries, std::map<std::string, engine::AudioClipPtr, std::less<>>& map) {
  for (const AudioClass& entry : entries) {
    if (!map.emplace(entry.name, entry.audioClip).second) engine::Log::Warning("Duplicated audio name: " + entry.name);
  }
}

}  // namespace

void AppAudioController::OnCreate() {
  engine::KeepAcrossScenes(&Object());
  init();
  _Instance = this;
  // Lets Lookup warn again if this table goes away later.
  warnedNoTable_ = false;
}

void AppAudioController::init() {
  AddAll(bgmAudioClass, bgmAudioMaps);
  AddAll(audioClass, audioMaps);
}

AppAudioController* AppAudioController::Instance() { return _Instance.Get(); }

void AppAudioController::fillWhenMade(std::shared_future<std::vector<engine::NamedClip>> music,
                                      std::shared_future<std::vector<engine::NamedClip>> effects) {
  // Validity is read before the move, because a moved-from future is no longer valid. An empty
  // future thus counts as nothing to wait for.
  const bool musicComing = music.valid();
  const bool effectsComing = effects.valid();
  music_ = Incoming{std::move(music), musicComing};
  effects_ = Incoming{std::move(effects), effectsComing};
  // One that is made already fills its table at once.
  Update();
}

// The queue is retried after both tables had their chance to fill, so a sound whose clips arrived
// in this pass starts in the same pass.
void AppAudioController::Update() {
  if (!IsWaitingForSounds()) return;
  takeIn(music_, bgmAudioMaps);
  takeIn(effects_, audioMaps);
  playWaiting();
}

void AppAudioController::takeIn(Incoming& incoming, std::map<std::string, engine::AudioClipPtr, std::less<>>& map) {
  // The zero timeout polls without blocking the frame. Testing pending first matters, since
  // waiting on a future without shared state is undefined.
  if (!incoming.pending || incoming.clips.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::vector<AudioClass> entries;
  for (const engine::NamedClip& clip : incoming.clips.get()) entries.push_back({clip.name, clip.clip});
  AddAll(entries, map);
  incoming = Incoming{};
}

// True only while the table's clips are still coming and the name is not there yet. A name already
// in the table plays at once, and when nothing is pending an unknown name goes on to Lookup, which
// reports it.
bool AppAudioController::MustWait(std::string_view name, bool music) {
  const AppAudioController* table = _Instance.Get();
  if (table == nullptr) return false;
  const Incoming& incoming = music ? table->music_ : table->effects_;
  const auto& map = music ? table->bgmAudioMaps : table->audioMaps;
  return incoming.pending && !map.contains(name);
}

// Call only after MustWait returned true: that proves an instance exists, and the pointer is not
// checked here. The time set here replaces the 0.0 callers pass.
void AppAudioController::Wait(Waiting waiting) {
  AppAudioController* table = _Instance.Get();
  waiting.askedAt = engine::Time::RealtimeSinceStartup();
  auto& queue = table->waiting_;
  // Only the last music asked for is still wanted.
  const bool music = waiting.kind == Waiting::Kind::Music || waiting.kind == Waiting::Kind::MusicWithIntro;
  if (music) {
    std::erase_if(queue, [](const Waiting& w) {
      return w.kind == Waiting::Kind::Music || w.kind == Waiting::Kind::MusicWithIntro;
    });
  }
  queue.push_back(std::move(waiting));
}

// Each entry is tested with MustWait before its play call, so that call does not queue it again;
// Wait would change waiting_ during this loop. Entries still blocked are collected in a separate
// list that replaces the queue at the end.
void AppAudioController::playWaiting() {
  std::vector<Waiting> still;
  const double now = engine::Time::RealtimeSinceStartup();
  for (Waiting& w : waiting_) {
    switch (w.kind) {
      case Waiting::Kind::Music:
        if (MustWait(w.name, true)) {
          still.push_back(std::move(w));
        } else {
          playBGM(w.name);
        }
        break;
      case Waiting::Kind::MusicWithIntro:
        if (MustWait(w.name, true) || MustWait(w.name2, true)) {
          still.push_back(std::move(w));
        } else {
          playBGM(w.name, w.name2);
        }
        break;
      case Waiting::Kind::Effect:
        if (MustWait(w.name, false)) {
          still.push_back(std::move(w));
        } else if (now - w.askedAt <= kLateEffectSeconds) {
          playSFX(w.name);
        }
        break;
      case Waiting::Kind::FadeIn:
        if (MustWait(w.name, false)) {
          still.push_back(std::move(w));
        } else if (engine::AudioSource* source = w.source.Get()) {
          FadeInLoopSFX(source, w.name);
        }
        break;
    }
  }
  waiting_ = std::move(still);
}

engine::AudioClipPtr AppAudioController::Lookup(std::string_view name, bool music) {
  AppAudioController* table = _Instance.Get();
  if (table == nullptr) {
    // Once per absence: a run without sound tables (a test of other parts) stays readable.
    if (!warnedNoTable_) {
      engine::Log::Warning("AppAudioController: no sound table; \"" + std::string(name) +
                           "\" and later sounds are not played");
      warnedNoTable_ = true;
    }
    return nullptr;
  }
  const auto& map = music ? table->bgmAudioMaps : table->audioMaps;
  auto it = map.find(name);
  // A name listed with an empty clip is treated like a missing name.
  if (it == map.end() || !it->second) {
    engine::Log::Error(std::string("AppAudioController: no ") + (music ? "music" : "sound effect") + " named \"" +
                       std::string(name) + "\"; nothing is played");
    return nullptr;
  }
  return it->second;
}

void AppAudioController::playBGM(std::string_view name) {
  if (MustWait(name, true)) return Wait({Waiting::Kind::Music, std::string(name), {}, {}, 0.0});
  if (engine::AudioClipPtr clip = Lookup(name, true)) AudioController::PlayMusic(clip);
}

void AppAudioController::playBGM(std::string_view name, std::string_view name2) {
  if (MustWait(name, true) || MustWait(name2, true)) {
    return Wait({Waiting::Kind::MusicWithIntro, std::string(name), std::string(name2), {}, 0.0});
  }
  // Both names are looked up before the test, so each missing one is logged; if either fails,
  // neither part plays.
  engine::AudioClipPtr intro = Lookup(name, true);
  engine::AudioClipPtr loop = Lookup(name2, true);
  if (intro && loop) AudioController::PlayMusic(intro, loop);
}

// Queued music is removed too, otherwise it would start after the stop once its clip arrived.
void AppAudioController::stopBGM() {
  if (AppAudioController* table = _Instance.Get()) {
    std::erase_if(table->waiting_, [](const Waiting& w) {
      return w.kind == Waiting::Kind::Music || w.kind == Waiting::Kind::MusicWithIntro;
    });
  }
  AudioController::StopMusic();
}

void AppAudioController::playSFX(std::string_view name) {
  if (MustWait(name, false)) return Wait({Waiting::Kind::Effect, std::string(name), {}, {}, 0.0});
  if (engine::AudioClipPtr clip = Lookup(name, false)) AudioController::PlayOneShot(clip);
}

void AppAudioController::FadeInLoopSFX(engine::AudioSource* audioS, std::string_view name) {
  // A null source is never queued. For others the queue holds a Ref, not the raw pointer, because
  // the source may be gone before the clip arrives.
  if (audioS != nullptr && MustWait(name, false)) {
    return Wait({Waiting::Kind::FadeIn, std::string(name), {}, engine::Ref<engine::AudioSource>(audioS), 0.0});
  }
  if (engine::AudioClipPtr clip = Lookup(name, false)) AudioController::FadeInLoopSFX(audioS, clip);
}

void AppAudioController::FadeOutLoopSFX(engine::AudioSource* audioS) {
  if (AppAudioController* table = _Instance.Get()) {
    // Cancels a fade-in still queued for this source, which would otherwise begin after the
    // fade-out.
    std::erase_if(table->waiting_,
                  [audioS](const Waiting& w) { return w.kind == Waiting::Kind::FadeIn && w.source.Get() == audioS; });
  }
  AudioController::FadeOutLoopSFX(audioS);
}

void AppAudioController::MuteAudioSetting() {
  AudioController::TempMuteBGM(true);
  AudioController::TempMuteSFX(true);
}

void AppAudioController::ReturnAudioSetting() {
  AudioController::TempMuteBGM(false);
  AudioController::TempMuteSFX(false);
}

// ---- Ad-time muting: listeners on the rewarded-video audio events it is given ----
// Only the rewarded video's sound mutes the game; interstitials and videos do not.

void AppAudioController::OnStart() { addListener(); }

// Keeps the addresses of both events, so they must stay alive as long as addListener may run.
void AppAudioController::listenToAdAudio(engine::Event<>& started, engine::Event<>& finished) {
  removeListener();
  adsAudioStarted_ = &started;
  adsAudioFinished_ = &finished;
  addListener();
}

void AppAudioController::addListener() {
  // Disconnecting first makes repeated calls harmless: listenToAdAudio followed by OnStart still
  // leaves one connection per event.
  removeListener();
  if (adsAudioStarted_ == nullptr || adsAudioFinished_ == nullptr) return;
  engine::Ref<AppAudioController> self(this);
  adsAudio_.Connect(*adsAudioStarted_, self, &AppAudioController::onAdsAudioStart);
  adsAudio_.Connect(*adsAudioFinished_, self, &AppAudioController::onAdsAudioFinish);
}

// The stored event pointers stay set, so addListener can connect again afterwards.
void AppAudioController::removeListener() { adsAudio_.RemoveAll(); }

void AppAudioController::Destory() { removeListener(); }
// ---- end of ad-time muting ----
