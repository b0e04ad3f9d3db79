#pragma once

/// A data asset: how the phone's status bar shows while the game runs. The boot scene enables
/// it once.
class StatusBarHidden {
 public:
  enum class Style { Default = 0, Translucent = 1, Opaque = 2 };

  bool HideStatusBar = true;
  Style style = Style::Default;

  /// Applies the setting to the screen: hidden, else visible (Default, Opaque) or translucent
  /// over the content.
  void OnEnable() const;
};
