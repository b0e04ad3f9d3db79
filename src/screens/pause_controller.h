#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/tweener.h"

/// Pausing the game scene. The application in the background (the window unfocused or
/// minimised) freezes the game until it comes back. During a run, Escape (the phone's back key)
/// or the HUD's pause button opens the pause panel, which freezes the game until "RESUME" or
/// Escape again; "QUIT TO TITLE" gives the run up. The music plays on under the panel, so its
/// music toggle can be heard.
class PauseController : public engine::Component {
 public:
  /// The panel (dim, card, toggles, buttons); active only while open, so it takes no tap when closed.
  engine::Ref<engine::SceneObject> go_panel;
  /// The HUD's pause button; shown while a pitch is under way.
  engine::Ref<engine::SceneObject> go_pauseButton;
  /// Plays forward when the panel opens; runs on real time, as the game is frozen.
  engine::Ref<ui::Tweener> t_open;

  /// A run the panel can stop: any state but the title and the shop.
  static bool runUnderWay();
  bool isOpen() const { return _open; }
  /// Opens the panel and freezes the game; nothing when open already or no run is under way.
  void open();
  /// Closes the panel; the game goes on from the end of this frame, so the tap that closed it is
  /// not also a swing.
  void close();
  /// Bound to the panel's and the HUD's buttons.
  void onPauseTapped();
  void onResumeTapped();
  void onQuitTapped();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void AfterUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  void showPauseButton();

  bool _open = false;
  bool _panelThawPending = false;
  bool _backgroundThawPending = false;
};
