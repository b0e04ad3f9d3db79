#pragma once

#include "engine/draw_list.h"

#include <memory>
#include <string>

namespace ui {

/// What an atlas draws with: a named slot for its main texture. Materials are found by their
/// path in the resources folder; the first request of a path in an engine run makes it.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  /// The run's material at `path`; never none.
  static std::shared_ptr<Material> Find(const std::string& path);
  /// Forgets the run's materials (the UI system calls this when a new engine run begins).
  static void ForgetRun();

  const std::string& Name() const { return name_; }
  /// None until a texture is set.
  const std::shared_ptr<const engine::Image>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<const engine::Image> texture) { mainTexture_ = std::move(texture); }

 private:
  std::string name_;
  std::shared_ptr<const engine::Image> mainTexture_;
};

}  // namespace ui
