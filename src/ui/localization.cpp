/*
 * Holds the translation table, picks the current language and answers lookups by key. The table
 * loads at most once for each load function given, on the first call that needs it, or directly
 * through LoadCsv. A new table is parsed and checked in full before it replaces the old one, and
 * listeners are told last. Lookups index a row by the language's column, so LoadCsv gives every
 * row one value per language. The state is a plain static that ForgetRun empties.
 */
#include "ui/localization.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "ui/system.h"

#include <algorithm>
#include <map>

namespace ui {
namespace {

constexpr const char* kLanguageKey = "Language";

struct State {
  Localization::LoadFunction load;
  bool loaded = false;
  std::vector<std::string> languages;
  // The transparent comparator lets a string_view key be looked up without building a string.
  std::map<std::string, std::vector<std::string>, std::less<>> texts;
  std::string language;
  // Stays at -1 until a language is resolved; otherwise it indexes both languages and each row of
  // texts.
  int column = -1;
  engine::Event<> onLocalize;
};

State& Shared() {
  static State state;
  return state;
}

// RFC 4180 fields: commas, quotes with "" inside, line breaks inside quotes, CRLF or LF rows.
bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::string& error) {
  // Drops a UTF-8 byte order mark, which would otherwise start the first field and turn its
  // opening quote into plain text.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    // An empty line yields one empty field and is left out of the rows.
    const bool blank = row.size() == 1 && row[0].empty();
    if (!blank) rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote is one character of text and a single one closes the
        // field, so "a ""b""" reads as a "b".
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          i++;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') line++;
        field += c;
      }
      continue;
    }
    // A quote opens a quoted field only at the field's start; in a"b it is kept as text.
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r') {
      // Part of a CRLF row end; a lone CR is dropped too.
    } else if (c == '\n') {
      endRow();
      line++;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) {
    error = "a quoted field opened on or before line " + std::to_string(line) + " is never closed";
    return false;
  }
  // Ends a last row that has no line break after it. When the text does end in one, both are empty
  // and no extra row appears.
  if (!field.empty() || !row.empty()) endRow();
  return true;
}

std::string Unescape(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); i++) {
    // Only a backslash followed by n is converted; other backslashes stay as written.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      i++;
    } else {
      out += s[i];
    }
  }
  return out;
}

void EnsureLoaded(State& state) {
  System::EnsureRun();
  if (state.loaded) return;
  // Set before the load function is called, so a lookup made from inside it does not load again
  // and a failed load is not repeated at every lookup.
  state.loaded = true;
  if (!state.load) return;
  std::optional<std::vector<std::uint8_t>> bytes = state.load("Localization");
  if (!bytes) {
    engine::Log::Warning("Localization: the load function gave no table");
    return;
  }
  Localization::LoadCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

int ColumnOf(const State& state, std::string_view language) {
  auto it = std::find(state.languages.begin(), state.languages.end(), language);
  return it == state.languages.end() ? -1 : static_cast<int>(it - state.languages.begin());
}

void ResolveLanguage(State& state) {
  if (state.column >= 0 || state.languages.empty()) return;
  std::string stored = engine::Prefs::GetString(kLanguageKey, "");
  int column = ColumnOf(state, stored);
  // A missing or unknown stored language falls back to the first column. The fallback is not
  // written to the preferences, so a later table that has the stored language can still restore
  // it.
  if (column < 0) column = 0;
  state.column = column;
  state.language = state.languages[static_cast<std::size_t>(column)];
}

}  // namespace

void Localization::SetLoadFunction(LoadFunction load) {
  State& state = Shared();
  // Comes before the assignment because the start of a new run calls ForgetRun, which would wipe
  // the load function just given.
  System::EnsureRun();
  state.load = std::move(load);
  state.loaded = false;
  EnsureLoaded(state);
}

bool Localization::LoadCsv(std::string_view csv) {
  State& state = Shared();
  System::EnsureRun();
  state.loaded = true;
  std::vector<std::vector<std::string>> rows;
  std::string error;
  if (!ParseCsv(csv, rows, error)) {
    engine::Log::Error("Localization: the table is malformed (" + error + "); the old table is kept");
    return false;
  }
  if (rows.empty() || rows[0].size() < 2) {
    engine::Log::Error("Localization: the table needs a header row \"KEY,<language>,...\"; the old table is kept");
    return false;
  }
  // The first header cell is skipped and empty cells at the end are trimmed: KEY,english,french,,
  // names two languages.
  std::vector<std::string> languages(rows[0].begin() + 1, rows[0].end());
  while (!languages.empty() && languages.back().empty()) languages.pop_back();
  if (languages.empty()) {
    engine::Log::Error("Localization: the table's header names no language; the old table is kept");
    return false;
  }
  std::map<std::string, std::vector<std::string>, std::less<>> texts;
  for (std::size_t r = 1; r < rows.size(); r++) {
    std::vector<std::string>& row = rows[r];
    if (row.empty() || row[0].empty()) continue;
    std::vector<std::string> values;
    // Short rows are padded and extra cells dropped. With two languages, the row OK,Fine becomes
    // "Fine" and "", so indexing by column stays in range.
    for (std::size_t c = 1; c <= languages.size(); c++) values.push_back(c < row.size() ? Unescape(row[c]) : "");
    if (!texts.emplace(row[0], std::move(values)).second) {
      engine::Log::Warning("Localization: the key \"" + row[0] + "\" is repeated; its first row is used");
    }
  }
  const std::string previous = state.language;
  state.languages = std::move(languages);
  state.texts = std::move(texts);
  // The language is kept by name, not by position, since the new table may order its columns
  // differently. If it is gone, the stored preference is tried next, then the first column.
  state.column = previous.empty() ? -1 : ColumnOf(state, previous);
  if (state.column >= 0) {
    state.language = previous;
  } else {
    state.language.clear();
    ResolveLanguage(state);
  }
  state.onLocalize.Raise();
  return true;
}

const std::vector<std::string>& Localization::KnownLanguages() {
  State& state = Shared();
  EnsureLoaded(state);
  return state.languages;
}

const std::string& Localization::Language() {
  State& state = Shared();
  EnsureLoaded(state);
  ResolveLanguage(state);
  return state.language;
}

void Localization::SetLanguage(const std::string& language) {
  State& state = Shared();
  EnsureLoaded(state);
  const int column = ColumnOf(state, language);
  // Checked before any change, so an unknown name leaves the column, the preference and the
  // listeners untouched.
  if (column < 0) {
    engine::Log::Warning("Localization: the table has no language \"" + language + "\"; the language stays");
    return;
  }
  state.column = column;
  state.language = language;
  engine::Prefs::SetString(kLanguageKey, language);
  state.onLocalize.Raise();
}

std::string Localization::Get(std::string_view key) {
  State& state = Shared();
  EnsureLoaded(state);
  ResolveLanguage(state);
  auto it = state.texts.find(key);
  if (it == state.texts.end() || state.column < 0) return std::string(key);
  const std::string& value = it->second[static_cast<std::size_t>(state.column)];
  // An untranslated text shows its key rather than a blank; Exists still answers true for such a
  // key.
  return value.empty() ? std::string(key) : value;
}

bool Localization::Exists(std::string_view key) {
  State& state = Shared();
  EnsureLoaded(state);
  return state.texts.contains(key);
}

std::string Localization::GetOr(std::string_view key, std::string_view fallback) {
  State& state = Shared();
  EnsureLoaded(state);
  ResolveLanguage(state);
  auto it = state.texts.find(key);
  if (it == state.texts.end() || state.column < 0) return std::string(fallback);
  const std::string& value = it->second[static_cast<std::size_t>(state.column)];
  return value.empty() ? std::string(fallback) : value;
}

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); i++) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      // Accepts one or two characters between the braces, so {} and {100} stay as text. The limit
      // also keeps the number conversion below from overflowing.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        const std::string_view digits = pattern.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          const std::size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += args[index];
            // Jumps to the closing brace, which the loop then steps past. Inserted text is not
            // scanned again, so an argument that itself contains {1} appears as it is.
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

engine::Event<>& Localization::OnLocalize() {
  // Joining a run first, so that the run's start does not drop this subscription.
  System::EnsureRun();
  return Shared().onLocalize;
}

void Localization::ForgetRun() {
  State& state = Shared();
  state.load = nullptr;
  state.loaded = false;
  state.languages.clear();
  state.texts.clear();
  state.language.clear();
  state.column = -1;
  // Subscriptions end with the run too, so listeners from the last run are not called in the next.
  state.onLocalize.Clear();
}

}  // namespace ui
