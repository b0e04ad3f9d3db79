#include "ui/material.h"

#include "ui/system.h"

#include <map>

namespace ui {
namespace {

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
  return library;
}

}  // namespace

std::shared_ptr<Material> Material::Find(const std::string& path) {
  System::EnsureRun();
  auto& library = Library();
  auto it = library.find(path);
  if (it != library.end()) return it->second;
  auto material = std::make_shared<Material>(path);
  library.emplace(path, material);
  return material;
}

void Material::ForgetRun() { Library().clear(); }

}  // namespace ui
