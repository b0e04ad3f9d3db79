#include "services/cp_controller.h"

#include "android/package_manager_helper.h"
#include "engine/application.h"
#include "engine/image_decoder.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/screen.h"
#include "engine/storage.h"
#include "foundation/xml_serializer.h"
#include "platform/save_store.h"
#include "services/platform_info.h"
#include "services/platform_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace Quorvel::CrossPromotion {
namespace {

constexpr std::size_t kHdScreenSide = 768;
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool LooksLikePng(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

void Raise(const CPUnitData& unit, std::shared_ptr<const engine::Image> image, bool hd) {
  const std::shared_ptr<const engine::Image> copy = CPController::createUITexture2D(image);
  CPController::OnImageFetched.Raise(unit, copy, hd);
}

}  // namespace

AtomicEvent<const CPUnitData&, const std::shared_ptr<const engine::Image>&, bool> CPController::OnImageFetched;

CPController* CPController::GetInstance() {
  static CPController* const instance = new CPController();  // lives to the end of the run
  return instance;
}

std::string CPController::getCPUnitSaveFullPath(const CPUnitData& cpUnitData, bool targetHDImage) const {
  std::string key = cpUnitSavePathPrefix;
  key += targetHDImage ? cpUnitData.imagePath_HD : cpUnitData.imagePath;
  std::erase(key, ':');
  return key;
}

engine::Routine CPController::fetchImage(CPUnitData cpUnitData, bool targetHDImage) {
  const std::string key = getCPUnitSaveFullPath(cpUnitData, targetHDImage);
  if (XMLSerializer::Exists(key)) {
    if (std::optional<std::vector<std::uint8_t>> png = XMLSerializer::Load<std::vector<std::uint8_t>>(key)) {
      if (std::shared_ptr<engine::Image> image = engine::DecodeImage(*png)) {
        Raise(cpUnitData, std::move(image), targetHDImage);
        co_return;
      }
    }
    // A cached image that cannot be read is fetched again and its entry replaced.
    engine::Log::Warning("! Cannot read cached image " + engine::QuotedForLog(key) + ", fetching it again");
  }

  const std::string& url = targetHDImage ? cpUnitData.imagePath_HD : cpUnitData.imagePath;
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  co_await engine::WaitUntil{[request = request.get()] { return request->IsDone(); }};
  if (std::string error = request->Error(); !error.empty()) {
    engine::Log::Warning("! Cannot fetch image: " + error);
    co_return;
  }
  // Anything else than an image (an error page served as 200, say) counts as a failed request.
  std::shared_ptr<const engine::Image> received = LooksLikePng(request->Bytes()) ? request->Texture() : nullptr;
  if (!received) {
    engine::Log::Warning("! Cannot fetch image: " + engine::QuotedForLog(url) + " did not answer an image");
    co_return;
  }
  std::shared_ptr<const engine::Image> copy = createUITexture2D(received);
  OnImageFetched.Raise(cpUnitData, copy, targetHDImage);
  const std::vector<std::uint8_t> png = engine::EncodeImage(*copy);
  if (!png.empty()) platform::SaveStore::SaveTexture(key, png, XMLSerializer::SaveConfig());
}

std::shared_ptr<const engine::Image> CPController::createUITexture2D(std::shared_ptr<const engine::Image>& source) {
  auto copy = std::make_shared<engine::Image>();
  if (source) {
    copy->width = source->width;
    copy->height = source->height;
    copy->rgba = source->rgba;
  }
  source.reset();
  return copy;
}

bool CPController::shouldUseHDSize() {
  const engine::ScreenOrientation orientation = engine::Screen::Orientation();
  const bool portrait = orientation == engine::ScreenOrientation::Portrait ||
                        orientation == engine::ScreenOrientation::PortraitUpsideDown;
  const int side = portrait ? engine::Screen::Width() : engine::Screen::Height();
  return side > static_cast<int>(kHdScreenSide);
}

std::optional<std::string> CPController::getDynamicLink(const CPUnitData& cpUnitData, const std::string& cpCategory,
                                                        const std::string& cpState, bool installed) const {
  if (cpUnitData.dynamicLink.empty()) {
    engine::Log::Info("null dLink");
    return std::nullopt;
  }
  const PlatformInfo* current = PlatformSettings::GetCurrentPlatformInfo();
  const std::string sourceApp = current != nullptr ? current->bundleID : std::string();
  const std::string promoted = cpUnitData.getBundleID().value_or("");
  std::string link = cpUnitData.dynamicLink;
  link += "?link=" + cpUnitData.storeURL;
  link += "?cpc%3D" + cpCategory;
  link += "%26cps%3D" + cpState;
  link += "%26cpb%3D" + std::string(BadgeName(cpUnitData.badgeType));
  link += "%26fa%3D" + sourceApp;
  link += std::string("%26i%3D") + (installed ? "True" : "False");
  link += "&apn=" + promoted;
  link += "&ibi=" + promoted;
  engine::Log::Info(link);
  return link;
}

bool CPController::isAppInstalled(const std::string& /*urlScheme*/, const std::string& bundleID) const {
  if (engine::Application::IsDevMode()) return false;
  const Android::Result<std::string> info = Android::PackageManagerHelper::GetInstance()->GetPackageInfo(bundleID);
  if (!info.Ok()) {
    engine::Log::Warning("! Cannot ask whether " + engine::QuotedForLog(bundleID) +
                         " is installed: " + info.ErrorText());
    return false;
  }
  const nlohmann::json table = nlohmann::json::parse(info.Value(), nullptr, false);
  if (table.is_discarded() || !table.is_object()) return false;
  return !table.contains("error");
}

bool CPController::openInstalledApp(const std::string& /*urlScheme*/, const std::string& bundleID) const {
  const Android::Result<void> started = Android::PackageManagerHelper::GetInstance()->StartApplication(bundleID);
  if (!started.Ok()) {
    engine::Log::Warning("! Cannot open " + engine::QuotedForLog(bundleID) + ": " + started.ErrorText());
    return false;
  }
  return true;
}

}  // namespace Quorvel::CrossPromotion
