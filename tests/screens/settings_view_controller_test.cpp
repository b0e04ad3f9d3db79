/*
 * Places two settings controllers and two buttons in one build scope, then checks which controller
 * stays as the instance, what is logged and that localization calls pass with nothing to act on.
 */
#include "screens/settings_view_controller.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "screens/settings_btn.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsViewController, ALanguageButtonWithoutItsLanguageWarnsAndASecondPanelLeaves) {
  engine::testing::World world;
  SettingsViewController* first = nullptr;
  {
    // Each button's type is assigned after AddComponent, so the checks wait until the scope has
    // closed.
    engine::BuildScope scope;
    first = engine::CreateObject("settings")->AddComponent<SettingsViewController>();
    auto* nameless = engine::CreateObject("language")->AddComponent<SettingsBtn>();
    nameless->type = SettingsBtnType::Localization;
    auto* music = engine::CreateObject("music")->AddComponent<SettingsBtn>();
    music->type = SettingsBtnType::BGM;
    engine::CreateObject("another settings")->AddComponent<SettingsViewController>();
  }
  EXPECT_EQ(world.LogCount("Settings Localization haven't input type"), 1u);  // the music button has no language
  EXPECT_EQ(SettingsViewController::GetInstance(), first);
  // The second panel's whole object is gone, since the lookup by name finds nothing.
  EXPECT_EQ(world.Find("another settings"), nullptr);
  // Nothing to tint or slide, and nothing breaks.
  first->checkLocalization();
  first->clickedBtn(SettingsBtnType::Localization);
  world.Step();
}

}  // namespace
