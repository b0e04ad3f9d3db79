#pragma once

#include "engine/audio/audio_clip.h"

#include <string>

/// A named clip of the audio controller's scene data (its `musics` and `SFXs`).
struct AudioProfile {
  std::string name;
  engine::AudioClipPtr clip;
};

/// A named clip of the sound table's scene data (its `audioClass` and `bgmAudioClass`).
struct AudioClass {
  std::string name;
  engine::AudioClipPtr audioClip;
};
