#include "engine/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->GetTransform().Parent() == nullptr) out.push_back(o.get());
  }
  return out;
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o->IsAlive()) out.push_back(o.get());
  }
  return out;
}

SceneObject& Scene::Create(std::string name) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), *this));
  return *objects_.back();
}

void Scene::Adopt(SceneObject& root) {
  if (&root.GetScene() == this) return;
  for (SceneObject* n : root.Subtree()) {
    std::unique_ptr<SceneObject> owned = n->GetScene().Release(*n);
    if (!owned) continue;
    n->SetScene(*this);
    objects_.push_back(std::move(owned));
  }
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

}  // namespace engine
