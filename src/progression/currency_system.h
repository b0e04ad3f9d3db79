#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "foundation/guarded_entry.h"
#include "foundation/serializable_dictionary.h"
#include "progression/currency_type.h"

#include <pugixml.hpp>

#include <string>

/// An owned amount. Held as a double, so whole amounts stay exact up to kMaxCurrencyAmount (a
/// float rounds past 2^24); stored as the <float> element it always was, with its exact text.
struct CurrencyAmount {
  double value = 0.0;

  static std::string XmlTypeName() { return "float"; }
  static std::string XmlGenericName() { return "Single"; }
  bool WriteXml(pugi::xml_node element, std::string& error) const;
  bool ReadXml(pugi::xml_node element, std::string& error);
  friend bool operator==(const CurrencyAmount&, const CurrencyAmount&) = default;
};

/// Amounts are held within +-kMaxCurrencyAmount: the sum of any two is below 2^53, so every
/// whole sum is exact.
inline constexpr double kMaxCurrencyAmount = 1e15;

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
  static inline engine::Event<CurrencyType, double> OnCurrencyOwnedChanged;

  /// Adds `amount` (negative allowed) to the kind, raises the event and saves; a non-finite
  /// amount is refused and logged, and a sum past +-kMaxCurrencyAmount stops there (logged).
  static void AddCurrency(CurrencyType type, double amount);
  /// Takes `amount` off when enough is owned (raising the event and saving); false, changing nothing, otherwise.
  static bool ReduceCurrency(CurrencyType type, double amount);
  /// True when `targetAmount` <= the amount owned.
  static bool IsEnoughCurrency(CurrencyType type, double targetAmount);
  /// The amount owned of the kind.
  static double CurrencyOwned(CurrencyType type);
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
  using Amounts = SerializableDictionary<CurrencyType, CurrencyAmount>;
  /// Takes `amounts` in; false, changing nothing, when `refuseOutOfRange` and one is out of range
  /// (the shipped defaults); a stored amount out of range keeps the nearest bound instead.
  static bool ReplaceAmounts(Amounts amounts, std::string_view source, bool refuseOutOfRange);
  /// Stores `owned`, held within the range, raises the event and saves.
  static void Change(CurrencyType type, double owned);

  static inline Amounts _CurrencyOwned;
  static inline engine::Ref<CurrencySystem> _Instance;
  static inline std::string _DefaultSettingPath;
  // Held back when the store could not answer at start-up (writing could replace amounts it
  // never showed); an unreadable entry not yet moved aside is tried again before each save.
  static inline GuardedEntry _entry;
};
