#include "engine/scene.h"

#include <vector>

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && o->IsAlive() && o->GetTransform().Parent() == nullptr) out.push_back(o.get());
  }
  return out;
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && o->IsAlive()) out.push_back(o.get());
  }
  return out;
}

SceneObject& Scene::Create(std::string name) {
  auto owned = std::make_unique<SceneObject>(std::move(name), *this);
  SceneObject& object = *owned;
  Add(std::move(owned));
  return object;
}

void Scene::Add(std::unique_ptr<SceneObject> object) {
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

void Scene::Adopt(SceneObject& root) {
  if (&root.GetScene() == this) return;
  for (SceneObject* n : root.Subtree()) {
    std::unique_ptr<SceneObject> owned = n->GetScene().Release(*n);
    if (!owned) continue;
    n->SetScene(*this);
    Add(std::move(owned));
  }
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  const std::size_t slot = object.sceneSlot_;
  if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
  holes_++;
  // Closing the gaps once they are half the list keeps a release constant on average; nobody
  // walks the list by index while objects are released (the accessors hand out copies).
  if (holes_ * 2 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); i++) objects_[i]->sceneSlot_ = i;
    holes_ = 0;
  }
  return owned;
}

}  // namespace engine
