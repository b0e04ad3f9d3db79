#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "ui/atlas.h"
#include "ui/atlas_stream_loader.h"
#include "ui/material.h"

#include <memory>
#include <string>
#include <vector>

/// The scene's one loader of atlas textures from the streaming folder: an atlas that leaves its
/// texture out asks it (through ui::AtlasStreamLoader) the first time a sprite needs it. The
/// texture is fetched with a web request and put into the atlas's material; when the
/// application quits, every loaded texture is released again.
class UIAtlasStreamingTextureLoader : public engine::Component, public ui::AtlasStreamLoader {
 public:
  /// The loader of the scene; none before it is created and after it is destroyed.
  static UIAtlasStreamingTextureLoader* Instance;

  /// Atlases PreloadImportantUIAtlas loads, in order.
  std::vector<std::shared_ptr<ui::Atlas>> l_preloadAtlas;
  /// Run when the application quits (each loaded atlas releases its texture here).
  engine::Event<> OnQuit;

  /// Finds the material at `_path_mat` and starts loading the texture at `_path_tex` (relative
  /// to the streaming folder) into it for `atlas`.
  void LoadAtlasTextureFromStream(const std::string& _path_tex, const std::string& _path_mat,
                                  std::shared_ptr<ui::Atlas> atlas) override;
  /// The same load as a routine that ends when the load has finished; run it from a component.
  engine::Routine LoadAtlasTextureFromStreamRoutine(const std::string& _path_tex, const std::string& _path_mat,
                                                    std::shared_ptr<ui::Atlas> atlas) override;
  /// Loads the atlases of l_preloadAtlas that still need their texture, one after another.
  engine::Routine PreloadImportantUIAtlas();

  /// Starts fetching and decoding the texture at `_path_tex` (relative to the streaming folder)
  /// now, before any loader or sprite asks for it: the scene that needs it then waits less. The
  /// next load of that path takes the fetch over. Nothing is started where requests end when made.
  static void Prefetch(const std::string& _path_tex);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  engine::Routine _LoadAtlasTextureFromStream(std::string _path, std::shared_ptr<ui::Material> material,
                                              std::shared_ptr<ui::Atlas> atlas);
};
