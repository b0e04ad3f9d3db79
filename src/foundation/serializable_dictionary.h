#pragma once

#include "foundation/xml_io.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/// A dictionary that writes and reads itself as XML: one <item> per entry, in enumeration order,
/// each holding <key><KeyType>k</KeyType></key><value><ValueType>v</ValueType></value>. Keys are
/// unique; a dictionary that was only added to enumerates in insertion order.
template <typename TKey, typename TValue>
class SerializableDictionary {
 public:
  static constexpr bool kSerializable = true;
  using Entry = std::pair<TKey, TValue>;

  /// Created empty.
  SerializableDictionary() = default;

  /// The value of `key`, added with a default value when missing.
  TValue& operator[](const TKey& key) {
    if (TValue* found = Find(key)) return *found;
    entries_.emplace_back(key, TValue{});
    return entries_.back().second;
  }
  /// The value of `key`, or none.
  TValue* Find(const TKey& key) {
    for (Entry& entry : entries_) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  const TValue* Find(const TKey& key) const { return const_cast<SerializableDictionary*>(this)->Find(key); }
  bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
  /// Adds the entry; false, changing nothing, when `key` is already there.
  bool Add(const TKey& key, TValue value) {
    if (ContainsKey(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  /// Removes the entry of `key`; false when there is none.
  bool Remove(const TKey& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  /// The schema query of the XML interface: none.
  std::nullptr_t GetSchema() const { return nullptr; }

  /// The root element's name: "SerializableDictionaryOf" + the key and value type names.
  static std::string XmlTypeName() {
    return "SerializableDictionaryOf" + xml::GenericArgumentName<TKey>() + xml::GenericArgumentName<TValue>();
  }

  /// Writes the entries into `element`.
  bool WriteXml(pugi::xml_node element, std::string& error) const {
    for (const auto& [key, value] : entries_) {
      pugi::xml_node item = xml::AppendElement(element, "item");
      if (!xml::WriteElement(xml::AppendElement(item, "key"), xml::TypeName<TKey>(), key, error) ||
          !xml::WriteElement(xml::AppendElement(item, "value"), xml::TypeName<TValue>(), value, error)) {
        return false;
      }
    }
    return true;
  }

  /// Replaces the entries by those in `element`; false, with the reason and nothing changed, when
  /// it holds anything but well-formed items or repeats a key.
  bool ReadXml(pugi::xml_node element, std::string& error) {
    SerializableDictionary check;
    for (pugi::xml_node item = element.first_child(); item; item = item.next_sibling()) {
      if (item.type() == pugi::node_pcdata && xml::Trim(item.value()).empty()) continue;
      if (item.type() == pugi::node_comment) continue;
      const std::string at = "item " + std::to_string(check.Count()) + ": ";
      if (item.type() != pugi::node_element || std::string_view(item.name()) != "item") {
        error = "only <item> elements may be in a dictionary";
        return false;
      }
      TKey key{};
      TValue value{};
      if (!ReadPart(item, "key", xml::TypeName<TKey>(), key, error) ||
          !ReadPart(item, "value", xml::TypeName<TValue>(), value, error)) {
        error = at + error;
        return false;
      }
      if (!check.Add(key, std::move(value))) {
        error = at + "the key is repeated";
        return false;
      }
    }
    *this = std::move(check);
    return true;
  }

  friend bool operator==(const SerializableDictionary&, const SerializableDictionary&) = default;

 private:
  template <typename T>
  static bool ReadPart(pugi::xml_node item, const char* part, const std::string& typeName, T& out, std::string& error) {
    const pugi::xml_node holder = xml::ChildElement(item, part);
    if (!holder) {
      error = std::string("<") + part + "> is missing";
      return false;
    }
    const pugi::xml_node element = xml::ChildElement(holder, typeName);
    if (!element) {
      error = std::string("<") + part + "> holds no <" + typeName + ">";
      return false;
    }
    return xml::ReadContent(element, out, error);
  }

  std::vector<Entry> entries_;
};
