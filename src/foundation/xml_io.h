#pragma once

// Records to XML and back, generic over a field list that each record declares once:
//
//   struct GameData {
//     int coins = 0;
//     std::vector<std::string> bats{"b0"};
//     static constexpr auto Fields() {
//       return std::make_tuple(xml::Field("coins", &GameData::coins), xml::Field("bats", &GameData::bats));
//     }
//   };
//
// Enumerations are written by name, from their name table (engine/enum_names.h).

#include "engine/enum_names.h"
#include "foundation/date_time.h"

#include <pugixml.hpp>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace xml {

/// One entry of a record's field list: the element name and the member it is kept in.
template <typename Record, typename Member>
struct FieldInfo {
  std::string_view name;
  Member Record::*member;
};

/// Names a field for the field list; `name` must be the member's own name.
template <typename Record, typename Member>
constexpr FieldInfo<Record, Member> Field(std::string_view name, Member Record::*member) {
  return {name, member};
}

/// What a ranged field read outside its range becomes.
enum class Fallback {
  NearestBound,  // the bound it passed
  Default,       // the value the record is created with
};

/// A field whose stored number must lie within [min, max]: a value outside, even one too large
/// for the member's type, is replaced as `fallback` says, with a warning in the log, and the rest
/// of the record is kept.
template <typename Record, typename Member>
struct RangedFieldInfo {
  std::string_view name;
  Member Record::*member;
  Member min;
  Member max;
  Fallback fallback;
};

template <typename Record, typename Member>
requires std::is_arithmetic_v<Member>
constexpr RangedFieldInfo<Record, Member> Field(std::string_view name, Member Record::*member, Member min, Member max,
                                                Fallback fallback) {
  return {name, member, min, max, fallback};
}

template <typename T>
struct IsRangedField : std::false_type {};
template <typename Record, typename Member>
struct IsRangedField<RangedFieldInfo<Record, Member>> : std::true_type {};

/// A record: a type with a static field list (see the top of this file).
template <typename T>
concept Record = requires {
  T::Fields();
};

using engine::NamedEnum;

/// A type that writes and reads its own element content (SerializableDictionary).
template <typename T>
concept SelfSerializing = requires(const T& c, T& m, pugi::xml_node node, std::string& error) {
  { c.WriteXml(node, error) } -> std::same_as<bool>;
  { m.ReadXml(node, error) } -> std::same_as<bool>;
  { T::XmlTypeName() } -> std::convertible_to<std::string>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// ---- Names --------------------------------------------------------------------------------------

/// The class name without namespaces ("GameData").
std::string ShortName(const std::type_info& type);
/// `text` with its first letter upper-cased.
std::string Capitalized(std::string text);

/// The two names of a built-in value type: its element ("int") and its name inside the name of
/// a generic type ("Int32"); none for other types.
struct BuiltinName {
  std::string_view element;
  std::string_view generic;
};
template <typename T>
constexpr std::optional<BuiltinName> BuiltinNames() {
  // clang-format off
  if constexpr (std::is_same_v<T, std::string>) return BuiltinName{"string", "String"};
  else if constexpr (std::is_same_v<T, bool>) return BuiltinName{"boolean", "Boolean"};
  else if constexpr (std::is_same_v<T, int>) return BuiltinName{"int", "Int32"};
  else if constexpr (std::is_same_v<T, unsigned>) return BuiltinName{"unsignedInt", "UInt32"};
  else if constexpr (std::is_same_v<T, std::int64_t>) return BuiltinName{"long", "Int64"};
  else if constexpr (std::is_same_v<T, float>) return BuiltinName{"float", "Single"};
  else if constexpr (std::is_same_v<T, double>) return BuiltinName{"double", "Double"};
  else if constexpr (std::is_same_v<T, DateTime>) return BuiltinName{"dateTime", "DateTime"};
  else return std::nullopt;
  // clang-format on
}

/// The element name of a T as a list item or a document root ("string", "int", "GameData").
template <typename T>
std::string TypeName() {
  if constexpr (BuiltinNames<T>()) {
    return std::string(BuiltinNames<T>()->element);
  } else if constexpr (IsVector<T>::value) {
    return "ArrayOf" + Capitalized(TypeName<typename T::value_type>());
  } else if constexpr (SelfSerializing<T>) {
    return T::XmlTypeName();
  } else {
    static_assert(Record<T> || NamedEnum<T>, "the type has no XML form");
    static const std::string name = ShortName(typeid(T));
    return name;
  }
}

/// The name of a T inside the name of a generic type ("Int32", "Single", "CurrencyType").
template <typename T>
std::string GenericArgumentName() {
  if constexpr (requires { T::XmlGenericName(); }) {
    return T::XmlGenericName();
  } else if constexpr (BuiltinNames<T>()) {
    return std::string(BuiltinNames<T>()->generic);
  } else {
    return TypeName<T>();
  }
}

// ---- Scalar texts -------------------------------------------------------------------------------

/// The shortest text that reads back to the same value; "INF", "-INF" and "NaN" for the rest.
std::string FloatText(double value, bool single);
/// Reads a real written by FloatText (a leading "+" and surrounding white space allowed).
bool ParseFloat(std::string_view text, float& value);
bool ParseFloat(std::string_view text, double& value);
/// "true"/"false" (also "1"/"0" when reading).
bool ParseBool(std::string_view text, bool& value);
/// Strips XML white space (space, tab, CR, LF) from both ends.
std::string_view Trim(std::string_view text);
/// False, with the reason, when `text` is not UTF-8 made of characters that XML 1.0 allows.
bool IsXmlText(std::string_view text, std::string& error);
/// The text inside `element`; false when it holds elements instead.
bool ElementText(pugi::xml_node element, std::string& text, std::string& error);
/// Appends a child element named `name`.
pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name);
/// The first child element named `name`; empty when there is none.
pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name);
/// `text`, quoted and cut for an error message.
std::string Shown(std::string_view text);

using engine::EnumFromName;
using engine::EnumName;

// ---- Writing and reading ------------------------------------------------------------------------

template <typename T>
bool WriteContent(pugi::xml_node element, const T& value, std::string& error);
template <typename T>
bool ReadContent(pugi::xml_node element, T& value, std::string& error);

/// Appends <name>value</name> to `parent`.
template <typename T>
bool WriteElement(pugi::xml_node parent, std::string_view name, const T& value, std::string& error) {
  return WriteContent(AppendElement(parent, name), value, error);
}

template <typename T>
bool WriteScalar(pugi::xml_node element, const T& value, std::string& error) {
  std::string text;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!IsXmlText(value, error)) return false;
    text = value;
  } else if constexpr (std::is_same_v<T, bool>) {
    text = value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    text = FloatText(value, std::is_same_v<T, float>);
  } else if constexpr (std::is_integral_v<T>) {
    text = std::to_string(value);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    text = value.ToIso8601();
  } else {
    static_assert(NamedEnum<T>, "the type has no XML form");
    std::optional<std::string_view> name = EnumName(value);
    if (!name) {
      error = std::to_string(static_cast<long long>(value)) + " is not a value of " + TypeName<T>();
      return false;
    }
    text = std::string(*name);
  }
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
  return true;
}

template <typename T>
bool ReadScalar(pugi::xml_node element, T& value, std::string& error) {
  std::string raw;
  if (!ElementText(element, raw, error)) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    value = std::move(raw);
    return true;
  } else {
    const std::string_view text = Trim(raw);
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
      ok = ParseBool(text, value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      ok = ParseFloat(text, value);
    } else if constexpr (std::is_integral_v<T>) {
      std::string_view digits = text;
      if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
      T parsed{};
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
      ok = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
      if (ok) value = parsed;
    } else if constexpr (std::is_same_v<T, DateTime>) {
      std::optional<DateTime> parsed = DateTime::ParseIso8601(text);
      ok = parsed.has_value();
      if (ok) value = *parsed;
    } else {
      static_assert(NamedEnum<T>, "the type has no XML form");
      std::optional<T> parsed = EnumFromName<T>(text);
      ok = parsed.has_value();
      if (ok) value = *parsed;
    }
    if (!ok) error = Shown(text) + " is not a " + TypeName<T>();
    return ok;
  }
}

/// Logs "Save: <Record>.<field> <text> is outside <min> to <max>; using <used> (<why>)".
void WarnOutOfRange(std::string_view record, std::string_view field, std::string_view text, const std::string& min,
                    const std::string& max, const std::string& used, Fallback fallback);

template <typename T>
std::string NumberShown(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return FloatText(value, std::is_same_v<T, float>);
  } else {
    return std::to_string(value);
  }
}

/// Reads a ranged field's element into `out` (see RangedFieldInfo); false, with the reason, only
/// when the text is no number at all.
template <typename Record, typename Member>
bool ReadRanged(pugi::xml_node element, const RangedFieldInfo<Record, Member>& field, Member& out, std::string& error) {
  std::string raw;
  if (!ElementText(element, raw, error)) return false;
  const std::string_view text = Trim(raw);
  bool out_of_range = false;
  bool below = false;
  bool unordered = false;
  Member parsed{};
  if constexpr (std::is_same_v<Member, bool>) {
    static_assert(!std::is_same_v<Member, bool>, "a flag has no range");
  } else if constexpr (std::is_integral_v<Member>) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Read wider than the member, so a value past its type is out of range, not unreadable.
    long long wide = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      error = Shown(text) + " is not a " + TypeName<Member>();
      return false;
    }
    if (ec == std::errc::result_out_of_range) {
      out_of_range = true;
      below = digits.front() == '-';
    } else if (wide < static_cast<long long>(field.min) || wide > static_cast<long long>(field.max)) {
      out_of_range = true;
      below = wide < static_cast<long long>(field.min);
    } else {
      parsed = static_cast<Member>(wide);
    }
  } else {
    double wide = 0.0;
    if (!ParseFloat(text, wide)) {
      error = Shown(text) + " is not a " + TypeName<Member>();
      return false;
    }
    // NaN lies on neither side of the range: it passes neither test and has no nearest bound.
    out_of_range = !(wide >= static_cast<double>(field.min) && wide <= static_cast<double>(field.max));
    below = wide < static_cast<double>(field.min);
    unordered = wide != wide;
    if (!out_of_range) parsed = static_cast<Member>(wide);
  }
  if (out_of_range) {
    const Fallback fallback = unordered ? Fallback::Default : field.fallback;
    parsed = fallback == Fallback::NearestBound ? (below ? field.min : field.max) : Record{}.*(field.member);
    WarnOutOfRange(TypeName<Record>(), field.name, text, NumberShown(field.min), NumberShown(field.max),
                   NumberShown(parsed), fallback);
  }
  out = parsed;
  return true;
}

template <typename T>
bool WriteContent(pugi::xml_node element, const T& value, std::string& error) {
  if constexpr (SelfSerializing<T>) {
    return value.WriteXml(element, error);
  } else if constexpr (Record<T>) {
    return std::apply(
        [&](const auto&... field) {
          return (... && [&](const auto& f) {
            if (WriteElement(element, f.name, value.*(f.member), error)) return true;
            error = std::string(f.name) + ": " + error;
            return false;
          }(field));
        },
        T::Fields());
  } else if constexpr (IsVector<T>::value) {
    using Item = typename T::value_type;
    const std::string itemName = TypeName<Item>();
    for (const Item& item : value) {
      if (!WriteElement(element, itemName, item, error)) return false;
    }
    return true;
  } else {
    return WriteScalar(element, value, error);
  }
}

template <typename T>
bool ReadContent(pugi::xml_node element, T& value, std::string& error) {
  if constexpr (SelfSerializing<T>) {
    return value.ReadXml(element, error);
  } else if constexpr (Record<T>) {
    // A field whose element is missing keeps the value the record was created with.
    return std::apply(
        [&](const auto&... field) {
          return (... && [&](const auto& f) {
            const pugi::xml_node child = ChildElement(element, f.name);
            if (!child) return true;
            if constexpr (IsRangedField<std::decay_t<decltype(f)>>::value) {
              if (ReadRanged(child, f, value.*(f.member), error)) return true;
            } else {
              if (ReadContent(child, value.*(f.member), error)) return true;
            }
            error = std::string(f.name) + ": " + error;
            return false;
          }(field));
        },
        T::Fields());
  } else if constexpr (IsVector<T>::value) {
    using Item = typename T::value_type;
    const std::string itemName = TypeName<Item>();
    T items;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || itemName != child.name()) continue;
      Item item{};
      if (!ReadContent(child, item, error)) {
        error = itemName + " " + std::to_string(items.size()) + ": " + error;
        return false;
      }
      items.push_back(std::move(item));
    }
    value = std::move(items);
    return true;
  } else {
    return ReadScalar(element, value, error);
  }
}

// ---- Documents ----------------------------------------------------------------------------------

/// The indented text of `document`, with an XML declaration.
std::string DocumentText(const pugi::xml_document& document);
/// Parses `text` into `document`; false, with the reason, when it is not well-formed XML.
bool ParseDocument(pugi::xml_document& document, std::string_view text, std::string& error);

/// The XML document of `value`, its root element named after T, without namespace declarations.
template <typename T>
std::optional<std::string> ToDocument(const T& value, std::string& error) {
  pugi::xml_document document;
  if (!WriteContent(AppendElement(document, TypeName<T>()), value, error)) return std::nullopt;
  return DocumentText(document);
}

/// What reading a document found.
enum class ReadOutcome { Ok, Empty, Failed };

/// Reads a document written by ToDocument; Empty when it has no root element, Failed (with the
/// reason) when it is not XML, its root names another type or a value cannot be read.
template <typename T>
ReadOutcome FromDocument(std::string_view text, T& value, std::string& error) {
  pugi::xml_document document;
  if (!ParseDocument(document, text, error)) return ReadOutcome::Failed;
  const pugi::xml_node root = document.document_element();
  if (!root) return ReadOutcome::Empty;
  const std::string expected = TypeName<T>();
  if (expected != root.name()) {
    error = "the document holds <" + std::string(root.name()) + ">, not <" + expected + ">";
    return ReadOutcome::Failed;
  }
  T read{};
  if (!ReadContent(root, read, error)) return ReadOutcome::Failed;
  value = std::move(read);
  return ReadOutcome::Ok;
}

}  // namespace xml
