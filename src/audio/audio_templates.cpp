/*
 * Registers two templates whose objects are built in code: a controller with three child sources,
 * and a sound table. The table is filled either at once or while its sets are still being made.
 * StartMakingSoundSets settles which, by recording the engine run that the table template later
 * compares with its own.
 */
#include "audio/audio_templates.h"

#include "audio/app_audio_controller.h"
#include "audio/audio_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_object.h"

#include <cstdint>

namespace audio {
namespace {

engine::AudioSource* AddSource(engine::Transform& parent, const char* name, float volume, bool loop) {
  engine::SceneObject* object = engine::CreateObject(name, &parent);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetVolume(volume);
  source->SetLoop(loop);
  return source;
}

std::vector<AudioClass> Table(const char* soundSet) {
  std::vector<AudioClass> table;
  for (engine::NamedClip& clip : engine::SoundBank::Load(soundSet)) table.push_back({clip.name, std::move(clip.clip)});
  return table;
}

// The engine run whose sound table fills as the sets are made; 0: none.
std::uint64_t playWhenMadeRun = 0;

}  // namespace

void RegisterAudioTemplates() {
  engine::Resources::RegisterTemplate(AudioController::kTemplatePath, [](engine::Transform* parent) {
    engine::SceneObject* root = engine::CreateObject("AudioController", parent);
    auto* controller = root->AddComponent<AudioController>();
    // Only the music source loops; the intro has to end by itself so that the scheduled loop can
    // follow it.
    controller->audioSource_music_head =
        AddSource(root->GetTransform(), "MusicHead", AudioController::kMusicVolume, false);
    controller->audioSource_music = AddSource(root->GetTransform(), "Music", AudioController::kMusicVolume, true);
    controller->audioSource_SFX = AddSource(root->GetTransform(), "SFX", AudioController::kSfxVolume, false);
    return root;
  });
  engine::Resources::RegisterTemplate(AppAudioController::kTemplatePath, [](engine::Transform* parent) {
    engine::SceneObject* root = engine::CreateObject("AppAudioController", parent);
    auto* table = root->AddComponent<AppAudioController>();
    // A request counts only for the run that made it: one recorded in run 1 is ignored by a table
    // created in run 2, which takes its sets directly. The test for 0 keeps "no request" from
    // matching a run.
    if (playWhenMadeRun != 0 && playWhenMadeRun == engine::Engine::RunId()) {
      table->fillWhenMade(engine::SoundBank::LoadAsync(kMusicSoundSet), engine::SoundBank::LoadAsync(kEffectsSoundSet));
    } else {
      table->bgmAudioClass = Table(kMusicSoundSet);
      table->audioClass = Table(kEffectsSoundSet);
    }
    return root;
  });
}

void StartMakingSoundSets(bool playWhenMade) {
  // Has to happen before the table is created, as the template reads it then. Passing false also
  // clears an earlier request.
  playWhenMadeRun = playWhenMade ? engine::Engine::RunId() : 0;
  engine::SoundBank::LoadInBackground({kMusicSoundSet, kEffectsSoundSet}, playWhenMade);
}

}  // namespace audio
