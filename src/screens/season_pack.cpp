/*
 * Builds a SeasonPack from the bundles the DLC loader holds. ReadSeasonPack handles the banner,
 * the sign and the field separately, so a part that fails is left empty without stopping the
 * others. The JSON readers only fill in an error text; the callers that know the bundle's name
 * turn it into a warning. ReadFieldTheme and ReadPictureText work on plain text and need no
 * loader.
 */
#include "screens/season_pack.h"

#include "engine/json_data.h"
#include "engine/log.h"
#include "services/dlc_loader.h"

#include <charconv>

namespace {

// Longer would not fit on the banner or the sign.
constexpr std::size_t kMaxPictureText = 40;

// Expects error to be empty on entry. A null value with an empty error is taken as a missing key,
// while a message that JsonField has set is kept.
std::optional<engine::Color> ColourField(const engine::Json& object, std::string_view key, std::string& error) {
  const engine::Json* value = engine::JsonField(object, key, engine::JsonType::Text, std::string(key), error);
  if (value == nullptr) {
    if (error.empty()) error = std::string(key) + " is missing";
    return std::nullopt;
  }
  std::optional<engine::Color> colour = ReadHexColour(value->get<std::string>());
  if (!colour) error = std::string(key) + " must be a colour \"#RRGGBB\"";
  return colour;
}

std::optional<engine::Json> Object(std::string_view json, std::string& error) {
  engine::JsonDocument document = engine::ParseJson(json, engine::JsonTop::Object);
  if (!document) {
    error = document.error;
    return std::nullopt;
  }
  // The document is local, so its value is moved out rather than copied.
  return std::move(document.json);
}

// The named asset's text, or none with a warning naming the bundle and the asset.
std::optional<std::string> AssetText(const DLCLoadedBundle& bundle, const char* bundleName, const std::string& asset) {
  const std::shared_ptr<const DLCAsset> loaded = bundle.Load(asset);
  std::optional<std::string> text = loaded ? loaded->Text() : std::nullopt;
  if (!text) engine::Log::Warning(std::string("Season: ") + bundleName + " has no text \"" + asset + "\"");
  return text;
}

// Reads the image first and then its text, and returns a picture only when both are usable, so a
// SeasonPicture from here has an image.
std::optional<SeasonPicture> Picture(const DLCLoader& loader, const char* bundleName, const std::string& image,
                                     const std::string& textAsset, std::string_view textKey,
                                     std::string_view colourKey) {
  const DLCLoadedBundle* bundle = loader.GetBundle(bundleName);
  // No warning here: a bundle that is not loaded is an expected case, unlike a loaded one with bad
  // contents.
  if (bundle == nullptr) return std::nullopt;
  const std::shared_ptr<const DLCAsset> picture = bundle->Load(image);
  std::shared_ptr<const engine::Image> decoded = picture ? picture->Image() : nullptr;
  if (!decoded) {
    engine::Log::Warning(std::string("Season: ") + bundleName + " has no picture \"" + image + "\"");
    return std::nullopt;
  }
  const std::optional<std::string> text = AssetText(*bundle, bundleName, textAsset);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<SeasonPicture> read = ReadPictureText(*text, textKey, colourKey, error);
  if (!read) {
    engine::Log::Warning(std::string("Season: ") + bundleName + " \"" + textAsset + "\": " + error);
    return std::nullopt;
  }
  // ReadPictureText leaves the image empty, so it is filled in here.
  read->image = std::move(decoded);
  return read;
}

}  // namespace

std::optional<engine::Color> ReadHexColour(std::string_view text) {
  // The length is tested first, so front() is not called on empty text.
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
  // Alpha stays at 1 when the text has only six digits.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters give i = 0, 1 and 2, as 3 * 2 + 1 = 7 is no longer below the size; nine
  // characters give a fourth pass for alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    const char* first = text.data() + 1 + i * 2;
    const auto [end, fault] = std::from_chars(first, first + 2, value, 16);
    // Both digits must be used: in "1G" from_chars stops after the 1 without a fault, and only the
    // end check refuses it.
    if (fault != std::errc() || end != first + 2) return std::nullopt;
    // Maps 0 to 255 onto 0 to 1, so "80" is 128 / 255, about 0.502.
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<FieldTheme> ReadFieldTheme(std::string_view json, std::string& error) {
  error.clear();
  const std::optional<engine::Json> top = Object(json, error);
  if (!top) return std::nullopt;
  FieldTheme theme;
  // Pairs each key with the field it fills. The first bad colour ends the loop, so error names
  // that key and no half-filled theme is returned.
  for (auto [key, colour] : {std::pair{"grass", &theme.grass}, std::pair{"dirt", &theme.dirt},
                             std::pair{"wall", &theme.wall}, std::pair{"lights", &theme.lights}}) {
    const std::optional<engine::Color> read = ColourField(*top, key, error);
    if (!read) return std::nullopt;
    *colour = *read;
  }
  return theme;
}

std::optional<SeasonPicture> ReadPictureText(std::string_view json, std::string_view textKey,
                                             std::string_view colourKey, std::string& error) {
  // An old message left in error would hide the "is missing" text below, which is written only
  // when error is empty.
  error.clear();
  const std::optional<engine::Json> top = Object(json, error);
  if (!top) return std::nullopt;
  const engine::Json* text = engine::JsonField(*top, textKey, engine::JsonType::Text, std::string(textKey), error);
  if (text == nullptr) {
    if (error.empty()) error = std::string(textKey) + " is missing";
    return std::nullopt;
  }
  SeasonPicture picture;
  picture.text = text->get<std::string>();
  // size() counts bytes, not letters: in UTF-8 an accented letter such as "é" takes two of the 40.
  // Exactly 40 bytes still pass.
  if (picture.text.size() > kMaxPictureText) {
    error = std::string(textKey) + " is longer than " + std::to_string(kMaxPictureText) + " bytes";
    return std::nullopt;
  }
  const std::optional<engine::Color> colour = ColourField(*top, colourKey, error);
  if (!colour) return std::nullopt;
  picture.textColour = *colour;
  return picture;
}

SeasonPack ReadSeasonPack(const DLCLoader* loader) {
  SeasonPack pack;
  // Without a loader the pack is empty, so callers need no null check of their own.
  if (loader == nullptr) return pack;
  pack.titleBanner = Picture(*loader, kSeasonBannerBundle, "title_banner", "banner", "caption", "captionColour");
  pack.sign = Picture(*loader, kSeasonSignBundle, "outfield_sign", "sign", "text", "textColour");
  // The field has no picture, only a text asset, so it does not go through Picture.
  if (const DLCLoadedBundle* field = loader->GetBundle(kSeasonFieldBundle)) {
    if (const std::optional<std::string> text = AssetText(*field, kSeasonFieldBundle, "field_theme")) {
      std::string error;
      pack.field = ReadFieldTheme(*text, error);
      if (!pack.field)
        engine::Log::Warning(std::string("Season: ") + kSeasonFieldBundle + " \"field_theme\": " + error);
    }
  }
  return pack;
}
