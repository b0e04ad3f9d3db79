/*
 * Carries the state of a UI draw call over to the materials of a particle system or trail on the
 * same object. OnCreate gathers those materials, copying them in play unless they are shared, and
 * then subscribes to the two clipping events if they are not shared. In a render pass WillRender
 * names the current call in drawCall_, has it update its clip and pushes queue, blend, gamma and
 * tint; the clipping handlers act on that call alone. OnDestroy hands the original materials back
 * and ends the subscriptions.
 */
#include "ui_animation/ui_scene_renderer.h"

#include "engine/application.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/draw_call.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/trail_renderer.h"
#include "ui_animation/widget_depth_offset.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A clip of no size cuts everything rather than dividing by zero.
constexpr float kMinHalfSize = 1e-4f;

// The value of _Clip tells the kind of clipping: 0 none, 1 a rectangle by centre and size, 2 a
// turned one by its corners, -1 a texture.
int ClipId() {
  static const int id = ui::Material::PropertyToId("_Clip");
  return id;
}

// Packs centre and half size as offset (xy) and scale (zw), so that position * scale + offset runs
// from -1 to 1 across the rectangle. Centre 100 with half width 50 gives -2 and 0.02: x = 150 maps
// to 1 and x = 50 to -1.
glm::vec4 RangeOf(glm::vec4 clipRange) {
  const float sx = std::max(std::abs(clipRange.z), kMinHalfSize);
  const float sy = std::max(std::abs(clipRange.w), kMinHalfSize);
  return {-clipRange.x / sx, -clipRange.y / sy, 1.0f / sx, 1.0f / sy};
}

// The clip rectangle (centre, half size) of `panel`'s space in world units.
glm::vec4 ToWorld(const ui::Panel& panel, glm::vec4 clipRange) {
  const glm::mat4& m = panel.GetTransform().LocalToWorld();
  const glm::vec3 c(m * glm::vec4(clipRange.x, clipRange.y, 0.0f, 1.0f));
  // With w = 0 the panel's translation stays out of the size, while the centre above needs it; abs
  // keeps the size positive under a mirroring scale.
  const glm::vec3 s(m * glm::vec4(clipRange.z, clipRange.w, 0.0f, 0.0f));
  return {c.x, c.y, std::abs(s.x), std::abs(s.y)};
}

}  // namespace

// Looks the effect up again whenever the reference is empty. A particle system wins over a trail,
// and with neither the result is null, which callers must check.
ui::MaterialSlots* UISceneRenderer::Slots() {
  if (mRenderer.Get() == nullptr) {
    if (auto* particles = GetComponent<ui::ParticleSystem>()) {
      mRenderer = particles;
    } else if (auto* trail = GetComponent<ui::TrailRenderer>()) {
      mRenderer = trail;
    }
  }
  return dynamic_cast<ui::MaterialSlots*>(mRenderer.Get());
}

std::shared_ptr<ui::Material> UISceneRenderer::material() {
  if (engine::Application::IsPlaying() && !l_instancedMaterials.empty()) {
    if (ui::MaterialSlots* slots = Slots(); slots != nullptr && slots->sharedMaterials != l_instancedMaterials) {
      slots->sharedMaterials = l_instancedMaterials;
    }
  }
  return l_materials.empty() ? nullptr : l_materials.front();
}

std::string UISceneRenderer::shader() {
  const std::shared_ptr<ui::Material> m = material();
  return m != nullptr ? m->Shader() : std::string();
}

void UISceneRenderer::InitMats() {
  ui::MaterialSlots* slots = Slots();
  if (slots == nullptr || slots->sharedMaterials.empty()) return;
  // OnCreate reads this flag after InitMats, so a particle system switched to shared materials
  // here does not listen for clipping either.
  if (b_useSharedMaterialForParticleSystem && GetComponent<ui::ParticleSystem>() != nullptr &&
      GetComponent<WidgetDepthOffset>() == nullptr) {
    b_useSharedMaterial = true;
  }
  if (b_useSharedMaterial || !engine::Application::IsPlaying()) {
    l_materials = slots->sharedMaterials;
    return;
  }
  // Hands the originals back first; otherwise a second InitMats would copy the copies and lose the
  // true originals.
  DestroyMats();
  originals_ = slots->sharedMaterials;
  std::vector<std::shared_ptr<ui::Material>> copies;
  for (const std::shared_ptr<ui::Material>& shared : originals_) {
    // An empty slot stays empty, so each copy keeps the index of its original.
    copies.push_back(shared != nullptr ? shared->Copy(shared->Name() + " (Copy)") : nullptr);
  }
  slots->sharedMaterials = copies;
  l_instancedMaterials = copies;
  l_materials = std::move(copies);
}

void UISceneRenderer::DestroyMats() {
  if (l_instancedMaterials.empty()) return;
  // The effect goes back to the materials it came with, so no copy outlives its owner.
  if (ui::MaterialSlots* slots = Slots(); slots != nullptr && slots->sharedMaterials == l_instancedMaterials) {
    // Reached only while the effect still holds exactly these copies; materials assigned to it
    // since then stay in place.
    slots->sharedMaterials = originals_;
  }
  // Has to be compared before the copies are cleared. A list that holds other materials is kept.
  if (l_materials == l_instancedMaterials) l_materials.clear();
  l_instancedMaterials.clear();
  originals_.clear();
}

void UISceneRenderer::OnCreate() {
  // With the lists emptied here, DestroyMats inside InitMats finds nothing to hand back, and the
  // cleared reference makes Slots search this object anew.
  l_materials.clear();
  l_instancedMaterials.clear();
  mRenderer = engine::Ref<ui::Widget>();
  InitMats();
  if (!b_useSharedMaterial) {
    // The lists outlive engine runs: a widget gone without its destroy call is skipped.
    const engine::Ref<UISceneRenderer> self(this);
    clipToken_ = ui::DrawCall::OnSetClipping().Add([self] {
      if (UISceneRenderer* widget = self.Get()) widget->onSetClipping();
    });
    textureClipToken_ = ui::DrawCall::OnSetTextureClipping().Add([self] {
      if (UISceneRenderer* widget = self.Get()) widget->onSetTextureClipping();
    });
    listening_ = true;
  }
}

void UISceneRenderer::OnDestroy() {
  DestroyMats();
  if (listening_) {
    ui::DrawCall::OnSetClipping().Remove(clipToken_);
    ui::DrawCall::OnSetTextureClipping().Remove(textureClipToken_);
    listening_ = false;
  }
}

void UISceneRenderer::SetMatClippingTypeOne(ui::Material& material, int _i_clipRange, int _i_clipArg,
                                            glm::vec4 clipRange, glm::vec2 sharpness, float _angle) {
  material.SetFloat(ClipId(), 1.0f);
  material.SetVector(_i_clipRange, RangeOf(clipRange));
  material.SetVector(_i_clipArg, {sharpness.x, sharpness.y, std::sin(_angle), std::cos(_angle)});
}

// Stores corner A, the edges AB and AD and their squared lengths. A point P is inside when dot(P -
// A, AB) lies between 0 and dot(AB, AB), and likewise for AD: with A (0, 0) and B (4, 0) the limit
// is 16, and P.x = 3 gives 12.
void UISceneRenderer::SetMatClippingTypeTwo(ui::Material& material, int /*_i_clipRange*/, int _i_clipArg,
                                            glm::vec4 cornersAB, glm::vec2 cornerD, glm::vec2 sharpness, float _angle) {
  const glm::vec2 a(cornersAB.x, cornersAB.y);
  const glm::vec2 ab = glm::vec2(cornersAB.z, cornersAB.w) - a;
  const glm::vec2 ad = cornerD - a;
  material.SetFloat(ClipId(), 2.0f);
  material.SetVector(_i_clipArg, {sharpness.x, sharpness.y, std::sin(_angle), std::cos(_angle)});
  material.SetVector("_v2_ABAD", {ab.x, ab.y, ad.x, ad.y});
  material.SetVector("_v2_A_f_ABAB_ADAD", {a.x, a.y, glm::dot(ab, ab), glm::dot(ad, ad)});
}

void UISceneRenderer::SetMatTextureClipping(ui::Material& material, int _i_clipRange, glm::vec4 clipRange,
                                            std::shared_ptr<const engine::Image> texture) {
  material.SetFloat(ClipId(), -1.0f);
  material.SetVector(_i_clipRange, RangeOf(clipRange));
  material.SetTexture("_ClipTex", std::move(texture));
}

void UISceneRenderer::onSetClipping() {
  const ui::DrawCall::Clip& clip = ui::DrawCall::LastClip();
  // Listeners share one LastClip, so a widget must take it only when it belongs to its own call.
  // Outside WillRender drawCall_ is null and the event is ignored.
  if (drawCall_ == nullptr || clip.drawCall != drawCall_ || drawCall_->ClipPanel() == nullptr) return;
  const ui::Panel& panel = *drawCall_->ClipPanel();
  glm::vec2 sharpness(1000.0f, 1000.0f);
  // Half size over softness: 200 / 20 gives 10. An axis without softness keeps 1000, as if the
  // softness were a thousandth of the half size.
  if (clip.softness.x > 0.0f) sharpness.x = clip.clipRange.z / clip.softness.x;
  if (clip.softness.y > 0.0f) sharpness.y = clip.clipRange.w / clip.softness.y;
  const float angle = clip.angle * -std::numbers::pi_v<float> / 180.0f;
  // The world rectangle used further down is aligned to the axes and cannot follow a turned panel,
  // so beyond one degree the panel's corners are used: corner 1 as A, 2 as B and 0 as D.
  if (std::abs(clip.angle) > 1.0f) {
    const std::array<glm::vec3, 4> corners = panel.WorldCorners();
    const glm::vec4 ab(corners[1].x, corners[1].y, corners[2].x, corners[2].y);
    const glm::vec2 d(corners[0]);
    for (const std::shared_ptr<ui::Material>& m : l_materials) {
      if (m != nullptr) SetMatClippingTypeTwo(*m, clip.clipRangeId, clip.clipArgsId, ab, d, sharpness, angle);
    }
    return;
  }
  const glm::vec4 world = ToWorld(panel, clip.clipRange);
  for (const std::shared_ptr<ui::Material>& m : l_materials) {
    if (m != nullptr) SetMatClippingTypeOne(*m, clip.clipRangeId, clip.clipArgsId, world, sharpness, angle);
  }
}

void UISceneRenderer::onSetTextureClipping() {
  const ui::DrawCall::TextureClip& clip = ui::DrawCall::LastTextureClip();
  if (drawCall_ == nullptr || clip.drawCall != drawCall_ || drawCall_->ClipPanel() == nullptr) return;
  const glm::vec4 world = ToWorld(*drawCall_->ClipPanel(), clip.clipRange);
  for (const std::shared_ptr<ui::Material>& m : l_materials) {
    if (m != nullptr) SetMatTextureClipping(*m, clip.clipRangeId, world, clip.texture);
  }
}

void UISceneRenderer::onDrawCallRender() {
  if (drawCall_ == nullptr) return;
  renderQueue = drawCall_->FinalRenderQueue();
  const engine::Color blend = drawCall_->BlendColor();
  const engine::Color c = Color();
  const glm::vec4 tint(c.r, c.g, c.b, FinalAlpha() * c.a);
  for (const std::shared_ptr<ui::Material>& m : l_materials) {
    if (m == nullptr) continue;
    if (m->RenderQueue() != renderQueue) m->SetRenderQueue(renderQueue);
    m->SetVector("_Blend", {blend.r, blend.g, blend.b, blend.a});
    m->SetFloat("_Gamma", drawCall_->Gamma());
    m->SetVector("_Tint", tint);
  }
}

void UISceneRenderer::WillRender(ui::DrawCall& call) {
  // Must be set before UpdateClip, because the clipping handlers drop events while it is null, and
  // is cleared at the end so that no pointer to the call outlasts the pass.
  drawCall_ = &call;
  call.UpdateClip();
  // A panel that stopped clipping leaves the effect whole, not cut where it used to be.
  if (call.ClipPanel() == nullptr && !b_useSharedMaterial) {
    for (const std::shared_ptr<ui::Material>& m : l_materials) {
      // A material without a _Clip value counts as 0 and is not written.
      if (m != nullptr && m->GetFloat(ClipId()).value_or(0.0f) != 0.0f) m->SetFloat(ClipId(), 0.0f);
    }
  }
  onDrawCallRender();
  drawCall_ = nullptr;
}

void UISceneRenderer::OnFill(std::vector<glm::vec3>& verts, std::vector<glm::vec2>& uvs,
                             std::vector<engine::Color>& cols) const {
  const glm::vec3 far(10000.0f, 10000.0f, 0.0f);
  verts.insert(verts.end(), {far, far, far, far});
  uvs.insert(uvs.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
  const engine::Color c = Color();
  cols.insert(cols.end(), {c, c, c, c});
}

void UISceneRenderer::Fill(ui::FillContext& context) const {
  std::vector<glm::vec3> verts;
  std::vector<glm::vec2> uvs;
  std::vector<engine::Color> cols;
  OnFill(verts, uvs, cols);
  engine::DrawQuad quad;
  for (std::size_t i = 0; i < 4 && i < verts.size(); i++) {
    quad.corners[i] = glm::vec2(verts[i]);
    quad.uv[i] = uvs[i];
  }
  // The quad takes a single colour; OnFill gives its four vertices the same one, so the first
  // stands for them all.
  quad.color = cols.empty() ? Color() : cols.front();
  context.list->Add(std::move(quad));
}
