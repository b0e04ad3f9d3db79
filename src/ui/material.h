#pragma once

#include "engine/draw_list.h"
#include "engine/render_texture.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// What an atlas or an effect draws with: a name, a shader name, a main texture, a render
/// queue and named properties (numbers, vectors, textures). Materials are found by their path
/// in the resources folder; the first request of a path in an engine run makes it. The renderers
/// honour these properties of a material that shades a quad (see Shading()):
/// "_Clip" (1 soft rectangle, 2 parallelogram, -1 mask, else none), "_ClipRange0" and
/// "_ClipArgs0", "_v2_ABAD", "_v2_A_f_ABAB_ADAD", "_ClipTex", "_Tint", "_Blend", "_Gamma"; and,
/// with a render texture as main texture, "_resolution", "_Distortion" and "_Time" (a haze).
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  /// The run's material at `path`; never none.
  static std::shared_ptr<Material> Find(const std::string& path);
  /// Forgets the run's materials (the UI system calls this when a new engine run begins).
  static void ForgetRun();
  /// The same number for the same name, for the whole process.
  static int PropertyToId(std::string_view name);

  /// A copy with every property, named `name`.
  std::shared_ptr<Material> Copy(std::string name) const;

  const std::string& Name() const { return name_; }
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  /// None until a texture is set.
  const std::shared_ptr<const engine::Image>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<const engine::Image> texture);
  /// A render texture as main texture: its image, sampled as refilled each frame.
  void SetMainRenderTexture(std::shared_ptr<engine::RenderTexture> texture);
  const std::shared_ptr<engine::RenderTexture>& MainRenderTexture() const { return mainTarget_; }
  /// -1: the shader's own queue.
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  bool HasProperty(int id) const;
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
  void SetVector(int id, glm::vec4 value);
  void SetVector(std::string_view name, glm::vec4 value) { SetVector(PropertyToId(name), value); }
  void SetColor(std::string_view name, engine::Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
  void SetTexture(int id, std::shared_ptr<const engine::Image> texture);
  void SetTexture(std::string_view name, std::shared_ptr<const engine::Image> texture) {
    SetTexture(PropertyToId(name), std::move(texture));
  }
  /// A float reads as (v, 0, 0, 0) and a vector's x as its float; none when unset.
  std::optional<float> GetFloat(int id) const;
  std::optional<float> GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
  std::optional<glm::vec4> GetVector(int id) const;
  std::optional<glm::vec4> GetVector(std::string_view name) const { return GetVector(PropertyToId(name)); }
  std::shared_ptr<const engine::Image> GetTexture(int id) const;
  std::shared_ptr<const engine::Image> GetTexture(std::string_view name) const {
    return GetTexture(PropertyToId(name));
  }

  /// The per-pixel shading its properties ask for; kept until a property changes.
  std::shared_ptr<const engine::Shading> Shading() const;

 private:
  struct Property {
    glm::vec4 value{0.0f};
    std::shared_ptr<const engine::Image> texture;
  };
  void Changed() { shading_.reset(); }

  std::string name_;
  std::string shader_;
  std::shared_ptr<const engine::Image> mainTexture_;
  std::shared_ptr<engine::RenderTexture> mainTarget_;
  int renderQueue_ = -1;
  std::map<int, Property> properties_;
  mutable std::shared_ptr<const engine::Shading> shading_;
};

/// The materials of an effect (a particle system, a trail, a texture): its quads shade by the
/// first one, when there is one.
class MaterialSlots {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  /// The first material's shading; none without materials.
  std::shared_ptr<const engine::Shading> SlotShading() const;

 protected:
  ~MaterialSlots() = default;
};

}  // namespace ui
