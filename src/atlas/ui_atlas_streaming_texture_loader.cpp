#include "atlas/ui_atlas_streaming_texture_loader.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/net/web_request.h"

#include <map>
#include <utility>

UIAtlasStreamingTextureLoader* UIAtlasStreamingTextureLoader::Instance = nullptr;

namespace {

// Clears the atlas's loading mark however the load routine ends, so that a load cut short (its
// loader destroyed or deactivated) does not block every later try.
struct LoadingMark {
  std::shared_ptr<ui::Atlas> atlas;
  ~LoadingMark() {
    if (atlas) atlas->b_loadingTextureDynamic = false;
  }
};

// The fetches started ahead of their load, by URL; main thread only.
std::map<std::string, std::shared_ptr<engine::WebRequest>>& Prefetched() {
  static std::map<std::string, std::shared_ptr<engine::WebRequest>> requests;
  return requests;
}

std::string UrlOf(const std::string& _path_tex) {
  std::string path = (engine::Application::StreamingAssetsPath() / _path_tex).string();
  if (path.find("://") == std::string::npos) path = "file://" + path;
  return path;
}

// The atlas is decoded on the request's worker: a frame never waits for it.
std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
  engine::RequestOptions options;
  options.decodeImage = true;
  return engine::WebRequest::Send(url, std::move(options));
}

}  // namespace

void UIAtlasStreamingTextureLoader::Prefetch(const std::string& _path_tex) {
  if (engine::WebRequest::IsSynchronous()) return;
  const std::string url = UrlOf(_path_tex);
  if (!Prefetched().contains(url)) Prefetched().emplace(url, Fetch(url));
}

void UIAtlasStreamingTextureLoader::OnCreate() {
  Instance = this;
  ui::AtlasStreamLoader::SetInstance(this, this);
}

void UIAtlasStreamingTextureLoader::OnDestroy() {
  // A later loader may have taken over; only the current one clears.
  if (Instance != this) return;
  Instance = nullptr;
  ui::AtlasStreamLoader::SetInstance(nullptr, nullptr);
}

void UIAtlasStreamingTextureLoader::OnApplicationQuit() { OnQuit.Raise(); }

void UIAtlasStreamingTextureLoader::LoadAtlasTextureFromStream(const std::string& _path_tex,
                                                               const std::string& _path_mat,
                                                               std::shared_ptr<ui::Atlas> atlas) {
  if (!atlas) return;
  std::shared_ptr<ui::Atlas> keep = atlas;
  const engine::RoutineHandle handle =
      StartRoutine(_LoadAtlasTextureFromStream(_path_tex, ui::Material::Find(_path_mat), std::move(atlas)));
  // Refused (the loader's object is inactive): the next sprite may try again.
  if (!handle) keep->b_loadingTextureDynamic = false;
}

engine::Routine UIAtlasStreamingTextureLoader::LoadAtlasTextureFromStreamRoutine(const std::string& _path_tex,
                                                                                 const std::string& _path_mat,
                                                                                 std::shared_ptr<ui::Atlas> atlas) {
  return _LoadAtlasTextureFromStream(_path_tex, ui::Material::Find(_path_mat), std::move(atlas));
}

engine::Routine UIAtlasStreamingTextureLoader::PreloadImportantUIAtlas() {
  // A copy: the list may change while a load waits.
  const std::vector<std::shared_ptr<ui::Atlas>> atlases = l_preloadAtlas;
  for (const std::shared_ptr<ui::Atlas>& atlas : atlases) {
    if (!atlas) continue;
    engine::Routine load = atlas->CheckDynamicLoadingRoutine();
    if (load.Valid()) co_await load;
  }
}

engine::Routine UIAtlasStreamingTextureLoader::_LoadAtlasTextureFromStream(std::string _path,
                                                                           std::shared_ptr<ui::Material> material,
                                                                           std::shared_ptr<ui::Atlas> atlas) {
  if (!atlas || !material) co_return;
  LoadingMark mark{atlas};
  // The routine may run on another component and outlive this loader.
  const engine::Ref<UIAtlasStreamingTextureLoader> self(this);
  const std::string path = UrlOf(_path);
  if (engine::Application::IsDevMode()) engine::Log::Info("Load Atlas dynamic: " + path);

  std::shared_ptr<engine::WebRequest> request;
  if (auto it = Prefetched().find(path); it != Prefetched().end()) {
    request = std::move(it->second);
    Prefetched().erase(it);
  } else {
    request = Fetch(path);
  }
  co_await engine::WaitUntil{[&request] { return request->IsDone(); }};
  atlas->b_loadingTextureDynamic = false;

  std::string error = request->Error();
  std::shared_ptr<const engine::Image> texture;
  if (error.empty()) {
    texture = request->Texture();
    // A body that is no image is a failed load, not an empty texture.
    if (!texture) error = "the file is not a PNG image";
  }
  if (!error.empty()) {
    engine::Log::Error("Load Atlas Error: " + error + "\n" + path);
  } else {
    atlas->b_loadedTextureDynamic = true;
    material->SetMainTexture(std::move(texture));
    atlas->dynamicMaterial = material;
    atlas->MarkAsChanged();
    std::weak_ptr<ui::Atlas> loaded = atlas;
    if (self) {
      self->OnQuit.Add([loaded] {
        if (std::shared_ptr<ui::Atlas> a = loaded.lock()) a->OnReleaseDynamicMaterial();
      });
    }
    ui::Atlas::OnDynamicallyLoaded().Raise(*atlas);
  }
  request.reset();
}
