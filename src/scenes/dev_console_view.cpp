/*
 * Creates the console's object tree and wires its labels into the DevConsole component, which
 * drives them from then on. The view and the gizmo labels are separate children of one root, so
 * either can be shown without the other. Both start hidden while the root stays active.
 */
#include "scenes/dev_console_view.h"

#include "dev_console/dev_console.h"
#include "engine/engine.h"
#include "scenes/scene_art.h"
#include "ui/anchor.h"
#include "ui/panel.h"
#include "ui/root.h"
#include "ui/texture.h"

#include <memory>
#include <string>

namespace scenes {
namespace {

using namespace art;  // NOLINT(google-build-using-namespace): the scene builders read as a list

// Above the loading curtain (100) and every dialog of the game.
constexpr int kConsoleDepth = 200;
constexpr float kViewHeight = 1000.0f;
constexpr float kLineHeight = 40.0f;
constexpr float kTextSize = 30.0f;
constexpr float kLeft = -520.0f;
constexpr int kGizmoLabels = 48;

// The boot scene has no atlas yet: the console's backdrop is a flat colour.
ui::Texture* Backdrop(engine::SceneObject* parent, glm::vec2 at, glm::vec2 size, engine::Color colour, int depth) {
  // One white pixel, made on the first call and shared by later ones; each texture stretches it to
  // its size and tints it.
  static const auto white = [] {
    auto image = std::make_shared<engine::Image>();
    image->width = image->height = 1;
    image->rgba = {255, 255, 255, 255};
    return image;
  }();
  auto* texture = Make("backdrop", parent, at)->AddComponent<ui::Texture>();
  texture->SetImage(white);
  texture->SetSize(size.x, size.y);
  texture->SetColor(colour);
  texture->SetDepth(depth);
  // No hit target: the game stays playable under the open console.
  return texture;
}

// The left pivot makes the text grow rightwards from kLeft, whatever its length.
ui::Label* Line(const std::string& name, engine::SceneObject* parent, float y, engine::Color colour, bool bold) {
  auto* label = Make(name, parent, {kLeft, y})->AddComponent<ui::Label>();
  label->SetFontSize(kTextSize);
  label->SetBold(bold);
  label->SetColor(colour);
  label->SetDepth(2);
  label->SetPivot(ui::Pivot::Left);
  return label;
}

}  // namespace

engine::SceneObject* BuildDevConsole() {
  if (DevConsole* existing = engine::Engine::Get().FindFirst<DevConsole>(true)) return &existing->Object();
  engine::SceneObject* root = engine::CreateObject("gmCommand");
  engine::KeepAcrossScenes(root);
  root->AddComponent<ui::Panel>()->SetDepth(kConsoleDepth);
  auto* console = root->AddComponent<DevConsole>();

  // The view hangs from the top of the screen, whatever its height.
  engine::SceneObject* view = Make("console", root, {0, 0});
  auto* anchor = view->AddComponent<ui::Anchor>();
  anchor->SetSide(ui::Anchor::Side::Top);
  // Moves the centre down by half the height, 500 units, so the view's upper edge meets the top of
  // the screen.
  anchor->SetUnitOffset({0.0f, -kViewHeight * 0.5f});
  Backdrop(view, {0, 0}, {ui::Root::kWidth, kViewHeight}, {0.03f, 0.04f, 0.10f, 0.88f}, 0);
  // Rows are placed from the view's centre, so y runs from 500 down to -500. The statistics sit at
  // 464 and the first log line at 416.
  float y = kViewHeight * 0.5f - 36.0f;
  console->l_stats = Line("stats", view, y, kLime, true);
  ui::Label* filter = Line("filter", view, y, kSky, false);
  filter->SetPivot(ui::Pivot::Right);
  // Shares the statistics' row: pinned by its right end at x = 520, it grows leftwards towards
  // them.
  filter->GetTransform().SetLocalPosition({-kLeft, y, 0.0f});
  console->l_filter = filter;
  y -= kLineHeight + 8.0f;
  // Log lines step down by 40 towards the command line at -466. The 22nd would sit at -424, the
  // last to keep a full row clear, so a larger kLogLines needs a taller view.
  for (std::size_t i = 0; i < DevConsole::kLogLines; i++) {
    console->l_lines.emplace_back(Line("line " + std::to_string(i + 1), view, y, kChalk, false));
    y -= kLineHeight;
  }
  console->l_input = Line("command line", view, -kViewHeight * 0.5f + 34.0f, kGold, true);
  console->go_view = view;
  view->SetActive(false);

  engine::SceneObject* gizmos = Make("gizmos", root, {0, 0});
  // The labels are made up front and hidden one by one, so showing their parent alone displays
  // none. Depth -1 puts them behind the backdrop at 0 and the text at 2.
  for (int i = 0; i < kGizmoLabels; i++) {
    ui::Label* label = Text("gizmo", gizmos, {0, 0}, "", 26, false, kSky, -1);
    label->SetEffect(ui::LabelEffect::Outline, kNavy, {2.0f, 2.0f});
    label->Object().SetActive(false);
    console->l_gizmos.emplace_back(label);
  }
  console->go_gizmos = gizmos;
  gizmos->SetActive(false);
  return root;
}

}  // namespace scenes
