#pragma once

/// Holds the game still (time scale 0) while any reason holds, and gives back the time scale it
/// had when the last reason lets go. Scaled time, routines and the ball all stop, so a frozen run
/// goes on exactly where it stood. State for one engine run; main thread only.
class GameFreeze {
 public:
  enum class Reason { Background, PausePanel, QuitDialog, Count };

  /// Freezes the game for `reason`; nothing more when it holds already.
  static void Hold(Reason reason);
  /// Lets go of `reason`; the last to let go gives the time scale back.
  static void Release(Reason reason);
  static bool Holds(Reason reason);
  static bool Frozen();
  /// The time scale the game runs at: set now, or, while frozen, the one it thaws to. It is also
  /// the normal speed that a strong hit's slow motion eases back to (1 unless set).
  static void SetTimeScale(float scale);
  static float NormalTimeScale();
  /// What the time scale is or thaws to.
  static float RunningTimeScale();
};
