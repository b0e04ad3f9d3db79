#pragma once

#include "engine/component.h"
#include "engine/event.h"

/// The game's banner: a bottom banner on the title and game-over screens; none during a run, in
/// the shop, or while a full-screen ad plays. It asks the mediation for the banner and tells the
/// banner view what it wants and when the banner leaves the screen, so that the UI near the
/// bottom edge makes room for a banner exactly while one is there.
class GameBanner : public engine::Component {
 public:
  /// Set by the scene (the configuration's bannerAds): false asks for no banner at all. A
  /// configuration set on the mediation instead of the shipped one decides in its place.
  bool bannersEnabled = true;

  /// A banner is asked for now.
  bool Wanted() const { return wanted_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Want(bool wanted);

  bool configRead_ = false;
  bool wanted_ = false;
  bool refreshing_ = false;
  bool strayBanner_ = false;
  engine::EventToken loadedToken_;
  engine::EventToken failedToken_;
};
