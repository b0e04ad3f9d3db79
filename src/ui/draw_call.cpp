/*
 * Groups a pass's widgets into draw calls, numbers them and publishes their clipping. Constructing
 * a Builder empties the shared call list, Add extends the last call or opens another, and Finish
 * has to follow the last Add because it numbers the complete list. The list and the last recorded
 * clips are shared by all builders, so only one pass can be built at a time.
 */
#include "ui/draw_call.h"

#include "engine/transform.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/widget.h"

#include <cmath>
#include <deque>

namespace ui {
namespace {

struct Shared {
  DrawCall::Clip clip;
  DrawCall::TextureClip textureClip;
  engine::Event<> onClip;
  engine::Event<> onTextureClip;
  // The calls of the pass under way (or the last one).
  std::deque<DrawCall> calls;
  // True when the next widget has to open a new call.
  bool split = true;
};

Shared& State() {
  static Shared state;
  return state;
}

Panel* NearestClipping(Panel* panel) {
  for (Panel* p = panel; p != nullptr; p = p->ParentPanel()) {
    if (p->HasClipping()) return p;
  }
  return nullptr;
}

// The angle about z in (-180, 180].
float TurnAboutZ(const Panel& panel) {
  // The remainder lies strictly between -360 and 360, so one shift is enough: 270 becomes -90,
  // -270 becomes 90 and -180 becomes 180.
  float z = std::fmod(panel.GetTransform().EulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z <= -180.0f) z += 360.0f;
  return z;
}

}  // namespace

const DrawCall::Clip& DrawCall::LastClip() { return State().clip; }
const DrawCall::TextureClip& DrawCall::LastTextureClip() { return State().textureClip; }
engine::Event<>& DrawCall::OnSetClipping() { return State().onClip; }
engine::Event<>& DrawCall::OnSetTextureClipping() { return State().onTextureClip; }

DrawCall::DrawCall(Panel* panel, Widget* first, int renderQueue)
    : panel_(panel),
      clipPanel_(NearestClipping(panel)),
      first_(first),
      renderQueue_(renderQueue),
      finalRenderQueue_(renderQueue) {}

engine::Color DrawCall::BlendColor() const { return first_->BlendColor(); }

float DrawCall::Gamma() const { return first_->Gamma(); }

void DrawCall::UpdateClip() {
  // Looked up again because panels may have changed their clipping since construction. With no
  // clipping panel, no event is raised and the recorded clip stays as it was.
  clipPanel_ = NearestClipping(panel_);
  if (clipPanel_ == nullptr) return;
  static const int kClipRange = Material::PropertyToId("_ClipRange0");
  static const int kClipArgs = Material::PropertyToId("_ClipArgs0");
  const glm::vec4 region = clipPanel_->FinalClipRegion();
  // The region has full sizes, the range half sizes: 10, 20, 200, 100 becomes 10, 20, 100, 50.
  const glm::vec4 range{region.x, region.y, region.z * 0.5f, region.w * 0.5f};
  Shared& state = State();
  // A texture mask without a texture falls through to the plain rectangle, with zero softness.
  if (clipPanel_->GetClipping() == Clipping::TextureMask && clipPanel_->ClipTexture() != nullptr) {
    state.textureClip = {this, kClipRange, range, clipPanel_->ClipTexture()};
    state.onTextureClip.Raise();
    return;
  }
  const glm::vec2 softness =
      clipPanel_->GetClipping() == Clipping::SoftClip ? clipPanel_->ClipSoftness() : glm::vec2(0);
  state.clip = {this, kClipRange, kClipArgs, range, softness, TurnAboutZ(*clipPanel_)};
  state.onClip.Raise();
}

DrawCall::Builder::Builder() {
  State().calls.clear();
  State().split = true;
}

void DrawCall::Builder::Add(Panel* panel, Widget* widget) {
  Shared& state = State();
  if (!state.split && !state.calls.empty()) {
    DrawCall& last = state.calls.back();
    if (last.panel_ == panel && last.renderQueue_ == widget->RenderQueue() && !widget->OwnsDrawCall()) {
      last.count_++;
      return;
    }
  }
  state.calls.emplace_back(panel, widget, widget->RenderQueue());
  // A widget with a call of its own shares it with nobody after it either.
  state.split = widget->OwnsDrawCall();
}

void DrawCall::Builder::Finish() {
  Shared& state = State();
  std::map<int, int> placed;
  // Each base queue counts from 0 in list order: queues 3000, 3000, 3001, 3000 become 3000, 3001,
  // 3001, 3002.
  for (DrawCall& call : state.calls) call.finalRenderQueue_ = call.renderQueue_ + placed[call.renderQueue_]++;
  // A separate loop, so that every call has its final queue before any widget or listener is told.
  for (DrawCall& call : state.calls) {
    if (call.first_->OwnsDrawCall()) {
      call.first_->WillRender(call);
    } else {
      call.UpdateClip();
    }
  }
}

std::size_t DrawCall::Builder::Count() const { return State().calls.size(); }

}  // namespace ui
