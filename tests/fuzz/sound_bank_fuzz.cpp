// The sound tables (resources/audio/*.json), made into clips by the synthesiser: any text answers
// the sounds it could make, each with a name and a clip, and never crashes.

#include "engine/audio/sound_bank.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<engine::NamedClip> clips = engine::SoundBank::Parse(fuzz::Text(data, size), "fuzz", 1);
  for (const engine::NamedClip& clip : clips) fuzz::Check(clip.clip != nullptr, "a sound made has a clip");
  return 0;
}
