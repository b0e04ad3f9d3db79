#pragma once

#include "engine/audio/audio_clip.h"

#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A clip under the name it is played by.
struct NamedClip {
  std::string name;
  AudioClipPtr clip;
};

/// Sound sets described in JSON resources (resources/audio/*.json) and made by the Synth.
///
/// A file holds {"sounds": [...]}; each sound has a "name", optional "channels" (1 or 2),
/// "peak" and "loudness" (dBFS of its loudest 50 ms), and either "layers" (notes with "wave", "at", "length", "freq" or
/// "note", "freqEnd" or "noteEnd" with "glide", "duty", "gain", "pan", "envelope", "filter", "vibrato", "detune", "fm")
/// or a "tune": "tempo", "beats", "instruments" (name -> {"gate", "layers"}) and "tracks" of {"instrument", "notes":
/// "C5/1 E5+G5/0.5 r/0.5 x/1", "repeat", "start", "gain"}. A tune loops.
class SoundBank {
 public:
  /// The sounds of the resource at `path` ("audio/effects"), in file order, duplicate names kept.
  /// Made once per process (again only if the file changed). Empty, with an error, when the
  /// resource is missing or is not a sound set; a sound with a fault is left out, with an error
  /// naming it.
  static std::vector<NamedClip> Load(std::string_view path);
  /// Starts making the sets at `paths`, in turn, on a thread of its own that leaves a core to the
  /// caller, so that a later Load finds them made (or waits for the rest). A missing resource is
  /// skipped: Load reports it. With `yieldToFrames` the thread runs at a lower priority, for when
  /// nobody waits for the sets but the frames should not wait for the thread.
  static void LoadInBackground(const std::vector<std::string>& paths, bool yieldToFrames = false);
  /// The set at `path` as it is being made: started in the background now unless it is made or on
  /// its way already. Never waits; poll it (wait_for of zero) and take it once ready. A missing
  /// resource gives an empty set at once, with the error Load gives.
  static std::shared_future<std::vector<NamedClip>> LoadAsync(std::string_view path);
  /// As Load, from the JSON `text`, not cached; `origin` names it in log lines. Up to `threads`
  /// make the sounds side by side (0: one per usable core).
  static std::vector<NamedClip> Parse(std::string_view text, std::string_view origin, int threads = 0);
  /// The clip named `name` in the resource at `path`; none, with an error naming both, when absent.
  static AudioClipPtr Find(std::string_view path, std::string_view name);
};

}  // namespace engine
