#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/tweener.h"

/// Escape (the phone's back key) in the game scene: on the title or in the shop it quits at once,
/// as a desktop game does; during a run it opens the "QUIT?" dialog, which freezes the game
/// (time scale 0) until Escape again or "no" closes it, or "yes" asks the engine to quit.
class QuitDialogController : public engine::Component {
 public:
  /// The dialog (dim and card); active only while open, so it takes no tap when closed.
  engine::Ref<engine::SceneObject> go_dialog;
  /// Plays forward when the dialog opens; runs on real time, as the game is frozen.
  engine::Ref<ui::Tweener> t_open;

  bool isOpen() const { return _open; }
  /// Opens the dialog and freezes the game; nothing when already open.
  void open();
  /// Closes the dialog; the game goes on from the end of this frame, so the tap that closed it
  /// is not also a swing.
  void close();
  /// Bound to the dialog's buttons.
  void onYesTapped();
  void onNoTapped();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void AfterUpdate() override;

 private:
  void resume();

  bool _open = false;
  bool _resumePending = false;
  float _timeScaleBefore = 1.0f;
};
