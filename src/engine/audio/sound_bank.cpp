/*
 * Turns JSON sound sets into rendered clips and keeps the sets by resource path. Parse checks the
 * document, ReadSound builds a SoundDescription from each sound through a Reader that logs faults,
 * and Synth::Render makes the clips on several threads. Load, LoadInBackground and LoadAsync share
 * one cache of futures guarded by CacheLock. Whoever finds no entry with the same text puts a
 * future in first and has the set made outside the lock, so that later callers wait on that future
 * instead of rendering again.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/sound_description.h"
#include "engine/audio/synth.h"
#include "engine/cores.h"
#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <thread>

namespace engine {
namespace {

constexpr std::size_t kMaxWorkers = 8;

// These lists serve only CheckKeys, which warns of keys outside them. A new key needs an entry
// here as well as the code that reads it, or it would work and yet be reported as ignored.
constexpr std::string_view kSoundKeys[] = {"name", "channels", "peak", "loudness", "layers", "tune"};
constexpr std::string_view kLayerKeys[] = {"wave",    "at",      "length", "freq", "note", "freqEnd",
                                           "noteEnd", "glide",   "duty",   "gain", "pan",  "envelope",
                                           "filter",  "vibrato", "detune", "fm",   "ratio"};
constexpr std::string_view kEnvelopeKeys[] = {"attack", "decay", "sustain", "release"};
constexpr std::string_view kFilterKeys[] = {"type", "cutoff", "cutoffEnd", "sweep", "q"};
constexpr std::string_view kVibratoKeys[] = {"rate", "depth", "delay"};
constexpr std::string_view kFmKeys[] = {"ratio", "index", "decay"};
constexpr std::string_view kTuneKeys[] = {"tempo", "beats", "instruments", "tracks"};
constexpr std::string_view kInstrumentKeys[] = {"gate", "layers"};
constexpr std::string_view kTrackKeys[] = {"instrument", "notes", "repeat", "start", "gain"};

std::string Format(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// Reads one sound, logging each fault with the file and the sound's name.
class Reader {
 public:
  Reader(std::string_view origin, std::string sound) : origin_(origin), sound_(std::move(sound)) {}

  bool Failed() const { return failed_; }
  // Marks the whole sound as failed, for good. Reading may go on afterwards so that further faults
  // get logged too, but ReadLayer and ReadSound check Failed() before they hand out a result.
  void Error(const std::string& what) {
    Log::Error("SoundBank " + origin_ + ": sound \"" + sound_ + "\": " + what);
    failed_ = true;
  }
  void Warn(const std::string& what) { Log::Warning("SoundBank " + origin_ + ": sound \"" + sound_ + "\": " + what); }

  void CheckKeys(const Json& object, std::span<const std::string_view> allowed, std::string_view where) {
    for (const auto& item : object.items()) {
      if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
        Warn("unknown key \"" + item.key() + "\" in " + std::string(where) + " (ignored)");
      }
    }
  }

  // Answers a pointer into parent, valid only as long as parent is. Null means absent or of the
  // wrong type; only the second is an error, and in both cases the caller keeps its defaults.
  const Json* Object(const Json& parent, const char* key, std::span<const std::string_view> allowed) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      Error(std::string("\"") + key + "\" is not an object");
      return nullptr;
    }
    CheckKeys(*it, allowed, key);
    return &*it;
  }

  // A wrong type fails the sound, while a number out of range is only clamped: with the range
  // [0.05, 0.95], a duty of 2 logs a warning and gives 0.95. The fallback is returned as it is,
  // without a range check.
  double Number(const Json& object, const char* key, double fallback, double lo, double hi) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
      Error(std::string("\"") + key + "\" is not a number");
      return fallback;
    }
    const double v = it->get<double>();
    if (v < lo || v > hi) {
      Warn(std::string("\"") + key + "\" " + Format(v) + " is outside [" + Format(lo) + ", " + Format(hi) +
           "]; clamped");
      return std::clamp(v, lo, hi);
    }
    return v;
  }

  std::optional<std::string> Text(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) {
      Error(std::string("\"") + key + "\" is not text");
      return std::nullopt;
    }
    return it->get<std::string>();
  }

 private:
  std::string origin_;
  std::string sound_;
  bool failed_ = false;
};

// "A4" is 440 Hz; sharps "#", flats "b", octaves -1 to 9.
std::optional<double> NoteFrequency(std::string_view note) {
  // Semitones above C, indexed from A, because octave numbers change at C and not at A: A is 9, C
  // is 0.
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
  int semitone = kSemitones[note[0] - 'A'];
  std::size_t i = 1;
  // The accidental moves the semitone without wrapping: "Cb4" becomes -1, which the sum below
  // turns into 59, the same number as B3.
  if (note[i] == '#') {
    semitone++;
    i++;
  } else if (note[i] == 'b') {
    semitone--;
    i++;
  }
  const std::string_view octaveText = note.substr(i);
  if (octaveText.empty() || octaveText.size() > 2) return std::nullopt;
  int octave = 0;
  bool negative = false;
  for (std::size_t k = 0; k < octaveText.size(); k++) {
    const char c = octaveText[k];
    if (c == '-' && k == 0) {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      octave = octave * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (negative) octave = -octave;
  if (octave < -1 || octave > 9) return std::nullopt;
  // Numbers notes as MIDI does, with A4 at 69: "C5" gives 12 * 6 + 0 = 72, three semitones above
  // A4, so 440 * 2^(3/12), about 523.25 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<SynthWave> WaveNamed(std::string_view name) {
  if (name == "sine") return SynthWave::Sine;
  if (name == "triangle") return SynthWave::Triangle;
  if (name == "square") return SynthWave::Square;
  if (name == "saw") return SynthWave::Saw;
  if (name == "noise") return SynthWave::Noise;
  return std::nullopt;
}

std::optional<SynthFilterKind> FilterNamed(std::string_view name) {
  if (name == "lowpass") return SynthFilterKind::LowPass;
  if (name == "highpass") return SynthFilterKind::HighPass;
  if (name == "bandpass") return SynthFilterKind::BandPass;
  return std::nullopt;
}

// The salt goes into the start value. Each step can be undone for a given text, so two salts never
// give the same hash for one name, and the same input gives the same seed on each run.
std::uint64_t Hash(std::string_view text, std::uint64_t salt) {
  std::uint64_t h = 1469598103934665603ULL ^ salt;  // FNV-1a
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// A frequency given as "freq" (Hz) or as "note" ("C5"); none when neither is there.
std::optional<double> ReadPitch(Reader& r, const Json& j, const char* freqKey, const char* noteKey) {
  // The note key wins when both are present. None can also mean a fault, so callers fill in a
  // default and rely on the failed Reader to discard the layer.
  if (j.contains(noteKey)) {
    const std::optional<std::string> note = r.Text(j, noteKey);
    if (!note) return std::nullopt;
    const std::optional<double> f = NoteFrequency(*note);
    if (!f) r.Error("\"" + *note + "\" is not a note (like \"C5\", \"F#3\", \"Bb4\")");
    return f;
  }
  if (j.contains(freqKey)) return r.Number(j, freqKey, 440.0, 1.0, 20000.0);
  return std::nullopt;
}

struct LayerTemplate {
  SynthLayer layer;
  // Whether the JSON gave a length. Without one, layer.length holds the 0.1 s default, and
  // ReadTune must know to use the note's own length instead.
  bool hasLength = false;
  // Multiplies the pitch of a tune's notes, so 2.0 puts this layer an octave above the note. A
  // sound made of plain layers does not use it.
  double ratio = 1.0;
};

// Stops at once without a usable wave, but reads the remaining fields to the end, so that one pass
// can log several faults. The check of Failed() at the end then drops the layer.
std::optional<LayerTemplate> ReadLayer(Reader& r, const Json& j) {
  if (!j.is_object()) {
    r.Error("a layer is not an object");
    return std::nullopt;
  }
  r.CheckKeys(j, kLayerKeys, "a layer");
  LayerTemplate out;
  SynthLayer& l = out.layer;
  const std::optional<std::string> waveName = r.Text(j, "wave");
  if (!waveName) {
    if (!r.Failed()) r.Error("a layer has no \"wave\"");
    return std::nullopt;
  }
  const std::optional<SynthWave> wave = WaveNamed(*waveName);
  if (!wave) {
    r.Error("unknown wave \"" + *waveName + "\" (sine, triangle, square, saw, noise)");
    return std::nullopt;
  }
  l.wave = *wave;
  l.at = r.Number(j, "at", 0.0, 0.0, Synth::kMaxSeconds);
  out.hasLength = j.contains("length");
  l.length = r.Number(j, "length", 0.1, 0.0, Synth::kMaxSeconds);
  l.freq = static_cast<float>(ReadPitch(r, j, "freq", "note").value_or(440.0));
  l.freqEnd = static_cast<float>(ReadPitch(r, j, "freqEnd", "noteEnd").value_or(0.0));
  l.glide = r.Number(j, "glide", 0.0, 0.0, Synth::kMaxSeconds);
  l.duty = static_cast<float>(r.Number(j, "duty", 0.5, 0.05, 0.95));
  l.gain = static_cast<float>(r.Number(j, "gain", 1.0, 0.0, 10.0));
  l.pan = static_cast<float>(r.Number(j, "pan", 0.0, -1.0, 1.0));
  l.detune = static_cast<float>(r.Number(j, "detune", 0.0, -100.0, 100.0));
  out.ratio = r.Number(j, "ratio", 1.0, 0.01, 16.0);
  if (const Json* e = r.Object(j, "envelope", kEnvelopeKeys)) {
    l.envelope.attack = r.Number(*e, "attack", l.envelope.attack, 0.0, 10.0);
    l.envelope.decay = r.Number(*e, "decay", l.envelope.decay, 0.0, 30.0);
    l.envelope.sustain = static_cast<float>(r.Number(*e, "sustain", l.envelope.sustain, 0.0, 1.0));
    l.envelope.release = r.Number(*e, "release", l.envelope.release, 0.0, 30.0);
  }
  if (const Json* f = r.Object(j, "filter", kFilterKeys)) {
    const std::string type = r.Text(*f, "type").value_or("lowpass");
    const std::optional<SynthFilterKind> kind = FilterNamed(type);
    if (!kind) r.Error("unknown filter \"" + type + "\" (lowpass, highpass, bandpass)");
    l.filter.kind = kind.value_or(SynthFilterKind::None);
    l.filter.cutoff = static_cast<float>(r.Number(*f, "cutoff", 1000.0, 20.0, 20000.0));
    l.filter.cutoffEnd = static_cast<float>(r.Number(*f, "cutoffEnd", 0.0, 0.0, 20000.0));
    // The range has to admit 0, the default for an absent key, so values between 0 and the lowest
    // cutoff are lifted here: 5 becomes 20, while 0 stays 0.
    if (l.filter.cutoffEnd > 0.0f && l.filter.cutoffEnd < 20.0f) l.filter.cutoffEnd = 20.0f;
    l.filter.sweep = r.Number(*f, "sweep", 0.0, 0.0, Synth::kMaxSeconds);
    l.filter.q = static_cast<float>(r.Number(*f, "q", 0.707, 0.1, 20.0));
  }
  if (const Json* v = r.Object(j, "vibrato", kVibratoKeys)) {
    l.vibratoRate = static_cast<float>(r.Number(*v, "rate", 5.0, 0.0, 30.0));
    l.vibratoDepth = static_cast<float>(r.Number(*v, "depth", 0.2, 0.0, 12.0));
    l.vibratoDelay = r.Number(*v, "delay", 0.0, 0.0, 10.0);
  }
  if (const Json* fm = r.Object(j, "fm", kFmKeys)) {
    l.fmRatio = static_cast<float>(r.Number(*fm, "ratio", 1.0, 0.01, 32.0));
    l.fmIndex = static_cast<float>(r.Number(*fm, "index", 1.0, 0.0, 50.0));
    l.fmDecay = r.Number(*fm, "decay", 0.0, 0.0, 30.0);
  }
  if (r.Failed()) return std::nullopt;
  return out;
}

struct Instrument {
  // Share of a note's time given to its layers: at 0.9 a note of 0.5 s gets a layer length of 0.45
  // s. Layers with a length of their own ignore it.
  double gate = 0.9;
  std::vector<LayerTemplate> layers;
};

// Turns a tune into one layer per note and instrument layer; answers the loop's length in seconds.
std::optional<double> ReadTune(Reader& r, const Json& tune, const std::string& name, std::vector<SynthLayer>& out) {
  if (!tune.is_object()) {
    r.Error("\"tune\" is not an object");
    return std::nullopt;
  }
  r.CheckKeys(tune, kTuneKeys, "the tune");
  const double tempo = r.Number(tune, "tempo", 120.0, 20.0, 400.0);
  const double beats = r.Number(tune, "beats", 16.0, 1.0, 1024.0);
  // At tempo 120 a beat lasts 0.5 s, so 16 beats make a loop of 8 s. That loop time is what the
  // limit below applies to, not the end of the last note.
  const double beatSeconds = 60.0 / tempo;
  if (beats * beatSeconds > Synth::kMaxSeconds) {
    r.Error("the tune is longer than " + Format(Synth::kMaxSeconds) + " s");
    return std::nullopt;
  }

  std::map<std::string, Instrument, std::less<>> instruments;
  auto ins = tune.find("instruments");
  if (ins == tune.end() || !ins->is_object() || ins->empty()) {
    r.Error("the tune has no \"instruments\" object");
    return std::nullopt;
  }
  for (const auto& item : ins->items()) {
    if (!item.value().is_object()) {
      r.Error("instrument \"" + item.key() + "\" is not an object");
      return std::nullopt;
    }
    r.CheckKeys(item.value(), kInstrumentKeys, "instrument \"" + item.key() + "\"");
    Instrument instrument;
    instrument.gate = r.Number(item.value(), "gate", 0.9, 0.01, 1.0);
    auto layers = item.value().find("layers");
    if (layers == item.value().end() || !layers->is_array() || layers->empty()) {
      r.Error("instrument \"" + item.key() + "\" has no \"layers\"");
      return std::nullopt;
    }
    for (const Json& layer : *layers) {
      std::optional<LayerTemplate> t = ReadLayer(r, layer);
      if (!t) return std::nullopt;
      instrument.layers.push_back(*t);
    }
    instruments.emplace(item.key(), std::move(instrument));
  }

  auto tracks = tune.find("tracks");
  if (tracks == tune.end() || !tracks->is_array() || tracks->empty()) {
    r.Error("the tune has no \"tracks\"");
    return std::nullopt;
  }
  // Counts sounded pitches across all tracks and repeats, not per track, so that two notes of the
  // tune do not get the same seed salt.
  std::uint64_t noteIndex = 0;
  for (std::size_t t = 0; t < tracks->size(); t++) {
    const Json& track = (*tracks)[t];
    const std::string where = "track " + std::to_string(t);
    if (!track.is_object()) {
      r.Error(where + " is not an object");
      return std::nullopt;
    }
    r.CheckKeys(track, kTrackKeys, where);
    const std::string instrumentName = r.Text(track, "instrument").value_or("");
    auto instrument = instruments.find(instrumentName);
    if (instrument == instruments.end()) {
      r.Error(where + ": no instrument \"" + instrumentName + "\"");
      return std::nullopt;
    }
    const std::optional<std::string> notes = r.Text(track, "notes");
    if (!notes) {
      r.Error(where + " has no \"notes\"");
      return std::nullopt;
    }
    const auto repeat = static_cast<int>(r.Number(track, "repeat", 1.0, 1.0, 1024.0));
    const double trackGain = r.Number(track, "gain", 1.0, 0.0, 10.0);
    // Carries on across repeats, so each one starts where the one before ended: notes worth 4
    // beats with a repeat of 3 cover beats 0 to 12.
    double beat = r.Number(track, "start", 0.0, 0.0, beats);
    bool warnedPastEnd = false;
    for (int rep = 0; rep < repeat; rep++) {
      std::istringstream tokens(*notes);
      std::string token;
      while (tokens >> token) {
        const std::size_t slash = token.find('/');
        double length = 0.0;
        const std::string lengthText = slash == std::string::npos ? "" : token.substr(slash + 1);
        char* parsedEnd = nullptr;
        if (!lengthText.empty()) length = std::strtod(lengthText.c_str(), &parsedEnd);
        // The number must fill the text after the slash, so "1x" fails. Written as !(length >
        // 0.0), the test turns away NaN as well, and the upper limit turns away infinity. Past
        // this check, slash is known to be a real position.
        if (lengthText.empty() || parsedEnd != lengthText.c_str() + lengthText.size() || !(length > 0.0) ||
            length > beats) {
          r.Error(where + ": \"" + token + "\" is not pitch/beats (like \"C5/1\", \"C4+E4/0.5\", \"r/1\", \"x/0.5\")");
          return std::nullopt;
        }
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1, which must
        // still count as the end of a one-beat tune. The note is kept, and the flag limits the
        // warning to one per track.
        if (beat >= beats - 1e-9 && !warnedPastEnd) {
          r.Warn(where + " runs past the tune's " + Format(beats) + " beats; the rest is heard from the start");
          warnedPastEnd = true;
        }
        std::string_view pitches(token.data(), slash);
        while (!pitches.empty()) {
          const std::size_t plus = pitches.find('+');
          const std::string_view pitch = pitches.substr(0, plus);
          pitches = plus == std::string_view::npos ? std::string_view() : pitches.substr(plus + 1);
          if (pitch == "r") continue;
          std::optional<double> noteFreq;
          // "x" leaves noteFreq empty, and the layers then keep the pitch and glide written in the
          // instrument.
          if (pitch != "x") {
            noteFreq = NoteFrequency(pitch);
            if (!noteFreq) {
              r.Error(where + ": \"" + std::string(pitch) + "\" is not a note");
              return std::nullopt;
            }
          }
          noteIndex++;
          for (std::size_t k = 0; k < instrument->second.layers.size(); k++) {
            const LayerTemplate& tmpl = instrument->second.layers[k];
            SynthLayer layer = tmpl.layer;
            // The layer's own start is an offset in seconds from the note's: on beat 3 at tempo
            // 120, an offset of 0.1 gives 1.6 s.
            layer.at = beat * beatSeconds + tmpl.layer.at;
            layer.length = tmpl.hasLength ? tmpl.layer.length : length * beatSeconds * instrument->second.gate;
            layer.gain = static_cast<float>(tmpl.layer.gain * trackGain);
            if (noteFreq) {
              // Pitched notes keep the instrument's glide as a ratio of the note.
              const double f = *noteFreq * tmpl.ratio;
              // An instrument that falls from 440 to 220 Hz falls from 523.25 to about 261.6 Hz on
              // C5. The divisor cannot be 0, because ReadPitch clamps to at least 1 and the
              // default is 440.
              layer.freqEnd =
                  tmpl.layer.freqEnd > 0.0f ? static_cast<float>(f * tmpl.layer.freqEnd / tmpl.layer.freq) : 0.0f;
              layer.freq = static_cast<float>(f);
            }
            // The factor leaves room for the layer index: note 2, layer 3 gives 265. Salts stay
            // distinct while an instrument has no more than 131 layers.
            layer.seed = Hash(name, noteIndex * 131 + k);
            out.push_back(layer);
          }
        }
        beat += length;
      }
    }
  }
  return beats * beatSeconds;
}

std::optional<SoundDescription> ReadSound(const Json& j, std::size_t index, std::string_view origin) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    Log::Error("SoundBank " + std::string(origin) + ": sound " + std::to_string(index) + " has no \"name\"");
    return std::nullopt;
  }
  SoundDescription sound;
  sound.name = j["name"].get<std::string>();
  Reader r(origin, sound.name);
  r.CheckKeys(j, kSoundKeys, "the sound");
  const double channels = r.Number(j, "channels", 1.0, 1.0, 2.0);
  // Number has already clamped 3 to 2 with a warning. This catches fractions such as 1.5, which
  // the cast would quietly turn into 1.
  if (channels != 1.0 && channels != 2.0) r.Error("\"channels\" must be 1 or 2");
  sound.channels = static_cast<int>(channels);
  sound.peak = static_cast<float>(r.Number(j, "peak", 0.5, 0.01, 1.0));
  sound.loudness = static_cast<float>(r.Number(j, "loudness", 0.0, -60.0, 0.0));

  const bool hasLayers = j.contains("layers");
  const bool hasTune = j.contains("tune");
  if (hasLayers == hasTune) {
    r.Error("needs either \"layers\" or \"tune\"");
    return std::nullopt;
  }
  if (hasLayers) {
    const Json& layers = j["layers"];
    if (!layers.is_array() || layers.empty()) {
      r.Error("\"layers\" is not a list of layers");
      return std::nullopt;
    }
    for (std::size_t k = 0; k < layers.size(); k++) {
      std::optional<LayerTemplate> t = ReadLayer(r, layers[k]);
      if (!t) return std::nullopt;
      t->layer.seed = Hash(sound.name, k);
      sound.layers.push_back(t->layer);
    }
  } else {
    const std::optional<double> loop = ReadTune(r, j["tune"], sound.name, sound.layers);
    if (!loop) return std::nullopt;
    sound.loopLength = *loop;
  }
  if (r.Failed()) return std::nullopt;
  return sound;
}

// A set being made, or made, from the text it was made of.
struct CacheEntry {
  std::string text;
  // Ready or still being made. It is shared so that several callers can wait for one rendering,
  // and a copy of it keeps the set alive after the entry has been replaced.
  std::shared_future<std::vector<NamedClip>> clips;
};

// Guards Cache(). The mutex is not recursive, so code holding it must not call Load, LoadAsync or
// LoadInBackground.
std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, CacheEntry, std::less<>>& Cache() {
  static std::map<std::string, CacheEntry, std::less<>> cache;
  return cache;
}

// Sets being made in the background; the program's end waits for them.
std::vector<std::future<void>>& Background() {
  // The futures come from std::async, and destroying such a future waits for its task. Keeping
  // them here is what lets LoadInBackground return at once.
  static std::vector<std::future<void>> running;
  return running;
}

}  // namespace

std::vector<NamedClip> SoundBank::Parse(std::string_view text, std::string_view origin, int threads) {
  const JsonDocument document = ParseJson(text);
  if (!document) {
    Log::Error("SoundBank " + std::string(origin) + ": not valid JSON");
    return {};
  }
  const Json& root = document.json;
  // find runs only on an object, and the test below asks is_object again first, so the end
  // iterator is never dereferenced.
  auto sounds = root.is_object() ? root.find("sounds") : root.end();
  if (!root.is_object() || sounds == root.end() || !sounds->is_array()) {
    Log::Error("SoundBank " + std::string(origin) + ": no \"sounds\" list");
    return {};
  }
  std::vector<SoundDescription> descriptions;
  for (std::size_t i = 0; i < sounds->size(); i++) {
    if (std::optional<SoundDescription> sound = ReadSound((*sounds)[i], i, origin))
      descriptions.push_back(std::move(*sound));
  }
  // The sounds are made side by side; the set keeps the file's order.
  std::vector<AudioClipPtr> clips(descriptions.size());
  // Each index is handed out once and clips already has its full size, so workers write to
  // separate slots and need no lock.
  std::atomic<std::size_t> next = 0;
  const std::size_t budget = static_cast<std::size_t>(threads > 0 ? threads : UsableCores());
  // A budget of 12 and 3 sounds give 3 workers with 4 threads each; 16 and 40 sounds give 8
  // workers with 2 each. The lower bound of 1 keeps the division below valid when no sound could
  // be read.
  const std::size_t workerCount = std::clamp<std::size_t>(std::min(budget, descriptions.size()), 1, kMaxWorkers);
  // A set of one long sound (the music) spends the whole budget on it.
  const int perSound = static_cast<int>(std::max<std::size_t>(1, budget / workerCount));
  auto work = [&] {
    for (std::size_t i = next++; i < descriptions.size(); i = next++)
      clips[i] = Synth::Render(descriptions[i], perSound);
  };
  {
    std::vector<std::jthread> workers;
    // Counts from 1 because the calling thread is a worker too. The jthreads join at the end of
    // the block, so clips is complete before it is read.
    for (std::size_t t = 1; t < workerCount; t++) workers.emplace_back(work);
    work();
  }
  std::vector<NamedClip> out;
  for (std::size_t i = 0; i < descriptions.size(); i++) {
    if (clips[i] != nullptr) out.push_back({descriptions[i].name, std::move(clips[i])});
  }
  return out;
}

std::vector<NamedClip> SoundBank::Load(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("SoundBank: no sound set \"" + std::string(path) + "\"");
    return {};
  }
  std::shared_future<std::vector<NamedClip>> clips;
  std::optional<std::promise<std::vector<NamedClip>>> making;
  {
    std::lock_guard guard(CacheLock());
    auto it = Cache().find(path);
    // The text is read and compared on each call, so an edited resource gets a new entry, while
    // holders of the old future keep the old set.
    if (it != Cache().end() && it->second.text == *text) {
      clips = it->second.clips;
    } else {
      // Made here, outside the lock; another Load of it meanwhile waits for this one.
      making.emplace();
      clips = making->get_future().share();
      Cache().insert_or_assign(std::string(path), CacheEntry{*text, clips});
    }
  }
  // Has to come before the get below, or this thread would wait for its own promise.
  if (making) making->set_value(Parse(*text, path));
  return clips.get();
}

void SoundBank::LoadInBackground(const std::vector<std::string>& paths, bool yieldToFrames) {
  struct Job {
    std::string path;
    std::string text;
    std::promise<std::vector<NamedClip>> clips;
  };
  std::vector<Job> jobs;
  {
    std::lock_guard guard(CacheLock());
    for (const std::string& path : paths) {
      std::optional<std::string> text = Resources::LoadText(path);
      if (!text) continue;  // Load reports it
      // A path listed twice is found here the second time, since its entry goes in at once, and so
      // gets a single job.
      auto it = Cache().find(path);
      if (it != Cache().end() && it->second.text == *text) continue;
      Job& job = jobs.emplace_back(Job{path, std::move(*text), {}});
      Cache().insert_or_assign(path, CacheEntry{job.text, job.clips.get_future().share()});
    }
  }
  if (jobs.empty()) return;
  // One thread makes the sets in turn and leaves a core to the caller.
  const int threads = std::max(1, UsableCores() - 1);
  Background().push_back(std::async(std::launch::async, [jobs = std::move(jobs), threads, yieldToFrames]() mutable {
    if (yieldToFrames) RunThisThreadLast();
    // The sets are made one by one, each with the full thread count, so they become ready in the
    // order of jobs. set_value releases the waiters of one set without holding them for the rest.
    for (Job& job : jobs) job.clips.set_value(Parse(job.text, job.path, threads));
  }));
}

std::shared_future<std::vector<NamedClip>> SoundBank::LoadAsync(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("SoundBank: no sound set \"" + std::string(path) + "\"");
    std::promise<std::vector<NamedClip>> none;
    none.set_value({});
    return none.get_future().share();
  }
  {
    std::lock_guard guard(CacheLock());
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.text == *text) return it->second.clips;
  }
  // The guard above has ended with its block, which it must, as LoadInBackground locks the same
  // mutex.
  LoadInBackground({std::string(path)});
  std::lock_guard guard(CacheLock());
  return Cache().find(path)->second.clips;
}

AudioClipPtr SoundBank::Find(std::string_view path, std::string_view name) {
  // Load returns a copy of the set, so moving a clip out of it leaves the cached one intact. With
  // duplicate names the first in file order wins.
  for (NamedClip& c : Load(path)) {
    if (c.name == name) return std::move(c.clip);
  }
  Log::Error("SoundBank: no sound \"" + std::string(name) + "\" in \"" + std::string(path) + "\"");
  return nullptr;
}

}  // namespace engine
