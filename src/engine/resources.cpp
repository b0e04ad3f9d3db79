/*
 * Turns an extensionless path into the text of one file under the resources folder, and keeps
 * named builders in the Engine's template table. A load checks the path before it touches the
 * disk, then sorts the files with a matching stem and reads the first. Instantiating looks a
 * builder up and runs it inside a build scope.
 */
#include "engine/resources.h"

#include "engine/bounded_read.h"
#include "engine/engine.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Which file wins when several share a name: data formats first, in this order.
int ExtensionRank(const fs::path& ext) {
  static const std::array<const char*, 5> order = {".json", ".xml", ".csv", ".txt", ".bytes"};
  for (std::size_t i = 0; i < order.size(); i++) {
    if (ext == order[i]) return static_cast<int>(i);
  }
  // An unlisted extension ranks 5, behind the listed ones, so it wins only when none of those
  // shares the stem.
  return static_cast<int>(order.size());
}

// Judges the text alone, without asking the disk: "a/../b" is refused although it would end up
// inside.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  for (const fs::path& part : fs::path(path)) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!StaysInside(path)) {
    Log::Warning("Resources: refused path \"" + std::string(path) + "\": it leaves the resources folder");
    return std::nullopt;
  }
  const fs::path relative(path);
  const fs::path folder = Application::ResourcesPath() / relative.parent_path();
  // The last part is kept whole, so "a.b" finds a.b.json.
  const std::string stem = relative.filename().string();
  std::vector<fs::path> matches;
  // With an error code, a folder that cannot be opened gives an empty walk instead of an exception
  // and ends in the missing-resource warning.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().stem() == stem) matches.push_back(entry.path());
  }
  if (matches.empty()) {
    Log::Warning("Resources: no resource \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  std::sort(matches.begin(), matches.end(), [](const fs::path& a, const fs::path& b) {
    const int ra = ExtensionRank(a.extension());
    const int rb = ExtensionRank(b.extension());
    // Directory order is unspecified; comparing paths on equal rank keeps the choice the same on
    // every run.
    return ra != rb ? ra < rb : a < b;
  });
  FileRead read = ReadWholeFile(matches.front(), kResourceFileLimit);
  if (!read) {
    Log::Warning("Resources: cannot read \"" + matches.front().string() + "\": " + read.error);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

void Resources::RegisterTemplate(std::string name, TemplateBuilder builder) {
  Engine::Get().templates_[std::move(name)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view name) { return Engine::Get().templates_.contains(name); }

SceneObject* Resources::Instantiate(std::string_view name, Transform* parent) {
  Engine& e = Engine::Get();
  auto it = e.templates_.find(name);
  if (it == e.templates_.end()) {
    Log::Warning("Resources: no template \"" + std::string(name) + "\"");
    return nullptr;
  }
  // Copy the builder: it may register templates itself.
  TemplateBuilder builder = it->second;
  BuildScope build;
  return builder(parent);
}

}  // namespace engine
