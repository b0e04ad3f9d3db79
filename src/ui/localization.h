#pragma once

#include "engine/event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// The UI's translations: a comma-separated table whose header row names the languages
/// ("KEY,english,french,..."; fields may be quoted, with "" for a quote, and "\n" stands for a
/// line break) and whose rows give a key and its text per language. The table is read from the
/// load function, asked for the path "Localization", as soon as one is given. The current
/// language is kept in the key-value store under "Language" and restored by itself; without
/// one, the table's first language is used. Main thread only; state lasts one engine run.
class Localization {
 public:
  using LoadFunction = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;

  /// Where the table comes from; reads the table from it now, so labels that showed their keys
  /// before it came are refreshed (OnLocalize).
  static void SetLoadFunction(LoadFunction load);
  /// Reads `csv` as the table now. A malformed table (an open quote, no header, no language)
  /// is a logged error that keeps the table as it was; answers success.
  static bool LoadCsv(std::string_view csv);

  /// The languages of the table's header, in order.
  static const std::vector<std::string>& KnownLanguages();
  /// The current language; empty when the table has none.
  static const std::string& Language();
  /// Switches to `language` (a name of the header, compared exactly), stores it and refreshes
  /// the labels (OnLocalize). An unknown name is a warning and changes nothing.
  static void SetLanguage(const std::string& language);
  /// The text of `key` in the current language; the key itself when there is none.
  static std::string Get(std::string_view key);
  /// True when the table has `key`.
  static bool Exists(std::string_view key);
  /// The text of `key` in the current language; `fallback` when the table lacks the key or its
  /// text there is empty.
  static std::string GetOr(std::string_view key, std::string_view fallback);

  /// Raised after the language changed or a new table was read.
  static engine::Event<>& OnLocalize();

  /// Forgets the table and the language (the UI system calls this when a new run begins).
  static void ForgetRun();
};

/// `pattern` with "{0}", "{1}", ... replaced by `args` in order; a placeholder without an
/// argument stays as it is.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace ui
