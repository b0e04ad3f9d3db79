/*
 * Looks a setting up in the environment first, then in a map filled from one JSON resource. The
 * map is built lazily, by the first lookup the environment does not answer, and is shared by all
 * callers behind one mutex. It is rebuilt after Reload marks it stale, or when a running engine
 * reports another resources folder than the one it was read for.
 */
#include "engine/settings.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct Cache {
  std::mutex mutex;
  bool loaded = false;
  std::filesystem::path from;
  std::map<std::string, std::string, std::less<>> values;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

void Load(Cache& cache) {
  cache.values.clear();
  // Set before anything can fail, so a missing or malformed file leaves an empty map instead of
  // being read again by each Get.
  cache.loaded = true;
  cache.from = Engine::Exists() ? Application::ResourcesPath() : std::filesystem::path();
  if (!Engine::Exists()) return;
  std::optional<std::string> text = Resources::LoadText("config/settings");
  if (!text) return;
  // With exceptions off, a syntax error gives a discarded value, which the is_object test below
  // also catches.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Error("Settings: config/settings is not a JSON object; using the environment only");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      cache.values[key] = value.get<std::string>();
    } else {
      // Other types keep their JSON text: 8080 becomes "8080" and true becomes "true".
      cache.values[key] = value.dump();
    }
  }
}

}  // namespace

std::string Settings::EnvName(std::string_view key) {
  std::string name = "SLUGGER_";
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

std::optional<std::string> Settings::Get(std::string_view key) {
  // A variable set to an empty string still counts as set and hides the file's value.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // A new engine may read another resources folder.
  if (!cache.loaded || (Engine::Exists() && cache.from != Application::ResourcesPath())) Load(cache);
  auto it = cache.values.find(key);
  if (it == cache.values.end()) return std::nullopt;
  return it->second;
}

void Settings::Reload() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.loaded = false;
}

}  // namespace engine
