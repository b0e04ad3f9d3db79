#pragma once

#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "ui/material.h"
#include "ui/widget.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

/// Lets an effect on the same object (a particle system or a trail) take part in the UI's draw
/// order: it draws nothing itself but owns a draw call, and hands that call's render queue, blend
/// colour, gamma, its own tint and its panel's clipping to the effect's materials, so the effect
/// is cut at a scrolling panel's soft edges like the panel's sprites. A particle system without
/// a WidgetDepthOffset keeps its shared materials (and so no clipping); anything else gets
/// copies of its own, named with " (Copy)".
class UISceneRenderer : public ui::Widget {
 public:
  /// The render queue last applied; -1 before any.
  int renderQueue = -1;
  bool b_useSharedMaterial = false;
  bool b_useSharedMaterialForParticleSystem = true;
  std::vector<std::shared_ptr<ui::Material>> l_materials;
  std::vector<std::shared_ptr<ui::Material>> l_instancedMaterials;
  /// The effect whose materials it sets, found on first use.
  engine::Ref<ui::Widget> mRenderer;

  /// The first material in use, or none; the effect is given its copies again if it lost them.
  std::shared_ptr<ui::Material> material();
  /// The first material's shader; empty without one.
  std::string shader();

  void InitMats();
  void DestroyMats();
  void onSetClipping();
  void onSetTextureClipping();
  void onDrawCallRender();
  static void SetMatClippingTypeOne(ui::Material& material, int _i_clipRange, int _i_clipArg, glm::vec4 clipRange,
                                    glm::vec2 sharpness, float _angle);
  static void SetMatClippingTypeTwo(ui::Material& material, int _i_clipRange, int _i_clipArg, glm::vec4 cornersAB,
                                    glm::vec2 cornerD, glm::vec2 sharpness, float _angle);
  static void SetMatTextureClipping(ui::Material& material, int _i_clipRange, glm::vec4 clipRange,
                                    std::shared_ptr<const engine::Image> texture);

  /// Its geometry: four vertices at (10000, 10000, 0), so it owns a draw call off the screen.
  void OnFill(std::vector<glm::vec3>& verts, std::vector<glm::vec2>& uvs, std::vector<engine::Color>& cols) const;

  bool OwnsDrawCall() const override { return true; }
  void WillRender(ui::DrawCall& call) override;
  void Fill(ui::FillContext& context) const override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  ui::MaterialSlots* Slots();

  // The call of the pass under way, while it tells its materials.
  ui::DrawCall* drawCall_ = nullptr;
  std::vector<std::shared_ptr<ui::Material>> originals_;
  engine::EventToken clipToken_;
  engine::EventToken textureClipToken_;
  bool listening_ = false;
};
