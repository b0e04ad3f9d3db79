#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "services/cp_controller.h"
#include "services/cp_data.h"
#include "ui/texture.h"
#include "ui_animation/ui_tweener_animation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The title's "more games" strip: the maker's other apps, each with its image and badge. Opening
/// it fetches the images (HD on big screens, cached by the cross promotion); a tap on an app
/// opens it when installed, else puts its tracking link on the clipboard with a toast.
class MoreGamesStrip : public engine::Component {
 public:
  /// The units resource the title shows.
  static constexpr const char* kUnitsResource = "crossPromotion/units";

  /// The units of `resource` (a JSON array); none, with an error naming the resource, when it
  /// is missing or unreadable. Relative image paths are left as they are.
  static std::optional<std::vector<Quorvel::CrossPromotion::CPUnitData>> LoadUnits(std::string_view resource);

  /// Set by the scene: the promoted apps, one slot each (same order).
  std::vector<Quorvel::CrossPromotion::CPUnitData> units;
  /// Where each unit's image widget is.
  std::vector<engine::Ref<ui::Texture>> s_images;
  /// The strip shown while open.
  engine::Ref<engine::SceneObject> go_strip;
  /// Its "open" animation, played forward from the start on every open; none: it just shows.
  engine::Ref<UITweenerAnimation> ani_strip;
  /// What an image path without a scheme is relative to (ending in "/"); empty: the streaming folder.
  std::string imageBaseURL;
  /// The link's category and state parameters.
  std::string cpCategory = "moreGames";
  std::string cpState = "title";

  void open();
  void close();
  void onUnitTapped(int index);
  bool IsOpen() const;
  /// The URL fetched for an image path: as it is when it has a scheme, else under imageBaseURL.
  std::string ImageUrl(const std::string& path) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(const Quorvel::CrossPromotion::CPUnitData& unit, const std::shared_ptr<const engine::Image>& image);

  std::optional<std::uint64_t> fetchedToken_;
  std::vector<bool> requested_;
};
