#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

/// Shipped resources read by path without extension ("batProfiles/b0" is
/// resources/batProfiles/b0.json), and templates of objects registered by scene code.
class Resources {
 public:
  /// Creates a template's objects under `parent` and answers the root.
  using TemplateBuilder = std::function<SceneObject*(Transform* parent)>;

  /// The text of the resource at `path`; none, with a warning, when it is missing, and none for
  /// a path that would leave the resources folder ("..", absolute).
  static std::optional<std::string> LoadText(std::string_view path);

  static void RegisterTemplate(std::string name, TemplateBuilder builder);
  static bool HasTemplate(std::string_view name);
  /// A new copy of the template; its components are created once all its objects exist.
  /// None, with a warning, for an unknown name.
  static SceneObject* Instantiate(std::string_view name, Transform* parent = nullptr);
};

}  // namespace engine
