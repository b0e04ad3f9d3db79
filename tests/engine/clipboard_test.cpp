/*
 * Checks that clipboard text is kept in the process whatever the desktop answers, and that a press
 * can be taken from the input before the rest of the frame sees it. The clipboard test swaps the
 * process-wide writer and puts back none at the end. The input test steps a world and records the
 * order in which its listeners run.
 */
#include "engine/clipboard.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FakeDesktop final : public engine::ClipboardWriter {
 public:
  explicit FakeDesktop(bool takes) : takes_(takes) {}
  bool SetText(const std::string& text) const override {
    // SetText is const, yet the list can grow because only the pointer to it is a const member.
    got->push_back(text);
    return takes_;
  }
  std::shared_ptr<std::vector<std::string>> got = std::make_shared<std::vector<std::string>>();

 private:
  bool takes_;
};

TEST(Clipboard, TheProcessKeepsTheTextAndTheDesktopGetsItWhenABackendServesOne) {
  engine::SetClipboardWriter(nullptr);
  EXPECT_FALSE(engine::Clipboard::SetText("headless"));
  EXPECT_EQ(engine::Clipboard::Text(), "headless");

  for (const bool takes : {true, false}) {
    // A new desktop for each answer, so its list holds just the one text sent in this round.
    auto desktop = std::make_shared<FakeDesktop>(takes);
    engine::SetClipboardWriter(desktop);
    EXPECT_EQ(engine::Clipboard::SetText("score: 12"), takes);
    EXPECT_EQ(*desktop->got, std::vector<std::string>{"score: 12"});
    EXPECT_EQ(engine::Clipboard::Text(), "score: 12") << "kept even when the desktop refuses it";
  }
  engine::SetClipboardWriter(nullptr);
}

class PressWatcher : public engine::Component {
 public:
  int presses = 0;

 protected:
  void Update() override { presses += engine::Input::PrimaryPressedThisFrame() ? 1 : 0; }
};

TEST(InputSampled, AnOverlayTakesThePressBeforeTheFrameBeginsAndNothingBelowSeesIt) {
  engine::testing::World world;
  auto* watcher = engine::CreateObject("game")->AddComponent<PressWatcher>();
  std::vector<std::string> order;
  bool take = true;
  engine::Engine& e = world.GetEngine();
  e.OnFrameBegin().Add([&](double) {
    order.push_back(engine::Input::PrimaryPressedThisFrame() ? "frame begin: pressed" : "frame begin: nothing");
  });
  // Added after the frame-begin listener but expected to run first, so the order comes from the
  // engine and not from the order of adding.
  e.OnInputSampled().Add([&] {
    order.push_back(engine::Input::PrimaryPressedThisFrame() ? "sampled: pressed" : "sampled: nothing");
    if (take) e.InputEvents().primaryPressed = false;
  });
  world.Tap();
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"sampled: pressed", "frame begin: nothing"}));
  EXPECT_EQ(watcher->presses, 0);
  // With the overlay letting the press through, the same tap reaches the component once.
  take = false;
  world.Tap();
  world.Step();
  EXPECT_EQ(watcher->presses, 1);
}

}  // namespace
