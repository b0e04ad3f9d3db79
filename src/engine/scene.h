#pragma once

#include "engine/scene_object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A set of scene objects. Owns its objects; the engine keeps one loaded scene plus the scene
/// of the objects kept across loads.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  /// Live objects without a parent, in creation order.
  std::vector<SceneObject*> RootObjects() const;
  /// Live objects, in creation order.
  std::vector<SceneObject*> Objects() const;
  std::size_t ObjectCount() const { return objects_.size() - holes_; }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  friend SceneObject* CreateObject(std::string, Transform*);

  SceneObject& Create(std::string name);
  /// Moves `object` and its children here from their scene.
  void Adopt(SceneObject& object);
  /// Takes `object` out in constant time: its slot is left empty until enough are.
  std::unique_ptr<SceneObject> Release(SceneObject& object);
  void Add(std::unique_ptr<SceneObject> object);

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; empty slots once released
  std::size_t holes_ = 0;
};

}  // namespace engine
