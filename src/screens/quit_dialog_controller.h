#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/tweener.h"

/// Escape (the phone's back key) on the title or in the shop opens the "QUIT?" dialog, which holds
/// the game still until Escape again or "no" closes it, or "yes" asks the engine to quit. During
/// a run Escape belongs to the PauseController.
class QuitDialogController : public engine::Component {
 public:
  /// The dialog (dim and card); active only while open, so it takes no tap when closed.
  engine::Ref<engine::SceneObject> go_dialog;
  /// Plays forward when the dialog opens; runs on real time, as the game is frozen.
  engine::Ref<ui::Tweener> t_open;

  bool isOpen() const { return _open; }
  /// Opens the dialog and holds the game still; nothing when already open.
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
};
