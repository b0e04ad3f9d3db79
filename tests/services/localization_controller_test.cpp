/*
 * Checks how a language is chosen at startup from four sources: a stored choice, a debug language,
 * the device language and the columns of the CSV table. Start builds a world, subscribes a counter
 * to the update event and adds one controller, so each test can compare the stored key, the
 * toolkit's language and the number of raised events. Some cases build their worlds by hand
 * instead, to carry one data folder across a restart. The order matters: preferences and the
 * handler must be in place before the controller starts.
 */
#include "services/localization_controller.h"

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "engine/system_language.h"
#include "engine/testing/world.h"
#include "ui/localization.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using engine::SystemLanguage;

// No Korean column.
constexpr const char* kTable =
    "KEY,english,french,german,japanese\n"
    "hello,Hello,Bonjour,Hallo,こんにちは\n";

struct Boot {
  SystemLanguage device = SystemLanguage::English;
  bool devMode = false;
  std::string debugLanguage;
  std::string stored;  // empty: nothing stored
};

Boot Phone(SystemLanguage device, std::string stored = "") {
  Boot boot;
  boot.device = device;
  boot.stored = std::move(stored);
  return boot;
}

Boot DebugBuild(bool devMode, std::string debugLanguage) {
  Boot boot;
  boot.devMode = devMode;
  boot.debugLanguage = std::move(debugLanguage);
  return boot;
}

// A phone with `boot.device` as its language starting the scene with one controller.
class Start {
 public:
  // world_ is already built here, so the preference goes into this run's storage. The handler is
  // added before the controller because the switch happens during startup; subscribing afterwards
  // would leave raised_ at 0 even when the language changed.
  explicit Start(const Boot& boot) : world_(Options(boot)) {
    if (!boot.stored.empty()) engine::Prefs::SetString("selectedLanguage", boot.stored);
    token_ = LocalizationController::OnLocalizationUpdate.Add([this] { raised_++; });
    controller_ = Add(boot.debugLanguage);
  }
  // The event is static and the handler captures this, so it must be removed before raised_ goes
  // away. The destructor body runs before any member is destroyed, so world_ still exists at this
  // point.
  ~Start() { LocalizationController::OnLocalizationUpdate.Remove(token_); }
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

  // The fields are assigned after AddComponent, so the scope stays open until return to have them
  // filled before the component's startup reads them. Startup therefore runs as this function
  // exits, and a returned pointer to a second controller may already be dead.
  LocalizationController* Add(const std::string& debugLanguage = "") {
    engine::BuildScope scope;
    auto* controller = engine::CreateObject("LocalizationController")->AddComponent<LocalizationController>();
    controller->localizatioCSV = kTable;
    controller->debugLanguage = debugLanguage;
    return controller;
  }
  LocalizationController& Controller() { return *controller_; }
  engine::testing::World& World() { return world_; }
  int Raised() const { return raised_; }
  static bool Stored() { return engine::Prefs::HasKey("selectedLanguage"); }

 private:
  static engine::testing::World::Options Options(const Boot& boot) {
    engine::testing::World::Options o;
    o.systemLanguage = boot.device;
    o.devMode = boot.devMode;
    return o;
  }

  // Declared first so that it is built before and destroyed after the other members.
  engine::testing::World world_;
  LocalizationController* controller_ = nullptr;
  engine::EventToken token_;
  int raised_ = 0;
};

TEST(LocalizationController, AFrenchPhoneStoresFrenchSwitchesTheToolkitAndTellsOnce) {
  Start start(Phone(SystemLanguage::French));
  EXPECT_EQ(engine::Prefs::GetString("selectedLanguage"), "french");
  EXPECT_EQ(ui::Localization::Language(), "french");
  EXPECT_EQ(ui::Localization::Get("hello"), "Bonjour");
  EXPECT_EQ(start.Raised(), 1);
  EXPECT_EQ(start.Controller().getCurrentLanguage(), "french");
}

TEST(LocalizationController, ADutchOrAKoreanPhoneWithoutItsColumnChangesNothingAndReadsAsNoChoice) {
  // Dutch is reported as "english" straight away, while Korean is reported as "korean" and becomes
  // "english" only in validateLanguage, since the table has no such column. English itself is in
  // the loop to show that even a real match with the default stores nothing and raises nothing.
  for (const SystemLanguage device : {SystemLanguage::Dutch, SystemLanguage::Korean, SystemLanguage::English}) {
    Start start(Phone(device));
    EXPECT_EQ(start.Controller().getCurrentDeviceLanguage(), device == SystemLanguage::Korean ? "korean" : "english");
    EXPECT_EQ(start.Controller().validateLanguage(start.Controller().getCurrentDeviceLanguage()), "english");
    EXPECT_FALSE(Start::Stored());
    EXPECT_EQ(start.Raised(), 0);
    EXPECT_EQ(start.Controller().getCurrentLanguage(), "");
    // The toolkit shows the table's first language by itself.
    EXPECT_EQ(ui::Localization::Get("hello"), "Hello");
  }
}

TEST(LocalizationController, TheDebugLanguageCountsInDevelopmentRunsOnly) {
  {
    Start start(DebugBuild(true, "japanese"));
    EXPECT_EQ(engine::Prefs::GetString("selectedLanguage"), "japanese");
    EXPECT_EQ(ui::Localization::Get("hello"), "こんにちは");
    EXPECT_EQ(start.Raised(), 1);
  }
  {
    Start start(DebugBuild(false, "japanese"));
    EXPECT_FALSE(Start::Stored());
    EXPECT_EQ(start.Raised(), 0);
  }
}

TEST(LocalizationController, AStoredChoiceWinsOverThePhoneAndIsNotSetAgain) {
  // The table has both columns, so French would be a valid pick; the zero event count shows the
  // stored "german" is not sent through the switch a second time.
  Start start(Phone(SystemLanguage::French, "german"));
  EXPECT_EQ(engine::Prefs::GetString("selectedLanguage"), "german");
  EXPECT_EQ(start.Raised(), 0);
  EXPECT_EQ(start.Controller().getCurrentLanguage(), "german");
}

TEST(LocalizationController, TheToolkitKeepsTheLanguageAcrossARestartWhileTheControllerSwitchesNothing) {
  engine::testing::TempFolder data;
  {
    engine::testing::World::Options o;
    o.dataPath = data.Path();
    o.systemLanguage = SystemLanguage::German;
    engine::testing::World world(o);
    // Declared after world, so it closes first at the end of the block and the controller starts
    // while its world is still alive. That start is what leaves German in the data folder.
    engine::BuildScope scope;
    engine::CreateObject("L")->AddComponent<LocalizationController>()->localizatioCSV = kTable;
  }
  engine::testing::World::Options o;
  o.dataPath = data.Path();
  o.systemLanguage = SystemLanguage::French;  // the phone changed; the choice stays
  engine::testing::World world(o);
  int raised = 0;
  const engine::EventToken token = LocalizationController::OnLocalizationUpdate.Add([&] { raised++; });
  {
    // The inner block closes the scope, and so runs the startup, before the handler is removed and
    // the results are checked.
    engine::BuildScope scope;
    engine::CreateObject("L")->AddComponent<LocalizationController>()->localizatioCSV = kTable;
  }
  LocalizationController::OnLocalizationUpdate.Remove(token);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(ui::Localization::Get("hello"), "Hallo");
}

TEST(LocalizationController, ASecondControllerDestroysItselfAndLeavesTheLanguage) {
  Start start(Phone(SystemLanguage::French));
  LocalizationController* first = LocalizationController::GetInstance();
  ASSERT_EQ(first, &start.Controller());
  start.World().ClearLogs();
  engine::Prefs::SetString("selectedLanguage", "german");  // would be switched to if it ran
  // Both the preference "german" and the debug argument "japanese" differ from the current
  // "french", so any startup work by the second controller beyond destroying itself would show up
  // below.
  LocalizationController* second = start.Add("japanese");
  (void)second;
  EXPECT_TRUE(start.World().Logged("More than 1 LocalizationController. Destroy"));
  EXPECT_EQ(LocalizationController::GetInstance(), first);
  EXPECT_EQ(start.World().GetEngine().FindAll<LocalizationController>(true).size(), 1u);
  EXPECT_EQ(ui::Localization::Language(), "french");
  EXPECT_EQ(start.Raised(), 1);
}

TEST(LocalizationController, TheTableReachesTheToolkitWhateverPathItAsksFor) {
  Start start(Boot{});
  const auto bytes = start.Controller().loadFunction("anything/at/all");
  ASSERT_TRUE(bytes.has_value());
  // The whole table comes back, header row included, so the requested path has no influence on the
  // result.
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kTable);
  EXPECT_TRUE(start.Controller().containLanguage("german"));
  // Column names are matched with case, so "German" misses the "german" column.
  EXPECT_FALSE(start.Controller().containLanguage("German"));
  EXPECT_FALSE(start.Controller().containLanguage("korean"));
}

}  // namespace
