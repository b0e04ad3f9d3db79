/*
 * Keeps named properties under integer ids and turns them, on request, into the shading that quads
 * draw with. Find hands out one shared material per path from a library that lasts an engine run,
 * so a property set through one holder shows for all of them; Copy gives an independent one.
 * Changing a property or the main texture drops the cached shading, and the next call of Shading()
 * builds a new object. A shading already handed out therefore stays as it was, and users must ask
 * again to see a change.
 */
#include "ui/material.h"

#include "ui/system.h"

#include <cmath>
#include <map>
#include <mutex>

namespace ui {
namespace {

// Clearing this map drops only its own references: a material someone still holds lives on, but
// Find no longer returns it.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
  return library;
}

// "_Clip" values that pick a clipping; anything else draws unclipped.
engine::Shading::Clip ClipKind(float value) {
  // Each kind takes the values less than 0.5 away from its number: 1.3 gives SoftRect and 1.8
  // Parallelogram, while 1.5 is exactly 0.5 from both and gives None.
  if (std::abs(value - 1.0f) < 0.5f) return engine::Shading::Clip::SoftRect;
  if (std::abs(value - 2.0f) < 0.5f) return engine::Shading::Clip::Parallelogram;
  if (std::abs(value + 1.0f) < 0.5f) return engine::Shading::Clip::Texture;
  return engine::Shading::Clip::None;
}

}  // namespace

std::shared_ptr<Material> Material::Find(const std::string& path) {
  // Has to come before the lookup: a new run empties the library through ForgetRun, and an entry
  // found earlier would belong to the old run.
  System::EnsureRun();
  auto& library = Library();
  auto it = library.find(path);
  if (it != library.end()) return it->second;
  auto material = std::make_shared<Material>(path);
  library.emplace(path, material);
  return material;
}

void Material::ForgetRun() { Library().clear(); }

int Material::PropertyToId(std::string_view name) {
  // Ids are handed out for the process, so the lock keeps a worker's lookup safe too.
  static std::mutex lock;
  // The transparent comparison lets a string_view be looked up without building a string; one is
  // built only for a new name.
  static std::map<std::string, int, std::less<>> ids;
  const std::scoped_lock guard(lock);
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Ids count up from 1, as the size is read before the insertion: the first name gets 1, the
  // second 2. No entry is ever removed, so an id is not reused.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

std::shared_ptr<Material> Material::Copy(std::string name) const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = std::move(name);
  // The member-wise copy also shares the cached shading; the copy starts without one and builds
  // its own on demand.
  copy->shading_.reset();
  return copy;
}

void Material::SetMainTexture(std::shared_ptr<const engine::Image> texture) {
  mainTexture_ = std::move(texture);
  // A plain image ends any render texture set before, so the next shading has no scene.
  mainTarget_.reset();
  Changed();
}

void Material::SetMainRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
  // The image is taken before the pointer is moved from on the next line. Passing null clears both
  // the image and the target.
  mainTexture_ = texture != nullptr ? texture->GetImage() : nullptr;
  mainTarget_ = std::move(texture);
  Changed();
}

bool Material::HasProperty(int id) const { return properties_.contains(id); }

void Material::SetFloat(int id, float value) { SetVector(id, {value, 0.0f, 0.0f, 0.0f}); }

void Material::SetVector(int id, glm::vec4 value) {
  // `added` matters for a first value of zero: it equals the default of the new entry, and without
  // the flag the cached shading would be kept although the property now exists.
  auto [it, added] = properties_.try_emplace(id);
  Property& p = it->second;
  // Set every frame by the effects' widgets: an unchanged value keeps the shading made.
  if (!added && p.value == value && p.texture == nullptr) return;
  p.value = value;
  p.texture.reset();
  Changed();
}

void Material::SetTexture(int id, std::shared_ptr<const engine::Image> texture) {
  // The number part stays as it was, zero for a new entry, so GetFloat then returns 0 rather than
  // none. SetVector works the other way and drops the texture.
  Property& p = properties_[id];
  p.texture = std::move(texture);
  Changed();
}

std::optional<float> Material::GetFloat(int id) const {
  auto it = properties_.find(id);
  if (it == properties_.end()) return std::nullopt;
  return it->second.value.x;
}

std::optional<glm::vec4> Material::GetVector(int id) const {
  auto it = properties_.find(id);
  if (it == properties_.end()) return std::nullopt;
  return it->second.value;
}

std::shared_ptr<const engine::Image> Material::GetTexture(int id) const {
  auto it = properties_.find(id);
  return it == properties_.end() ? nullptr : it->second.texture;
}

std::shared_ptr<const engine::Shading> Material::Shading() const {
  // The ids below are looked up once per process, on the first build; later builds reuse them.
  if (shading_ != nullptr) return shading_;
  static const int kClip = PropertyToId("_Clip");
  static const int kClipRange = PropertyToId("_ClipRange0");
  static const int kClipArgs = PropertyToId("_ClipArgs0");
  static const int kAbad = PropertyToId("_v2_ABAD");
  static const int kALengths = PropertyToId("_v2_A_f_ABAB_ADAD");
  static const int kClipTex = PropertyToId("_ClipTex");
  static const int kTint = PropertyToId("_Tint");
  static const int kBlend = PropertyToId("_Blend");
  static const int kGamma = PropertyToId("_Gamma");
  static const int kResolution = PropertyToId("_resolution");
  static const int kDistortion = PropertyToId("_Distortion");
  static const int kTime = PropertyToId("_Time");
  auto s = std::make_shared<engine::Shading>();
  s->clip = ClipKind(GetFloat(kClip).value_or(0.0f));
  // A vector that was never set keeps the default of engine::Shading.
  s->clipRange = GetVector(kClipRange).value_or(s->clipRange);
  s->clipArgs = GetVector(kClipArgs).value_or(s->clipArgs);
  s->abad = GetVector(kAbad).value_or(s->abad);
  s->aLengths = GetVector(kALengths).value_or(s->aLengths);
  s->clipTexture = GetTexture(kClipTex);
  // A mask that is missing cuts nothing rather than everything.
  if (s->clip == engine::Shading::Clip::Texture && s->clipTexture == nullptr) s->clip = engine::Shading::Clip::None;
  if (const std::optional<glm::vec4> t = GetVector(kTint)) s->tint = {t->x, t->y, t->z, t->w};
  if (const std::optional<glm::vec4> b = GetVector(kBlend)) s->blend = {b->x, b->y, b->z, b->w};
  s->gamma = GetFloat(kGamma).value_or(1.0f);
  s->scene = mainTarget_;
  if (const std::optional<glm::vec4> r = GetVector(kResolution)) s->resolution = {r->x, r->y};
  s->distortion = GetFloat(kDistortion).value_or(0.0f);
  s->phase = GetFloat(kTime).value_or(0.0f);
  shading_ = s;
  return shading_;
}

std::shared_ptr<const engine::Shading> MaterialSlots::SlotShading() const {
  // Only the first slot counts: when it is null the result is none, even if later slots hold
  // materials.
  if (sharedMaterials.empty() || sharedMaterials.front() == nullptr) return nullptr;
  return sharedMaterials.front()->Shading();
}

}  // namespace ui
