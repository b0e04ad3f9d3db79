#pragma once

#include "engine/component.h"
#include "engine/event.h"

#include <string>

/// Moves its object to the layout point named `id` of the banner layout that applies: when it
/// starts, whenever the layout is announced (BannerViewController::OnBannerUpdated), and every
/// frame when `runOnce` is false. A point that is not there is logged as id + " null" and the
/// object stays where it is.
class BannerUpdate : public engine::Component {
 public:
  std::string id;
  bool runOnce = true;

 protected:
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Follow();

  // Copied at start from the screen anchor on the same object, when there is one.
  bool ignoreIphoneXBorder = false;
  engine::EventToken token_;
};
