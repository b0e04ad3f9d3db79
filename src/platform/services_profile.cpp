#include "platform/services_profile.h"

#include "engine/bounded_read.h"
#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <array>

namespace platform::services {
namespace {

using engine::Json;

constexpr double kLongestLatency = 60.0;
constexpr int kMostFetchesPerHour = 1000;
constexpr std::size_t kMostMessages = 20;
constexpr std::size_t kMostPairs = 50;
constexpr std::size_t kLongestText = 1000;

constexpr std::array<DependencyStatus, 8> kStatuses = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableOther,
};

struct Reader {
  std::string origin;
  std::optional<std::string> error;

  bool Fail(const std::string& what) {
    if (!error) error = "Services profile " + origin + ": " + what;
    return false;
  }

  bool Text(const Json& value, const std::string& at, std::string& out) {
    if (!value.is_string()) return Fail(at + " must be a text");
    out = value.get<std::string>();
    if (out.size() > kLongestText) return Fail(at + " must have at most " + std::to_string(kLongestText) + " bytes");
    return true;
  }

  bool Notification(const Json& json, const std::string& at, services::Notification& out) {
    if (!json.is_object()) return Fail(at + " must be an object");
    for (const auto& [key, value] : json.items()) {
      if (key == "title") {
        if (!Text(value, at + ".title", out.title)) return false;
      } else if (key == "body") {
        if (!Text(value, at + ".body", out.body)) return false;
      } else {
        return Fail("unknown key \"" + at + "." + key + "\"");
      }
    }
    return true;
  }

  bool Pairs(const Json& json, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
    if (!json.is_array()) return Fail(at + " must be an array");
    if (json.size() > kMostPairs) return Fail(at + " must have at most " + std::to_string(kMostPairs) + " entries");
    for (std::size_t i = 0; i < json.size(); i++) {
      const std::string where = at + "[" + std::to_string(i) + "]";
      const Json& pair = json[i];
      if (!pair.is_object()) return Fail(where + " must be an object");
      std::pair<std::string, std::string> entry;
      bool hasKey = false;
      for (const auto& [key, value] : pair.items()) {
        if (key == "key") {
          if (!Text(value, where + ".key", entry.first)) return false;
          hasKey = true;
        } else if (key == "value") {
          if (!Text(value, where + ".value", entry.second)) return false;
        } else {
          return Fail("unknown key \"" + where + "." + key + "\"");
        }
      }
      if (!hasKey || entry.first.empty()) return Fail(where + " has no key");
      out.push_back(std::move(entry));
    }
    return true;
  }

  bool OneMessage(const Json& json, const std::string& at, Message& out) {
    if (!json.is_object()) return Fail(at + " must be an object");
    for (const auto& [key, value] : json.items()) {
      bool ok = true;
      if (key == "from") {
        ok = Text(value, at + ".from", out.from);
      } else if (key == "link") {
        ok = Text(value, at + ".link", out.link);
      } else if (key == "notification") {
        out.notification.emplace();
        ok = Notification(value, at + ".notification", *out.notification);
      } else if (key == "data") {
        ok = Pairs(value, at + ".data", out.data);
      } else {
        ok = Fail("unknown key \"" + at + "." + key + "\"");
      }
      if (!ok) return false;
    }
    return true;
  }

  bool Fetch(const Json& json, ServicesProfile& profile) {
    if (!json.is_object()) return Fail("fetch must be an object");
    for (const auto& [key, value] : json.items()) {
      if (key == "outcome") {
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        if (text == "ok") {
          profile.fetchOutcome = FetchOutcome::Ok;
        } else if (text == "faulted") {
          profile.fetchOutcome = FetchOutcome::Faulted;
        } else if (text == "serverError") {
          profile.fetchOutcome = FetchOutcome::ServerError;
        } else {
          return Fail("fetch.outcome must be \"ok\", \"faulted\" or \"serverError\"");
        }
      } else if (key == "fetchesPerHour") {
        std::string why;
        const engine::JsonRead read = engine::JsonNumber<int>(json, key, {0, kMostFetchesPerHour},
                                                              "fetch.fetchesPerHour", profile.fetchesPerHour, why);
        if (read != engine::JsonRead::Ok) return Fail(why);
      } else {
        return Fail("unknown key \"fetch." + key + "\"");
      }
    }
    return true;
  }
};

}  // namespace

std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name) {
  for (const DependencyStatus status : kStatuses) {
    if (name == Name(status)) return status;
  }
  return std::nullopt;
}

std::variant<ServicesProfile, std::string> ServicesProfile::Parse(std::string_view text, std::string_view origin) {
  Reader reader{std::string(origin), std::nullopt};
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    reader.Fail(document.fault == engine::JsonFault::Syntax ? "not a JSON object: " + document.error
                                                            : std::string("not a JSON object"));
    return *reader.error;
  }
  ServicesProfile profile;
  for (const auto& [key, value] : document.json.items()) {
    if (key == "dependencyStatus") {
      const std::optional<DependencyStatus> status =
          value.is_string() ? DependencyStatusNamed(value.get<std::string>()) : std::nullopt;
      if (!status) {
        reader.Fail("dependencyStatus must be a status name such as \"Available\" or \"UnavailableMissing\"");
      } else {
        profile.dependencyStatus = *status;
      }
    } else if (key == "latency") {
      std::string why;
      if (engine::JsonNumber<double>(document.json, key, {0.0, kLongestLatency}, "latency", profile.latency, why) !=
          engine::JsonRead::Ok) {
        reader.Fail(why);
      }
    } else if (key == "fetch") {
      reader.Fetch(value, profile);
    } else if (key == "messages") {
      if (!value.is_array()) {
        reader.Fail("messages must be an array");
      } else if (value.size() > kMostMessages) {
        reader.Fail("messages must have at most " + std::to_string(kMostMessages) + " entries");
      } else {
        for (std::size_t i = 0; i < value.size() && !reader.error; i++) {
          Message message;
          if (reader.OneMessage(value[i], "messages[" + std::to_string(i) + "]", message)) {
            profile.messages.push_back(std::move(message));
          }
        }
      }
    } else {
      reader.Fail("unknown key \"" + key + "\"");
    }
    if (reader.error) break;
  }
  if (reader.error) return *reader.error;
  return profile;
}

std::optional<ServicesProfile> ServicesProfile::LoadFile(const std::filesystem::path& file, std::string& error) {
  const engine::FileRead read = engine::ReadWholeFile(file, engine::kDataFileLimit);
  if (!read) {
    error = "Services profile " + file.string() + ": cannot be read: " + read.error;
    return std::nullopt;
  }
  auto parsed = Parse(read.bytes, file.string());
  if (auto* why = std::get_if<std::string>(&parsed)) {
    error = *why;
    return std::nullopt;
  }
  return std::get<ServicesProfile>(std::move(parsed));
}

ServicesProfile ServicesProfile::LoadDefault() {
  const std::optional<std::string> text = engine::Resources::LoadText("sim/services");
  if (!text) {
    engine::Log::Error("Services profile sim/services: missing; the built-in one is used");
    return {};
  }
  auto parsed = Parse(*text, "sim/services");
  if (auto* error = std::get_if<std::string>(&parsed)) {
    engine::Log::Error(*error + "; the built-in one is used");
    return {};
  }
  return std::get<ServicesProfile>(std::move(parsed));
}

}  // namespace platform::services
