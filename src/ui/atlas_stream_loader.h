#pragma once

#include "engine/ref.h"
#include "engine/routine.h"

#include <memory>
#include <string>

namespace engine {
class Component;
}

namespace ui {

class Atlas;

/// The component that loads atlas textures from the streaming folder at run time. The toolkit
/// only knows this contract; the loader of the atlas tools registers itself as the instance.
class AtlasStreamLoader {
 public:
  virtual ~AtlasStreamLoader() = default;

  /// Starts loading the texture at `texturePath` (relative to the streaming folder) into the
  /// material at `materialPath` for `atlas`.
  virtual void LoadAtlasTextureFromStream(const std::string& texturePath, const std::string& materialPath,
                                          std::shared_ptr<Atlas> atlas) = 0;
  /// The same load as a routine that ends when the load has finished.
  virtual engine::Routine LoadAtlasTextureFromStreamRoutine(const std::string& texturePath,
                                                            const std::string& materialPath,
                                                            std::shared_ptr<Atlas> atlas) = 0;

  /// The registered loader, or none (also once its component was destroyed).
  static AtlasStreamLoader* Instance();
  /// Registers `loader`, which lives as long as `owner`; none clears.
  static void SetInstance(AtlasStreamLoader* loader, engine::Component* owner);
};

}  // namespace ui
