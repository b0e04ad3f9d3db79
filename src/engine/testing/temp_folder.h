#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

/// A new, empty folder under the system's temporary folder, removed with everything in it when
/// this object ends.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "slugger-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
