#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Chooses the UI's language: the device's on the first start (English when the table lacks
/// it), the player's stored choice afterwards. Hands the table to the toolkit's localization,
/// switches its language and tells listeners. The first one in the scenes registers itself; a
/// second destroys its object at once. It does not outlive its scene.
class LocalizationController : public engine::Component {
 public:
  // Scene data.
  /// The table, in the toolkit's comma-separated form; its bytes are all the toolkit gets.
  std::string localizatioCSV;
  /// A language name forced in development runs; ignored otherwise.
  std::string debugLanguage;
  /// Where the choice is stored in the key-value store.
  std::string saveName = "selectedLanguage";

  /// Raised after the language has been switched.
  static inline engine::Event<> OnLocalizationUpdate;

  /// The registered controller, or none.
  static LocalizationController* GetInstance();

  /// Takes the stored choice, gives the toolkit its table and picks the language.
  void init();
  /// The stored choice; empty when nothing is stored.
  std::string loadLanguage() const;
  /// The same as loadLanguage().
  std::string getCurrentLanguage() const;
  /// The language name of the device's language (debugLanguage in a development run, when set).
  std::string getCurrentDeviceLanguage() const;
  /// `language` when the table's header holds it exactly, else "english".
  std::string validateLanguage(const std::string& language) const;
  /// Whether the table's header holds `s` exactly.
  bool containLanguage(const std::string& s) const;
  /// Stores `to`, switches the toolkit and raises OnLocalizationUpdate; nothing at all when `to`
  /// is the stored choice (no choice stored reads as "english").
  void setCurrentLanguage(const std::string& to);
  /// The table's bytes, whatever `_path` the toolkit asks for.
  std::optional<std::vector<std::uint8_t>> loadFunction(const std::string& _path) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<LocalizationController> Instance;
};
