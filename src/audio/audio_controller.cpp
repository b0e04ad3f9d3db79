/*
 * Plays music, an optional intro and effects through the three sources of one registered
 * controller. The static operations fetch that controller, creating it when needed, and forward to
 * its instance methods; those that start sound first refresh a source's mute flag from the on/off
 * switch. Switches act through mute and temporary silencing through volume, so neither undoes the
 * other. Looping effects run on sources the caller passes in: the fade calls put them in one of
 * two static lists, and AfterUpdate moves their volumes one step per frame until they reach the
 * target.
 */
#include "audio/audio_controller.h"

#include "engine/audio/audio_clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene_object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kMusicKey = "isMusicOn";
constexpr const char* kSoundKey = "isSoundOn";

// Like a float MoveTowards, but 20 steps of 0.05 land exactly on the target despite rounding.
float MoveTowards(float value, float target, float step) {
  // The slack of 1e-5 absorbs rounding drift: if nineteen steps leave 0.9499998, the remaining
  // 0.0500002 still counts as one step and the twentieth returns exactly 1. AfterUpdate relies on
  // this, because it compares the volume with the target by exact inequality before dropping a
  // source.
  if (std::abs(target - value) <= step + 1e-5f) return target;
  return value + (target > value ? step : -step);
}

bool Contains(const std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* source) {
  return std::any_of(list.begin(), list.end(), [source](const auto& r) { return r.Get() == source; });
}

bool RemoveFrom(std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* source) {
  // The result tells the caller whether the source was in the list at all, which fadeInLoopSFX
  // uses to recognise a fade-out being turned back.
  return std::erase_if(list, [source](const auto& r) { return r.Get() == source; }) > 0;
}

void IndexClips(const std::vector<AudioProfile>& profiles,
                std::map<std::string, engine::AudioClipPtr, std::less<>>& table, const char* kind) {
  // The tables are static and outlive a controller, so entries of an earlier one must go before
  // indexing.
  table.clear();
  for (std::size_t i = 0; i < profiles.size(); i++) {
    // emplace leaves an existing entry alone, so the first clip of a name wins; the number logged
    // is the position of the ignored one.
    if (!table.emplace(profiles[i].name, profiles[i].clip).second) {
      engine::Log::Warning(std::string("Duplicated ") + kind + ": " + profiles[i].name + "(" + std::to_string(i) + ")");
    }
  }
}

}  // namespace

// --- Start-up and frames ------------------------------------------------------------------------

void AudioController::OnCreate() {
  // A surplus controller returns before it touches the static switches, tables and lists, which
  // belong to the registered one. DestroyNow takes this component's own object, so no member may
  // be used after it.
  if (engine::Engine::Get().FindAll<AudioController>().size() > 1) {
    engine::Log::Warning("More than 1 audio manager, careless? Destroy.");
    engine::DestroyNow(&Object());
    return;
  }
  engine::KeepAcrossScenes(&Object());
  _Instance = this;
  // With nothing stored the default 1 means on; a stored value other than 1 means off.
  IsMusicOn = engine::Prefs::GetInt(kMusicKey, 1) == 1;
  IsSoundOn = engine::Prefs::GetInt(kSoundKey, 1) == 1;
  IndexClips(musics, _dict_bgm, "bgm");
  IndexClips(SFXs, _dict_sfx, "sfx");
  // Sources of an earlier engine may linger in the static lists; they read as none by now.
  std::erase(list_fadingInAudioSource, nullptr);
  std::erase(list_fadingOutAudioSource, nullptr);
  // Must follow the reading of IsMusicOn, since it copies that switch to the source.
  updateMusicAudioSource();
}

void AudioController::Update() {
  engine::AudioSource* head = audioSource_music_head.Get();
  engine::AudioSource* music = audioSource_music.Get();
  if (head == nullptr || music == nullptr) return;
  // The intro follows the music's settings and temporary mutes.
  head->SetMute(music->Mute());
  head->SetVolume(music->Volume());
}

void AudioController::AfterUpdate() {
  // The fade lists are shared by all controllers, so only the registered one steps them; a second
  // one stepping too would double the fade speed.
  if (_Instance.Get() != this) return;
  auto step = [](std::vector<engine::Ref<engine::AudioSource>>& list, float target) {
    // Walking backwards keeps the remaining indices valid when an entry is erased.
    for (std::size_t i = list.size(); i-- > 0;) {
      engine::AudioSource* source = list[i].Get();
      if (source == nullptr) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (source->Volume() != target) {
        source->SetVolume(MoveTowards(source->Volume(), target, kFadeStep));
      } else {
        // Removal comes one frame after the target is reached, so IsFadingIn and IsFadingOut still
        // answer true during the frame of the last step.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  };
  step(list_fadingInAudioSource, 1.0f);
  step(list_fadingOutAudioSource, 0.0f);
}

// --- Static operations --------------------------------------------------------------------------

AudioController* AudioController::GetInstance() {
  if (AudioController* registered = _Instance.Get()) return registered;
  // Without an engine nothing can be created, so callers get null and must check for it, as the
  // operations below do.
  if (!engine::Engine::Exists()) return nullptr;
  // Creating the copy registers it (OnCreate runs before Instantiate returns).
  engine::Resources::Instantiate(kTemplatePath);
  return _Instance.Get();
}

void AudioController::PlayMusic(const engine::AudioClipPtr& ac, const engine::AudioClipPtr& ac2) {
  if (AudioController* c = GetInstance()) c->playMusic(ac, ac2);
}

void AudioController::PlayMusic(const engine::AudioClipPtr& ac) {
  if (AudioController* c = GetInstance()) c->playMusic(ac);
}

void AudioController::StopMusic() {
  if (AudioController* c = GetInstance()) c->stopMusic();
}

void AudioController::PlayOneShot(const engine::AudioClipPtr& ac) {
  if (AudioController* c = GetInstance()) c->playOneShot(ac);
}

void AudioController::ToggleMusic() {
  // The current state is passed as the wish to mute: music on (true) asks for mute, music off
  // (false) asks for unmute, which flips the switch.
  MuteMusic(IsMusicOn);
  OnToggleMusic.Raise();
}

void AudioController::MuteMusic(bool f) {
  // Stored before GetInstance, because a controller created there reads the switch back from Prefs
  // in OnCreate and would otherwise bring back the old value.
  engine::Prefs::SetInt(kMusicKey, f ? 0 : 1);
  IsMusicOn = !f;
  if (AudioController* c = GetInstance()) c->updateMusicAudioSource();
}

void AudioController::ToggleSFX() {
  if (IsSoundOn) {
    TurnSoundOff();
  } else {
    TurnSoundOn();
  }
  // The two calls above change only the stored value, so the switch in memory is flipped here,
  // before the event, and listeners read the new state.
  IsSoundOn = !IsSoundOn;
  OnToggleSFX.Raise();
}

void AudioController::TurnSoundOn() { engine::Prefs::SetInt(kSoundKey, 1); }

void AudioController::TurnSoundOff() { engine::Prefs::SetInt(kSoundKey, 0); }

void AudioController::TempMuteBGM(bool b) {
  AudioController* c = GetInstance();
  if (c == nullptr) return;
  // Volume is used instead of mute because updateMusicAudioSource rewrites the mute flag each time
  // music starts and would cancel the silence. The intro source picks the volume up in Update.
  if (engine::AudioSource* music = c->audioSource_music.Get()) music->SetVolume(b ? 0.0f : kMusicVolume);
}

void AudioController::TempMuteSFX(bool b) {
  AudioController* c = GetInstance();
  if (c == nullptr) return;
  if (engine::AudioSource* sfx = c->audioSource_SFX.Get()) sfx->SetVolume(b ? 0.0f : kSfxVolume);
}

void AudioController::FadeInLoopSFX(engine::AudioSource* audioS, const engine::AudioClipPtr& ac) {
  if (AudioController* c = GetInstance()) c->fadeInLoopSFX(audioS, ac);
}

void AudioController::FadeOutLoopSFX(engine::AudioSource* audioS) {
  if (AudioController* c = GetInstance()) c->fadeOutLoopSFX(audioS);
}

bool AudioController::IsFadingIn(const engine::AudioSource* source) {
  return source != nullptr && Contains(list_fadingInAudioSource, source);
}

bool AudioController::IsFadingOut(const engine::AudioSource* source) {
  return source != nullptr && Contains(list_fadingOutAudioSource, source);
}

// --- The work -----------------------------------------------------------------------------------

void AudioController::playMusic(const engine::AudioClipPtr& ac, const engine::AudioClipPtr& ac2) {
  updateMusicAudioSource();
  // One clock reading serves both sources, so the join does not depend on how long the calls in
  // between take. With now at 10.0 and an intro of 2.5 seconds, the loop is scheduled for 12.5;
  // with no intro clip the length counts as 0.
  const double now = engine::AudioClock::Now();
  if (engine::AudioSource* head = audioSource_music_head.Get()) {
    // Copied now, not only next frame, so a muted intro never sounds for its first frame.
    if (engine::AudioSource* music = audioSource_music.Get()) {
      head->SetMute(music->Mute());
      head->SetVolume(music->Volume());
    }
    head->SetClip(ac);
    head->PlayScheduled(now);
  }
  engine::AudioSource* music = audioSource_music.Get();
  if (music == nullptr) return;
  // Ends the previous track at once, so it does not sound under the intro.
  music->Stop();
  music->SetClip(ac2);
  // The loop starts on the frame after the intro's last one.
  music->PlayScheduled(now + (ac ? ac->Length() : 0.0));
}

void AudioController::playMusic(const engine::AudioClipPtr& ac) {
  updateMusicAudioSource();
  // An intro left from an earlier two-part music would otherwise play over this track.
  if (engine::AudioSource* head = audioSource_music_head.Get()) head->Stop();
  engine::AudioSource* music = audioSource_music.Get();
  if (music == nullptr) return;
  music->SetClip(ac);
  music->Play();
}

void AudioController::stopMusic() {
  if (engine::AudioSource* music = audioSource_music.Get()) music->Stop();
  if (engine::AudioSource* head = audioSource_music_head.Get()) head->Stop();
}

void AudioController::playOneShot(const engine::AudioClipPtr& ac) {
  updateSFXAudioSource();
  if (engine::AudioSource* sfx = audioSource_SFX.Get()) sfx->PlayOneShot(ac);
}

void AudioController::fadeInLoopSFX(engine::AudioSource* source, const engine::AudioClipPtr& ac) {
  updateSFXAudioSource();
  // A source already fading in is left alone, even when another clip is given, so repeated calls
  // do not restart it.
  if (source == nullptr || Contains(list_fadingInAudioSource, source)) return;
  // A source may be in only one list at a time; in both, AfterUpdate would push its volume up and
  // down in the same frame.
  const bool wasFadingOut = RemoveFrom(list_fadingOutAudioSource, source);
  list_fadingInAudioSource.emplace_back(source);
  // Turning back a fade-out: carry on from the volume reached, without restarting the loop.
  if (wasFadingOut && source->IsPlaying() && source->Clip() == ac) return;
  source->SetClip(ac);
  // Silenced before Play, so the loop is not heard at its former volume before the first fade
  // step.
  source->SetVolume(0.0f);
  source->SetLoop(true);
  source->Play();
}

void AudioController::fadeOutLoopSFX(engine::AudioSource* source) {
  updateSFXAudioSource();
  if (source == nullptr || Contains(list_fadingOutAudioSource, source)) return;
  RemoveFrom(list_fadingInAudioSource, source);
  // The volume is not touched here; AfterUpdate lowers it from wherever it stands, so a
  // half-finished fade-in turns round without a jump.
  list_fadingOutAudioSource.emplace_back(source);
}

void AudioController::updateMusicAudioSource() {
  if (engine::AudioSource* music = audioSource_music.Get()) music->SetMute(!IsMusicOn);
}

void AudioController::updateSFXAudioSource() {
  if (engine::AudioSource* sfx = audioSource_SFX.Get()) sfx->SetMute(!IsSoundOn);
}
