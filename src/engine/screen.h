#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// How the phone's status bar shows over the game. A desktop window has none: there the
/// request is only recorded.
enum class StatusBarMode { Visible, Translucent, Hidden };

/// The screen (or window) the game draws to, in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  /// Portrait when the screen is at least as tall as wide.
  static ScreenOrientation Orientation();
  static StatusBarMode StatusBar();
  static void SetStatusBar(StatusBarMode mode);
};

struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 160.0f;
  StatusBarMode statusBar = StatusBarMode::Visible;
};

}  // namespace engine
