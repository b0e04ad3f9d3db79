#pragma once

namespace audio {

/// The shipped sound sets: resources/audio/music.json and resources/audio/effects.json.
inline constexpr const char* kMusicSoundSet = "audio/music";
inline constexpr const char* kEffectsSoundSet = "audio/effects";

/// Registers the templates of the audio objects with engine::Resources:
/// "prefab/audioController" (an AudioController with its music-intro, music and effects sources;
/// music at volume 0.5 and looping, effects at 1), which AudioController::GetInstance copies
/// when none exists, and "prefab/appAudioController" (an AppAudioController whose tables are the
/// shipped sound sets, made on first use). Scene code calls this once per engine.
void RegisterAudioTemplates();

/// Starts making the shipped sound sets in the background, so the first scene that plays them
/// finds them made; a program calls it once its engine exists. With `playWhenMade` (a window,
/// whose first frames should not wait) the sound table of this engine run is filled as the sets
/// are made, and what is asked for before plays then (see AppAudioController::fillWhenMade);
/// without, its first use waits for them, so a headless run sounds the same every time. Making
/// them to be played when made, their thread yields to the frames (a lower priority).
void StartMakingSoundSets(bool playWhenMade = false);

}  // namespace audio
