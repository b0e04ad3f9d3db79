#pragma once

#include "engine/draw_list.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DLCLoader;

// The season's content as the game uses it, read from the bundles the DLC loader holds. Each
// part is none when its bundle is not loaded or holds nothing usable; the game then draws its
// own look for that part.

/// The field's colours for the season.
struct FieldTheme {
  engine::Color grass;
  engine::Color dirt;
  engine::Color wall;
  engine::Color lights;
};

/// A picture with a line of text over it (the title's banner, the sign behind the plate).
struct SeasonPicture {
  std::shared_ptr<const engine::Image> image;
  std::string text;
  engine::Color textColour;
};

struct SeasonPack {
  std::optional<SeasonPicture> titleBanner;
  std::optional<FieldTheme> field;
  std::optional<SeasonPicture> sign;

  bool Empty() const { return !titleBanner && !field && !sign; }
};

/// The bundles of the season, by the names they have in the table.
inline constexpr const char* kSeasonBannerBundle = "season/banner";
inline constexpr const char* kSeasonFieldBundle = "season/field";
inline constexpr const char* kSeasonSignBundle = "season/sign";

/// "#RRGGBB" or "#RRGGBBAA"; none otherwise.
std::optional<engine::Color> ReadHexColour(std::string_view text);
/// {"grass", "dirt", "wall", "lights"}: each a colour, all required. None with `error` otherwise.
std::optional<FieldTheme> ReadFieldTheme(std::string_view json, std::string& error);
/// {textKey: text of at most 40 bytes, colourKey: colour}. None with `error` otherwise; the
/// picture's image is left empty.
std::optional<SeasonPicture> ReadPictureText(std::string_view json, std::string_view textKey,
                                             std::string_view colourKey, std::string& error);

/// What `loader` holds of the season (none: nothing). A bundle that is loaded but holds a bad
/// part gives a warning naming it, and that part is left out.
SeasonPack ReadSeasonPack(const DLCLoader* loader);
