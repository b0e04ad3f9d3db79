#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "foundation/guarded_entry.h"
#include "foundation/serializable_dictionary.h"
#include "progression/currency_type.h"

#include <string>

/// The store of owned amounts per currency kind, kept in the save store (savePath) and seeded
/// from a shipped default document on first use. One per application; it survives scene loads.
/// The static operations act on the registered store; every change is saved at once.
class CurrencySystem : public engine::Component {
 public:
  /// Resources path of the default amounts (an XML text resource).
  std::string defaultSettingPath = "xml/currencySystem/defaultCurrencySetting";
  /// Entry name in the save store.
  std::string savePath = "currencySetting.xml";
  /// Shows the debug panel ("+B.Coin", "-B.Coin").
  bool useDebugMode = false;

  /// Raised with the kind and its new amount after each change.
  static inline engine::Event<CurrencyType, float> OnCurrencyOwnedChanged;

  /// Adds `amount` (negative allowed) to the kind, raises the event and saves; a non-finite
  /// amount is refused and logged.
  static void AddCurrency(CurrencyType type, float amount);
  /// Takes `amount` off when enough is owned (raising the event and saving); false, changing nothing, otherwise.
  static bool ReduceCurrency(CurrencyType type, float amount);
  /// True when `targetAmount` <= the amount owned.
  static bool IsEnoughCurrency(CurrencyType type, float targetAmount);
  /// The amount owned of the kind.
  static float CurrencyOwned(CurrencyType type);
  /// Writes the amounts under the registered store's savePath; nothing without a registered store.
  static void Save();
  /// Replaces the amounts by the stored ones; false when there is no entry, or it was unreadable
  /// (then kept as "<savePath>.corrupt-<UTC time>").
  static bool Load();
  /// Replaces the amounts by the default document's and saves them.
  static void LoadDefaultSettings();
  /// The registered store, or none.
  static CurrencySystem* Instance() { return _Instance.Get(); }

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  static void ReplaceAmounts(SerializableDictionary<CurrencyType, float> amounts, std::string_view source);

  static inline SerializableDictionary<CurrencyType, float> _CurrencyOwned;
  static inline engine::Ref<CurrencySystem> _Instance;
  static inline std::string _DefaultSettingPath;
  // Held back when the store could not answer at start-up (writing could replace amounts it
  // never showed); an unreadable entry not yet moved aside is tried again before each save.
  static inline GuardedEntry _entry;
};
