#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

class UITweenerAnimation;

/// The buttons of the free-draw invitation.
enum class DayTwoViewButtonType { GO = 0 };

/// The invitation to the free bat draw, opened on the title screen once the draw is free.
class DayTwoViewController : public engine::Component {
 public:
  /// Collection "open".
  engine::Ref<UITweenerAnimation> uiTweener_root;
  /// True while the invitation is open.
  bool canClick = false;
  /// The player accepted the invitation.
  static inline engine::Event<> OnClickedGo;

  /// Opens (true) or closes the invitation.
  void openDialog(bool b);
  /// GO closes the invitation, then raises OnClickedGo.
  void clicked(DayTwoViewButtonType type);

  /// Mirrors `canClick`, and counts the openDialog calls (read by the gameplay's tests).
  bool dialogOpen = false;
  int openRequests = 0;
};
