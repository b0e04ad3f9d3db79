#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

#include <cstdint>

namespace engine {

/// Plays clips into the mixer: one main voice (Play, PlayScheduled, Stop, loop) and any number
/// of one-shots beside it. Volume and mute apply to all of them at once and glide over 5 ms.
/// A disabled source stops; a destroyed one falls silent at once. Main thread only.
class AudioSource : public Component {
 public:
  /// The clip Play starts. Giving another clip stops the main voice.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  /// Volume in [0, 1] (clamped); applies to what is playing too.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// A muted source keeps playing silently; unmuting joins its voices where they are by then.
  void SetMute(bool mute);
  bool Mute() const { return mute_; }
  /// Whether the main voice starts over at the end of its clip; applies to what is playing too.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }

  /// Starts the clip from its beginning at the next frame mixed, replacing the main voice. Does
  /// nothing without a clip; refused, with a warning, while the source is disabled.
  void Play();
  /// As Play, but the clip starts when the audio clock (AudioClock::Now) reaches `time` seconds.
  void PlayScheduled(double time);
  /// Ends the main voice and the one-shots.
  void Stop();
  /// Whether the main voice is playing or waiting for its scheduled start.
  bool IsPlaying() const;
  /// Plays `clip` once beside whatever plays, at Volume() times `volumeScale`. A missing clip
  /// logs a warning; refused, with a warning, while the source is disabled.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  /// The mixer's id of this source, as captured voice events name it; 0 until it is first used.
  std::uint32_t MixerId() const { return id_; }

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Makes the source known to the mixer (and the mixer to the engine) on first use.
  void Register();
  bool MayPlay(const char* what) const;

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
  std::uint32_t id_ = 0;
};

}  // namespace engine
