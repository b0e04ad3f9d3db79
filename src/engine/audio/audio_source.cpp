/*
 * Controls one mixer source through the id the mixer hands out, where 0 means not registered yet.
 * The setters keep volume, mute and loop in the component and pass them on only when an id exists,
 * so they can be called before the source is known to the mixer. The play calls check the clip and
 * the enabled state first, then register on demand; loop travels along with Play and
 * PlayScheduled.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void AudioSource::Register() {
  if (id_ != 0) return;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.HookIntoFrame();
  id_ = mixer.AddSource();
  // Volume and mute set while there was no id reached only the fields, so the new source gets them
  // here.
  mixer.SetGain(id_, volume_, mute_);
}

void AudioSource::OnCreate() { Register(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (id_ != 0) AudioMixer::Get().RemoveSource(id_);
  id_ = 0;
}

bool AudioSource::MayPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on \"") + Name() + "\": " + what + " refused, the source is disabled");
  return false;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (id_ != 0) AudioMixer::Get().Stop(id_);
}

void AudioSource::SetVolume(float volume) {
  // NaN and infinity become 0: clamp would let NaN through, and NaN never equals volume_, so the
  // early return below would stop working.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (volume == volume_) return;
  volume_ = volume;
  if (id_ != 0) AudioMixer::Get().SetGain(id_, volume_, mute_);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  if (id_ != 0) AudioMixer::Get().SetGain(id_, volume_, mute_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (id_ != 0) AudioMixer::Get().SetLoop(id_, loop_);
}

void AudioSource::Play() {
  if (!clip_ || !MayPlay("Play")) return;
  Register();
  AudioMixer::Get().Play(id_, clip_, loop_, std::nullopt);
}

void AudioSource::PlayScheduled(double time) {
  if (!clip_ || !MayPlay("PlayScheduled")) return;
  // llround has no defined result for NaN or infinity, so they are turned away before the
  // conversion.
  if (!std::isfinite(time)) {
    Log::Warning("AudioSource on \"" + Name() + "\": PlayScheduled at a time that is not a number");
    return;
  }
  Register();
  // Rounding to the nearest frame makes "now + clip length" land on the frame after the clip.
  const auto frame = static_cast<std::int64_t>(std::llround(time * AudioClip::kSampleRate));
  AudioMixer::Get().Play(id_, clip_, loop_, frame);
}

void AudioSource::Stop() {
  if (id_ != 0) AudioMixer::Get().Stop(id_);
}

bool AudioSource::IsPlaying() const { return id_ != 0 && AudioMixer::Get().IsPlaying(id_); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on \"" + Name() + "\": PlayOneShot without a clip");
    return;
  }
  if (!MayPlay("PlayOneShot")) return;
  Register();
  AudioMixer::Get().PlayOneShot(id_, clip, volumeScale);
}

}  // namespace engine
