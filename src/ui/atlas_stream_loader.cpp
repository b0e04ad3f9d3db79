/*
 * Keeps one shared loader pointer beside a reference to its owning component, and a lookup checks
 * that owner before handing the loader out.
 */
#include "ui/atlas_stream_loader.h"

#include "engine/component.h"

namespace ui {
namespace {

struct Registered {
  AtlasStreamLoader* loader = nullptr;
  engine::Ref<engine::Component> owner;
};

Registered& Current() {
  static Registered registered;
  return registered;
}

}  // namespace

AtlasStreamLoader* AtlasStreamLoader::Instance() {
  Registered& r = Current();
  return r.owner ? r.loader : nullptr;
}

void AtlasStreamLoader::SetInstance(AtlasStreamLoader* loader, engine::Component* owner) {
  Registered& r = Current();
  if (loader == nullptr || owner == nullptr) {
    // A null in either argument resets both fields together.
    r = Registered{};
    return;
  }
  r.loader = loader;
  r.owner = owner;
}

}  // namespace ui
