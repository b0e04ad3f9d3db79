/*
 * Picks the UI language at start-up and carries it between the key-value store and the toolkit.
 * Creation registers the first controller and runs init, which reads the stored choice, hands the
 * toolkit a loader for the table, and then passes either that choice or the device's language to
 * setCurrentLanguage. No member keeps a copy of the choice: each query reads the store again.
 */
#include "services/localization_controller.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "engine/system_language.h"
#include "ui/localization.h"

#include <algorithm>

namespace {

constexpr const char* kEnglish = "english";

}  // namespace

LocalizationController* LocalizationController::GetInstance() { return Instance.Get(); }

void LocalizationController::OnCreate() {
  // The first one created wins: counting the scene's controllers instead would have two built
  // together both leave, and the game without a language.
  if (Instance) {
    engine::Log::Warning("More than 1 LocalizationController. Destroy");
    // This component goes with its object, so no member may be touched after this call.
    engine::DestroyNow(&Object());
    return;
  }
  Instance = this;
  init();
}

void LocalizationController::OnDestroy() {
  // A duplicate being destroyed must not clear the registration of the controller that won.
  if (Instance.Get() == this) Instance = {};
}

void LocalizationController::init() {
  const std::string stored = loadLanguage();
  // The toolkit may hold this function longer than the controller lives, so it captures a Ref and
  // yields no table once the controller is gone. It is set before the device's language is checked
  // against the languages the toolkit knows.
  ui::Localization::SetLoadFunction([self = engine::Ref<LocalizationController>(this)](
                                        const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
    if (const LocalizationController* c = self.Get()) return c->loadFunction(path);
    return std::nullopt;
  });
  if (stored.empty()) {
    setCurrentLanguage(validateLanguage(getCurrentDeviceLanguage()));
  } else {
    setCurrentLanguage(stored);
  }
}

std::string LocalizationController::loadLanguage() const { return engine::Prefs::GetString(saveName, ""); }

std::string LocalizationController::getCurrentLanguage() const { return loadLanguage(); }

std::string LocalizationController::getCurrentDeviceLanguage() const {
  if (engine::Application::IsDevMode() && !debugLanguage.empty()) return debugLanguage;
  using engine::SystemLanguage;
  // These names have to match the table's header letter for letter, because validateLanguage
  // compares whole strings: Portuguese gives "brazilian portuguese", and a header holding only
  // "portuguese" would end in English. Chinese without a stated script counts as traditional.
  switch (engine::Application::DeviceLanguage()) {
    case SystemLanguage::French:
      return "french";
    case SystemLanguage::German:
      return "german";
    case SystemLanguage::Indonesian:
      return "indonesian";
    case SystemLanguage::Japanese:
      return "japanese";
    case SystemLanguage::Korean:
      return "korean";
    case SystemLanguage::Portuguese:
      return "brazilian portuguese";
    case SystemLanguage::Russian:
      return "russian";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseTraditional:
      return "t.chinese";
    case SystemLanguage::ChineseSimplified:
      return "s.chinese";
    case SystemLanguage::Spanish:
      return "spanish";
    default:
      return kEnglish;
  }
}

std::string LocalizationController::validateLanguage(const std::string& language) const {
  return containLanguage(language) ? language : kEnglish;
}

bool LocalizationController::containLanguage(const std::string& s) const {
  const std::vector<std::string>& known = ui::Localization::KnownLanguages();
  return std::find(known.begin(), known.end(), s) != known.end();
}

void LocalizationController::setCurrentLanguage(const std::string& to) {
  if (engine::Prefs::GetString(saveName, kEnglish) == to) return;
  // Stored before the event is raised, so a listener that calls getCurrentLanguage reads the new
  // choice.
  engine::Prefs::SetString(saveName, to);
  ui::Localization::SetLanguage(to);
  OnLocalizationUpdate.Raise();
}

std::optional<std::vector<std::uint8_t>> LocalizationController::loadFunction(const std::string&) const {
  return std::vector<std::uint8_t>(localizatioCSV.begin(), localizatioCSV.end());
}
