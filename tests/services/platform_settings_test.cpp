/*
 * Covers the platform records and the lookups built on them, along with app validation, the game's
 * own record and the platform reported on a desktop. Place and Record set up a settings component
 * whose startup registers its records by bundle ID and picks the current one. That registry is
 * static: it lasts across scene loads and is emptied for a new world, so each test creates its
 * own. Environment variables and the desktop override outlive a world and are reset by hand.
 */
#include "services/platform_settings.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/testing/world.h"
#include "services/app.h"
#include "services/device_platform.h"
#include "services/platform_info.h"
#include "services/slugger_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

PlatformInfo Record(std::string bundle, std::string ironsource = "") {
  PlatformInfo info;
  info.bundleID = std::move(bundle);
  info.ironsourceID = std::move(ironsource);
  return info;
}

// The Ref is made from the raw pointer before the build scope closes, and closing the scope runs
// the component's startup on the filled fields. If startup destroys the component, as happens to a
// second one, the caller gets a Ref that tests false rather than a dangling pointer.
engine::Ref<PlatformSettings> Place(std::vector<PlatformInfo> records, std::string current, bool debug = false) {
  engine::BuildScope build;
  auto* settings = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
  settings->platformInfo = std::move(records);
  settings->currentBundleID = std::move(current);
  settings->isDebug = debug;
  return settings;
}

TEST(PlatformSettingsTest, TheFirstRecordOfABundleIdWinsAndTheCurrentOneIsPicked) {
  World world;
  // The third record repeats "A", so it is reported once and dropped: two entries remain and the
  // lookup gives "first", not "second".
  auto settings = Place({Record("A", "first"), Record("B"), Record("A", "second")}, "A");
  ASSERT_TRUE(settings);
  EXPECT_EQ(PlatformSettings::GetInstance(), settings.Get());
  EXPECT_EQ(world.LogCount("Same bundle ID: A"), 1u);
  EXPECT_EQ(world.Logs().CountContaining("Same bundle ID: "), 1u);
  EXPECT_EQ(PlatformSettings::PlatformDatas().size(), 2u);
  ASSERT_NE(PlatformSettings::GetCurrentPlatformInfo(), nullptr);
  EXPECT_EQ(PlatformSettings::GetCurrentPlatformInfo()->ironsourceID, "first");
  EXPECT_NE(PlatformSettings::GetPlatformInfo("B"), nullptr);
  EXPECT_EQ(PlatformSettings::GetPlatformInfo("C"), nullptr);
}

TEST(PlatformSettingsTest, RecordsOutliveTheirSceneButNotTheirRun) {
  {
    World world;
    engine::SceneManager::Register("withSettings", [](engine::Scene&) {
      auto* s = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
      s->platformInfo = {Record("A", "first"), Record("B")};
      s->currentBundleID = "B";
    });
    ASSERT_TRUE(world.LoadScene("withSettings"));
    // The second load registers the same two records again. One duplicate message for each ID
    // proves the records of the first load were still there, and that the first load itself
    // reported none.
    ASSERT_TRUE(world.LoadScene("withSettings"));
    EXPECT_EQ(world.LogCount("Same bundle ID: A"), 1u);
    EXPECT_EQ(world.LogCount("Same bundle ID: B"), 1u);
    EXPECT_EQ(PlatformSettings::GetCurrentPlatformInfo()->bundleID, "B");
  }
  // A new world starts with no records, no current one and no instance, so nothing leaks from the
  // run above.
  World next;
  EXPECT_TRUE(PlatformSettings::PlatformDatas().empty());
  EXPECT_EQ(PlatformSettings::GetCurrentPlatformInfo(), nullptr);
  EXPECT_EQ(PlatformSettings::GetInstance(), nullptr);
}

TEST(PlatformSettingsTest, ASecondComponentDestroysItselfAndACurrentIdOfNoRecordIsReported) {
  World world;
  // "Z" matches no record, so the current record stays null and the purchase lookup that depends
  // on it returns null instead of failing.
  auto first = Place({Record("A")}, "Z");
  EXPECT_TRUE(world.Logged("PlatformSettings: no platform record has the current bundle ID \"Z\""));
  EXPECT_EQ(PlatformSettings::GetCurrentPlatformInfo(), nullptr);
  EXPECT_EQ(PlatformSettings::GetInAppPurchaseInfo("coins"), nullptr);
  auto second = Place({Record("B")}, "B");
  EXPECT_TRUE(world.Logged("More than 1 Platform Setting is not allowed"));
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
  // The rejected component's records must not be merged into the registry, even though its ID "B"
  // was free.
  EXPECT_EQ(PlatformSettings::GetPlatformInfo("B"), nullptr);
}

TEST(PlatformSettingsTest, ADebugConfigurationQuitsOnlyAReleaseBuild) {
  {
    World world;
    // The returned Ref is dropped because only the log and the quit request matter. The dev mode
    // run below uses the same arguments and must produce neither.
    Place({Record("A")}, "A", true);
    EXPECT_TRUE(world.Logged("! Cannot use debug mode at formal build"));
    EXPECT_TRUE(engine::Application::QuitRequested());
  }
  World::Options dev;
  dev.devMode = true;
  World world(dev);
  Place({Record("A")}, "A", true);
  EXPECT_FALSE(world.Logged("! Cannot use debug mode at formal build"));
  EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST(PlatformInfoTest, ProductLookupsAndShallowClones) {
  PlatformInfo info = Record("A");
  // No product list has been assigned yet, and both lookups have to cope with that by giving an
  // empty list and null.
  EXPECT_TRUE(info.getProductIdentifiers().empty());
  EXPECT_EQ(info.getInAppPurchaseInfo("x"), nullptr);
  info.inAppPurchaseInfo = std::make_shared<std::vector<InAppPurchaseInfo>>();
  info.inAppPurchaseInfo->push_back({"coins_small", IAPItemType::Consumable, 0, "", 0, 100});
  info.inAppPurchaseInfo->push_back({"coins_big", IAPItemType::Consumable, 0, "", 0, 1000});
  // A repeated product ID stays in the identifier list, in order, but a lookup stops at the first
  // match and gives 100, not 5.
  info.inAppPurchaseInfo->push_back({"coins_small", IAPItemType::Consumable, 0, "", 0, 5});
  EXPECT_EQ(info.getProductIdentifiers(), (std::vector<std::string>{"coins_small", "coins_big", "coins_small"}));
  ASSERT_NE(info.getInAppPurchaseInfo("coins_small"), nullptr);
  EXPECT_EQ(info.getInAppPurchaseInfo("coins_small")->amount, 100);
  EXPECT_EQ(info.getInAppPurchaseInfo("Coins_small"), nullptr);
  PlatformInfo copy = info.Clone();
  // Clone copies the shared pointer, not the vector, so changing "coins_big" to 7 through the copy
  // also changes the original. Code that needs independent products must copy the list itself.
  copy.inAppPurchaseInfo->at(1).amount = 7;
  EXPECT_EQ(info.getInAppPurchaseInfo("coins_big")->amount, 7);
}

TEST(AppTest, CheckAppValidLooksAtTheRequiredFieldsOnly) {
  App app{"id", PlatformType::GooglePlay, "store", "icon", "name", "scheme", "ls", "lm", "lr", "ps", "pm", "", "vs", 0};
  EXPECT_TRUE(App::CheckAppValid(app));
  // Clearing accumulates: the medium portrait banner and the standard video are emptied first and
  // the app still passes, so the final failure comes from the small portrait banner alone.
  app.banner_portrait_medium.clear();
  app.video_standard.clear();
  EXPECT_TRUE(App::CheckAppValid(app));
  app.banner_portrait_small.clear();
  EXPECT_FALSE(App::CheckAppValid(app));
}

TEST(SluggerPlatformTest, TheGamesRecordTakesItsKeysFromTheSettings) {
  World world;
  // The variable is set before the record is built, as the key is looked up during that call, and
  // removed right after so that later tests do not see it.
  setenv("SLUGGER_IRONSOURCE_APP_KEY", "from-the-environment", 1);
  PlatformInfo info = SluggerPlatformInfo();
  unsetenv("SLUGGER_IRONSOURCE_APP_KEY");
  EXPECT_EQ(info.bundleID, "com.quorvel.slugger");
  EXPECT_EQ(info.platformType, PlatformType::GooglePlay);
  EXPECT_EQ(info.ironsourceID, "from-the-environment");
  EXPECT_EQ(info.inneractiveID, engine::Settings::Get("INNERACTIVE_APP_ID").value_or("?"));
  EXPECT_FALSE(info.inneractiveSpotID.empty());
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  // The key must reach the record without being written to the log.
  EXPECT_EQ(world.Logs().CountContaining("from-the-environment"), 0u);

  engine::Ref<PlatformSettings> settings;
  {
    engine::BuildScope build;
    auto* s = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
    ConfigureSluggerPlatformSettings(*s);
    settings = s;
  }
  ASSERT_NE(PlatformSettings::GetCurrentPlatformInfo(), nullptr);
  EXPECT_EQ(PlatformSettings::GetCurrentPlatformInfo()->bundleID, kSluggerBundleID);
}

TEST(DevicePlatformTest, ADesktopReportsAndroidUnlessToldOtherwise) {
  {
    World::Options desktop;
    desktop.platform = engine::PlatformKind::Desktop;
    World world(desktop);
    EXPECT_EQ(DevicePlatform::Current(), engine::PlatformKind::Android);
    // The variable is read on each call, not cached, so changing it within one world changes the
    // next answer.
    setenv("SLUGGER_DESKTOP_REPORTS_AS", "IPhone", 1);
    EXPECT_EQ(DevicePlatform::Current(), engine::PlatformKind::IPhone);
    // An unrecognised value falls back to Android and logs one message for the one call made with
    // it.
    setenv("SLUGGER_DESKTOP_REPORTS_AS", "Windows", 1);
    EXPECT_EQ(DevicePlatform::Current(), engine::PlatformKind::Android);
    EXPECT_EQ(world.Logs().CountContaining("DESKTOP_REPORTS_AS must be"), 1u);
    unsetenv("SLUGGER_DESKTOP_REPORTS_AS");
    // The override can name Desktop itself, which lets a desktop report what it really is.
    DevicePlatform::SetDesktopReportsAs(engine::PlatformKind::Desktop);
    EXPECT_EQ(DevicePlatform::Current(), engine::PlatformKind::Desktop);
    // The override is static and would carry over into the next world, so it is cleared here and
    // again at the end.
    DevicePlatform::SetDesktopReportsAs(std::nullopt);
  }
  World::Options phone;
  phone.platform = engine::PlatformKind::IPhone;
  World world(phone);
  // On a real phone the override is ignored: the answer stays IPhone although Android is set.
  DevicePlatform::SetDesktopReportsAs(engine::PlatformKind::Android);
  EXPECT_EQ(DevicePlatform::Current(), engine::PlatformKind::IPhone);
  DevicePlatform::SetDesktopReportsAs(std::nullopt);
}

}  // namespace
