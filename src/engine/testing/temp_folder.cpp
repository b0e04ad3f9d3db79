/*
 * Makes a uniquely named folder with mkdtemp and deletes it on destruction; if creation fails the
 * path stays empty and nothing is removed.
 */
#include "engine/testing/temp_folder.h"

#include <stdlib.h>
#include <system_error>

namespace engine::testing {

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::testing
