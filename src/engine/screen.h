#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The screen (or window) the game draws to, in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  /// Portrait when the screen is at least as tall as wide.
  static ScreenOrientation Orientation();
};

struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 160.0f;
};

}  // namespace engine
