#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/tweener.h"

#include <string>

/// Loads scenes behind a curtain that stays across loads: the curtain's tween runs forward, the
/// scene loads, and once the engine has finished loading the tween runs back and lifts it.
/// The first loader is the one instance; a later one removes itself.
class SceneLoader : public engine::Component {
 public:
  /// Raised with the scene's name when the curtain has lifted after a load.
  static engine::Event<const std::string&>& OnFinishedLoadScene();
  static SceneLoader* Instance();

  /// Shows the curtain, then loads `name` when it is down.
  static void LoadScene(const std::string& name);

  /// Bound in the scene to the curtain tween's finish.
  void finishTweening();
  void showLoading(bool b);
  void enableLoading(bool b);
  void animateLoading(bool b);

  engine::Ref<engine::SceneObject> go_loading;
  engine::Ref<ui::Tweener> tc_bg;
  bool _loading = false;
  bool _isTweeningForward = false;
  std::string _loadScene;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void AfterUpdate() override;
};
