#include "audio/app_audio_controller.h"

#include "audio/audio_controller.h"
#include "engine/log.h"
#include "engine/scene_object.h"

#include <string>

namespace {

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
  warnedNoTable_ = false;
}

void AppAudioController::init() {
  AddAll(bgmAudioClass, bgmAudioMaps);
  AddAll(audioClass, audioMaps);
}

AppAudioController* AppAudioController::Instance() { return _Instance.Get(); }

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
  if (it == map.end() || !it->second) {
    engine::Log::Error(std::string("AppAudioController: no ") + (music ? "music" : "sound effect") + " named \"" +
                       std::string(name) + "\"; nothing is played");
    return nullptr;
  }
  return it->second;
}

void AppAudioController::playBGM(std::string_view name) {
  if (engine::AudioClipPtr clip = Lookup(name, true)) AudioController::PlayMusic(clip);
}

void AppAudioController::playBGM(std::string_view name, std::string_view name2) {
  engine::AudioClipPtr intro = Lookup(name, true);
  engine::AudioClipPtr loop = Lookup(name2, true);
  if (intro && loop) AudioController::PlayMusic(intro, loop);
}

void AppAudioController::stopBGM() { AudioController::StopMusic(); }

void AppAudioController::playSFX(std::string_view name) {
  if (engine::AudioClipPtr clip = Lookup(name, false)) AudioController::PlayOneShot(clip);
}

void AppAudioController::FadeInLoopSFX(engine::AudioSource* audioS, std::string_view name) {
  if (engine::AudioClipPtr clip = Lookup(name, false)) AudioController::FadeInLoopSFX(audioS, clip);
}

void AppAudioController::FadeOutLoopSFX(engine::AudioSource* audioS) { AudioController::FadeOutLoopSFX(audioS); }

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

void AppAudioController::listenToAdAudio(engine::Event<>& started, engine::Event<>& finished) {
  removeListener();
  adsAudioStarted_ = &started;
  adsAudioFinished_ = &finished;
  addListener();
}

void AppAudioController::addListener() {
  removeListener();
  if (adsAudioStarted_ == nullptr || adsAudioFinished_ == nullptr) return;
  engine::Ref<AppAudioController> self(this);
  adsAudio_.Connect(*adsAudioStarted_, self, &AppAudioController::onAdsAudioStart);
  adsAudio_.Connect(*adsAudioFinished_, self, &AppAudioController::onAdsAudioFinish);
}

void AppAudioController::removeListener() { adsAudio_.RemoveAll(); }

void AppAudioController::Destory() { removeListener(); }
// ---- end of ad-time muting ----
