/*
 * Changes scenes behind a curtain, with one tween played in both directions. LoadScene stores the
 * name and plays the tween forward; finishTweening then starts the load and sets _loading.
 * AfterUpdate waits until the engine is no longer loading and plays the tween back, and the second
 * finishTweening hides the curtain and raises the event.
 */
#include "screens/scene_loader.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {

engine::Ref<SceneLoader>& TheInstance() {
  static engine::Ref<SceneLoader> instance;
  return instance;
}

}  // namespace

engine::Event<const std::string&>& SceneLoader::OnFinishedLoadScene() {
  static engine::Event<const std::string&> event;
  return event;
}

SceneLoader* SceneLoader::Instance() { return TheInstance().Get(); }

void SceneLoader::OnCreate() {
  if (SceneLoader* first = Instance(); first != nullptr && first != this) {
    engine::Destroy(this);
    return;
  }
  TheInstance() = engine::Ref<SceneLoader>(this);
  engine::KeepAcrossScenes(&Object());
}

void SceneLoader::OnDestroy() {
  // A later loader that removes itself must not clear the reference to the first one.
  if (Instance() == this) TheInstance() = {};
}

void SceneLoader::LoadScene(const std::string& name) {
  SceneLoader* loader = Instance();
  if (loader == nullptr) {
    engine::Log::Error("SceneLoader: no loader for scene \"" + name + "\"");
    return;
  }
  // A second call before the curtain is down replaces the name, so only the later scene is loaded.
  loader->_loadScene = name;
  loader->showLoading(true);
}

void SceneLoader::showLoading(bool b) {
  enableLoading(b);
  animateLoading(b);
}

void SceneLoader::enableLoading(bool b) {
  if (engine::SceneObject* curtain = go_loading.Get()) curtain->SetActive(b);
}

void SceneLoader::animateLoading(bool b) {
  _isTweeningForward = b;
  if (ui::Tweener* tween = tc_bg.Get()) tween->Play(b);
}

void SceneLoader::finishTweening() {
  // The same callback serves both ends of the tween; the direction tells whether the curtain has
  // just come down or lifted.
  if (_isTweeningForward) {
    engine::SceneManager::LoadScene(_loadScene);
    _loading = true;
    return;
  }
  if (ui::Tweener* tween = tc_bg.Get()) tween->ResetToBeginning();
  enableLoading(false);
  _loading = false;
  OnFinishedLoadScene().Raise(_loadScene);
}

void SceneLoader::AfterUpdate() {
  // Once: playing again would step the tween a second time in the frame.
  if (_loading && _isTweeningForward && !engine::SceneManager::IsLoading()) animateLoading(false);
}
