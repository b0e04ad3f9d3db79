#pragma once

#include "services/platform_info.h"

#include <string>

/// One of the maker's apps, for promotion. Texts are ids, URLs and image or video references.
struct App {
  std::string appID;
  PlatformType platform = PlatformType::Universal;
  std::string storeURL;
  std::string icon;
  std::string name;
  std::string urlScheme;
  std::string banner_landscape_small;
  std::string banner_landscape_medium;
  std::string banner_landscape_rounded;
  std::string banner_portrait_small;
  std::string banner_portrait_medium;
  std::string video_low;
  std::string video_standard;
  int priority = 0;

  /// True when the id, store URL, icon, name, URL scheme, the three landscape banners and the
  /// small portrait banner are all non-empty; the rest is not looked at.
  static bool CheckAppValid(const App& app);
};
