/*
 * Opening the strip starts one image fetch per unit on this component, and the finished images
 * come back through the shared OnImageFetched event to Show, which finds the slot by bundle IDs.
 * The subscription lasts from OnEnable to OnDisable, so images reach the slots only in between. A
 * tap goes its own way: it tries to open the installed app and otherwise copies a link.
 */
#include "screens/more_games_strip.h"

#include "android/toast_helper.h"
#include "engine/application.h"
#include "engine/clipboard.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "ui/localization.h"

using Quorvel::CrossPromotion::CPController;
using Quorvel::CrossPromotion::CPUnitData;

std::optional<std::vector<CPUnitData>> MoreGamesStrip::LoadUnits(std::string_view resource) {
  const std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) {
    engine::Log::Error("More games: there is no resource " + std::string(resource));
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<CPUnitData>> units = Quorvel::CrossPromotion::ReadCPUnits(*text, error);
  if (!units) engine::Log::Error("More games: " + std::string(resource) + ": " + error);
  return units;
}

std::string MoreGamesStrip::ImageUrl(const std::string& path) const {
  if (path.find("://") != std::string::npos) return path;
  const std::string base = imageBaseURL.empty()
                               ? "file://" + engine::Application::StreamingAssetsPath().generic_string() + "/"
                               : imageBaseURL;
  return base + path;
}

void MoreGamesStrip::OnEnable() {
  fetchedToken_ = CPController::OnImageFetched.Add(
      [self = engine::Ref<MoreGamesStrip>(this)](const CPUnitData& unit,
                                                 const std::shared_ptr<const engine::Image>& image, bool) {
        if (MoreGamesStrip* strip = self.Get()) strip->Show(unit, image);
      });
}

void MoreGamesStrip::OnDisable() {
  if (fetchedToken_) CPController::OnImageFetched.Remove(*fetchedToken_);
  fetchedToken_.reset();
  // Fetches stop with the component; the next open asks again (cached by then or not).
  requested_.clear();
}

bool MoreGamesStrip::IsOpen() const {
  const engine::SceneObject* strip = go_strip.Get();
  return strip != nullptr && strip->ActiveSelf();
}

void MoreGamesStrip::open() {
  if (engine::SceneObject* strip = go_strip.Get()) strip->SetActive(true);
  if (UITweenerAnimation* animation = ani_strip.Get()) animation->Play("open", true, true);
  // Flags already set survive the resize, so reopening without a disable in between asks for
  // nothing twice. With three units requested and a fourth added, only the fourth is fetched.
  requested_.resize(units.size(), false);
  const bool hd = CPController::shouldUseHDSize();
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (requested_[i]) continue;
    requested_[i] = true;
    // A copy gets the full URLs, so the stored unit keeps its relative paths and they are not
    // prefixed again on a later open.
    CPUnitData unit = units[i];
    unit.imagePath = ImageUrl(unit.imagePath);
    unit.imagePath_HD = ImageUrl(unit.imagePath_HD);
    StartRoutine(CPController::GetInstance()->fetchImage(std::move(unit), hd));
  }
}

void MoreGamesStrip::close() {
  if (engine::SceneObject* strip = go_strip.Get()) strip->SetActive(false);
}

void MoreGamesStrip::Show(const CPUnitData& unit, const std::shared_ptr<const engine::Image>& image) {
  for (std::size_t i = 0; i < units.size() && i < s_images.size(); ++i) {
    // Both IDs must match. The loop runs on after a match, so units that share the same pair all
    // get the image.
    if (units[i].bundleID_GP != unit.bundleID_GP || units[i].bundleID_iOS != unit.bundleID_iOS) continue;
    if (ui::Texture* texture = s_images[i].Get()) texture->SetImage(image);
  }
}

void MoreGamesStrip::onUnitTapped(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= units.size()) return;
  const CPUnitData& unit = units[static_cast<std::size_t>(index)];
  CPController& cp = *CPController::GetInstance();
  // A unit without a bundle ID counts as not installed and goes straight to the link.
  const std::string bundle = unit.getBundleID().value_or("");
  const bool installed = !bundle.empty() && cp.isAppInstalled(unit.urlScheme, bundle);
  // When the app is installed but fails to open, the tap falls through to the link, which is still
  // built with installed set to true.
  if (installed && cp.openInstalledApp(unit.urlScheme, bundle)) return;
  const std::optional<std::string> link = cp.getDynamicLink(unit, cpCategory, cpState, installed);
  if (!link) return;
  engine::Clipboard::SetText(*link);
  const auto shown = Quorvel::Android::ToastHelper().showToastShort(
      ui::Localization::GetOr("toast/linkCopied", "Link copied to the clipboard"));
  if (!shown.Ok()) engine::Log::Warning("More games: no toast: " + shown.ErrorText());
}
