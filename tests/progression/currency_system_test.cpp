/*
 * Drives the currency store through its static calls and compares the result in memory, in the
 * stored entry, in the change events and in the log. A world has to exist before the store is
 * built in it; a restart is played by ending one world and opening another on the same data
 * folder, so that the second store loads what the first saved. Damaged, partial and out-of-range
 * entries are written to the save store before the component is added, because it loads as it
 * starts. The panel tests change the same amounts by taps and by button name.
 */
#include "progression/currency_system.h"

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/scene_object.h"
#include "engine/testing/disk_full.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "platform/save_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::testing::World;
using Amounts = SerializableDictionary<CurrencyType, float>;

// Name of the stored entry; a copy kept aside gets this name followed by .corrupt- and a further
// ending.
constexpr const char* kSavePath = "currencySetting.xml";

World::Options Screen(int width, int height) {
  World::Options options;
  options.screenWidth = width;
  options.screenHeight = height;
  return options;
}

// The build scope stays open until the return, so useDebugMode is set before the component starts
// up. Once the function returns, the amounts are loaded and the static calls work on them.
CurrencySystem* MakeStore(bool debugPanel = false) {
  engine::BuildScope scope;
  CurrencySystem* store = engine::CreateObject("currency")->AddComponent<CurrencySystem>();
  store->useDebugMode = debugPanel;
  return store;
}

// Reads the saved entry and not the live store, so it shows what has reached storage. If nothing
// can be read the result is an empty dictionary. Amounts come back as float here, so large ones
// are rounded even where the store itself holds them exactly.
Amounts Stored() { return XMLSerializer::Deserialize<Amounts>(kSavePath).value_or(Amounts{}); }

// Records every change event while alive.
class Changes {
 public:
  // The handler captures this and appends to seen, so the object has to stay at its address while
  // it is registered. seen is declared before token_ and therefore exists before the first event
  // can arrive.
  Changes()
      : token_(CurrencySystem::OnCurrencyOwnedChanged.Add([this](CurrencyType t, float a) {
          seen.push_back({t, a});
        })) {}
  // Runs before the members are destroyed, so no event can reach a seen that is gone.
  ~Changes() { CurrencySystem::OnCurrencyOwnedChanged.Remove(token_); }
  // A copy would carry the same token, and its destructor would remove the original's handler.
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;
  // Kind and amount of each event in order. The amount is the total owned after the change, not
  // the difference: taking 100 of 100 coins records 0.
  std::vector<std::pair<CurrencyType, float>> seen;

 private:
  engine::EventToken token_;
};

TEST(CurrencySystem, FirstRunSeedsTheDefaultsAndSavesThem) {
  World world;
  CurrencySystem* store = MakeStore();
  EXPECT_EQ(CurrencySystem::Instance(), store);
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);
  for (CurrencyType type : {CurrencyType::PCoin, CurrencyType::Item, CurrencyType::Gold}) {
    EXPECT_EQ(CurrencySystem::CurrencyOwned(type), 0.0f);
  }
  const Amounts stored = Stored();
  // All four kinds are stored, the three that stand at 0 included; a kind left out would bring a
  // log line at the next start.
  ASSERT_EQ(stored.Count(), 4u);
  EXPECT_EQ(*stored.Find(CurrencyType::Coin), 100.0f);
  EXPECT_TRUE(store->Object().GetScene().Name() == "KeepAcrossScenes") << "it survives scene loads";
  // A missing entry is the normal first run, so it must not be reported as a problem.
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Warning), 0u);
}

TEST(CurrencySystem, ChangesRaiseOneEventEachAndAreSavedAtOnce) {
  engine::testing::TempFolder dir;
  World::Options options;
  // Both worlds use this folder, which makes the second one a restart. The folder is declared
  // first and so outlives them.
  options.dataPath = dir.Path();
  {
    World world(options);
    MakeStore();
    // Listening starts once the store is built, so nothing from its start-up is recorded.
    Changes changes;
    EXPECT_TRUE(CurrencySystem::IsEnoughCurrency(CurrencyType::Coin, 100.0f));
    EXPECT_TRUE(CurrencySystem::ReduceCurrency(CurrencyType::Coin, 100.0f)) << "exactly enough";
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 0.0f);
    CurrencySystem::AddCurrency(CurrencyType::Coin, 99.5f);
    // 99.5 is less than 100, so the call takes nothing, raises no event and leaves the amount
    // whole.
    EXPECT_FALSE(CurrencySystem::ReduceCurrency(CurrencyType::Coin, 100.0f));
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 99.5f);
    // Adding a negative amount has no floor, unlike ReduceCurrency, which refuses to take more
    // than is owned.
    CurrencySystem::AddCurrency(CurrencyType::Gold, -5.0f);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), -5.0f) << "below 0 is allowed";
    // NaN and infinity are each refused with a log line, which gives the count of two below. The
    // plain refusal for too few coins above is not logged in this way.
    CurrencySystem::AddCurrency(CurrencyType::Item, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(CurrencySystem::ReduceCurrency(CurrencyType::Item, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Item), 0.0f);
    EXPECT_EQ(world.Logs().CountContaining("CurrencySystem: refused to"), 2u);

    // Three changes went through, so there are three events; the refused calls add none.
    const std::vector<std::pair<CurrencyType, float>> expected = {
        {CurrencyType::Coin, 0.0f}, {CurrencyType::Coin, 99.5f}, {CurrencyType::Gold, -5.0f}};
    EXPECT_EQ(changes.seen, expected);
    EXPECT_EQ(*Stored().Find(CurrencyType::Gold), -5.0f);
  }
  World world(options);
  MakeStore();
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 99.5f) << "a restart loads the saved amounts";
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), -5.0f);
}

TEST(CurrencySystem, ASecondStoreRemovesItself) {
  World world;
  CurrencySystem* first = MakeStore();
  CurrencySystem::AddCurrency(CurrencyType::Gold, 7.0f);
  engine::SceneObject* second = engine::CreateObject("another currency");
  // The reference turns false when the object is destroyed, while the raw pointer would dangle;
  // second must not be used after AddComponent returns.
  const engine::Ref<engine::SceneObject> secondRef = second;
  second->AddComponent<CurrencySystem>();
  EXPECT_EQ(world.LogCount("More than 1 currency system is not allowed"), 1u);
  EXPECT_FALSE(secondRef) << "its object is destroyed at once";
  EXPECT_EQ(CurrencySystem::Instance(), first);
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), 7.0f) << "the amounts are untouched";
  EXPECT_EQ(world.GetEngine().FindAll<CurrencySystem>(true).size(), 1u);
}

TEST(CurrencySystem, AnUnreadableEntryIsKeptAsideAndTheDefaultsTakeOver) {
  engine::testing::TempFolder dir;
  World::Options options;
  options.dataPath = dir.Path();
  // The document is well formed, but Diamond names no currency kind. That one bad item makes the
  // whole entry unreadable, so the 5 is not taken over either.
  std::string bad =
      "<SerializableDictionaryOfCurrencyTypeSingle><item><key><CurrencyType>Diamond</CurrencyType></key>"
      "<value><float>5</float></value></item></SerializableDictionaryOfCurrencyTypeSingle>";
  {
    World world(options);
    ASSERT_TRUE(platform::SaveStore::SaveText(kSavePath, bad, XMLSerializer::SaveConfig()));
    // From here on bad holds the stored bytes and no longer the text, since the kept copy is
    // compared with what was in the store.
    bad = *platform::SaveStore::StoredBytes(kSavePath, XMLSerializer::SaveConfig());
  }
  World world(options);
  MakeStore();
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);
  EXPECT_EQ(*Stored().Find(CurrencyType::Coin), 100.0f) << "the defaults are saved in its place";
  const std::string prefix = "XS - The entry currencySetting.xml could not be read; kept its bytes as ";
  std::string kept;
  // The end of the copy's name is not known beforehand, so it is taken from the log. Without such
  // a line kept stays empty and the assertion below stops the test.
  for (const auto& entry : world.Logs().Entries()) {
    if (entry.text.rfind(prefix, 0) == 0) kept = entry.text.substr(prefix.size());
  }
  ASSERT_EQ(kept.rfind("currencySetting.xml.corrupt-", 0), 0u);
  EXPECT_EQ(platform::SaveStore::StoredBytes(kept, XMLSerializer::SaveConfig()), bad);
  EXPECT_TRUE(world.Logged("XS - Cannot read currencySetting.xml: item 0: 'Diamond' is not a CurrencyType"));
}

TEST(CurrencySystem, AnUnreadableEntryThatCannotBeKeptAsideIsNotOverwritten) {
  engine::testing::TempFolder dir;
  World::Options options;
  options.dataPath = dir.Path();
  {
    World world(options);
    ASSERT_TRUE(platform::SaveStore::SaveText(kSavePath, "not XML", XMLSerializer::SaveConfig()));
  }
  World world(options);
  // Taken before the store is built, because its start-up is what tries to move the entry.
  const std::string bad = *platform::SaveStore::StoredBytes(kSavePath, XMLSerializer::SaveConfig());
  {
    // While this object lives neither the copy nor the new amounts can be written. The change to
    // 101 coins therefore stays in memory, and the end of the block gives the room back.
    engine::testing::DiskFull full;
    MakeStore();
    CurrencySystem::AddCurrency(CurrencyType::Coin, 1.0f);
  }
  EXPECT_TRUE(
      world.Logged("XS - The unreadable entry currencySetting.xml could not be moved aside; it is left as it is"));
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 101.0f) << "the defaults, in memory";
  EXPECT_EQ(platform::SaveStore::StoredBytes(kSavePath, XMLSerializer::SaveConfig()), bad);
  // This change sets off the save that now succeeds: first the bad bytes are copied, then 101 + 1
  // = 102 is written. The single log line below shows that the copy was made once.
  CurrencySystem::AddCurrency(CurrencyType::Coin, 1.0f);
  EXPECT_EQ(*Stored().Find(CurrencyType::Coin), 102.0f) << "kept aside, then saved, once there is room";
  EXPECT_EQ(world.Logs().CountContaining("XS - The entry currencySetting.xml could not be read; kept its bytes as "),
            1u);
}

TEST(CurrencySystem, AKindMissingFromTheStoredDocumentCountsZero) {
  World world;
  Amounts partial;
  // Coin alone is stored, so PCoin, Item and Gold are missing and each gives one log line, three
  // in all. The stored 42 wins over the default of 100.
  partial.Add(CurrencyType::Coin, 42.0f);
  ASSERT_TRUE(XMLSerializer::Serialize(kSavePath, partial));
  MakeStore();
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 42.0f);
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), 0.0f);
  EXPECT_TRUE(world.Logged("CurrencySystem: currencySetting.xml has no amount of Gold; counting 0"));
  EXPECT_EQ(world.Logs().CountContaining("has no amount of"), 3u);
}

TEST(CurrencySystem, WholeAmountsStayExactPastWhatAFloatHolds) {
  engine::testing::TempFolder dir;
  World::Options options;
  options.dataPath = dir.Path();
  constexpr double kBig = 16777216.0;  // 2^24: a float cannot hold 2^24 + 1
  {
    World world(options);
    MakeStore();
    // 100 + (16777216 - 100) gives 2^24, and one more gives 16777217. Held as a float, that sum
    // would fall back to 16777216 and the last coin would be lost.
    CurrencySystem::AddCurrency(CurrencyType::Coin, kBig - 100.0);  // 100 coins of defaults
    CurrencySystem::AddCurrency(CurrencyType::Coin, 1.0);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), kBig + 1.0);
    // Floats of this size lie 2^20 apart, so the 3 added next would vanish if the total went
    // through one.
    CurrencySystem::AddCurrency(CurrencyType::Gold, 9007199254740.0);
    CurrencySystem::AddCurrency(CurrencyType::Gold, 3.0);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), 9007199254743.0);
    EXPECT_TRUE(CurrencySystem::ReduceCurrency(CurrencyType::Coin, kBig));
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 1.0);
    // Brings the coins from 1 back to 16777217, the number looked for in the stored text and after
    // the restart.
    CurrencySystem::AddCurrency(CurrencyType::Coin, kBig);
    // The stored document keeps its form: a reader of <float> amounts still reads it.
    const std::optional<std::string> text = platform::SaveStore::LoadText(kSavePath, XMLSerializer::SaveConfig()).value;
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("<SerializableDictionaryOfCurrencyTypeSingle>"), std::string::npos);
    EXPECT_NE(text->find("<float>16777217</float>"), std::string::npos) << *text;
    EXPECT_NE(text->find("<float>9007199254743</float>"), std::string::npos) << *text;
    // The text holds every digit; it is the float in Stored that rounds 16777217 to 16777216.
    EXPECT_EQ(*Stored().Find(CurrencyType::Coin), 16777216.0f);
  }
  World world(options);
  MakeStore();
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), kBig + 1.0) << "a restart loads them exactly";
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), 9007199254743.0);
  // Sums stop at the bound that keeps them exact.
  CurrencySystem::AddCurrency(CurrencyType::Gold, 2e15);
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), kMaxCurrencyAmount);
  EXPECT_TRUE(world.Logged("CurrencySystem: the amount of Gold stops at 1e+15"));
}

TEST(CurrencySystem, AStoredAmountOutOfRangeKeepsTheNearestBoundAndDefaultsOutOfRangeAreRefused) {
  {
    World world;
    // Coin at 1e20 and PCoin at -3e15 lie beyond the limits and are pulled to 1e15 and -1e15, with
    // one log line each. Item and Gold are in range and show that the other items survive.
    ASSERT_TRUE(platform::SaveStore::SaveText(
        kSavePath,
        "<SerializableDictionaryOfCurrencyTypeSingle>"
        "<item><key><CurrencyType>Coin</CurrencyType></key><value><float>1e20</float></value></item>"
        "<item><key><CurrencyType>PCoin</CurrencyType></key><value><float>-3e15</float></value></item>"
        "<item><key><CurrencyType>Item</CurrencyType></key><value><float>4</float></value></item>"
        "<item><key><CurrencyType>Gold</CurrencyType></key><value><float>5</float></value></item>"
        "</SerializableDictionaryOfCurrencyTypeSingle>",
        XMLSerializer::SaveConfig()));
    MakeStore();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), kMaxCurrencyAmount);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::PCoin), -kMaxCurrencyAmount);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Item), 4.0) << "the rest is kept";
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Gold), 5.0);
    EXPECT_TRUE(
        world.Logged("CurrencySystem: currencySetting.xml: the amount of Coin is outside -1e15 to 1e15; "
                     "using 1e+15 (the nearest bound)"));
    EXPECT_EQ(world.Logs().CountContaining("is outside -1e15 to 1e15"), 2u);
  }
  engine::testing::TempFolder resources;
  fs::create_directories(resources / "xml");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // store looks for it. The store is given the path without the .xml ending.
  std::ofstream(resources / "xml" / "vast.xml")
      << "<SerializableDictionaryOfCurrencyTypeSingle>"
         "<item><key><CurrencyType>Coin</CurrencyType></key><value><float>2e15</float></value></item>"
         "</SerializableDictionaryOfCurrencyTypeSingle>";
  World::Options options;
  options.resourcesPath = resources.Path();
  World world(options);
  {
    engine::BuildScope scope;
    // The path has to be set while the scope is open, because the defaults are read when the
    // component starts.
    engine::CreateObject("currency")->AddComponent<CurrencySystem>()->defaultSettingPath = "xml/vast";
  }
  // Defaults are treated more strictly than a saved entry: 2e15 is refused and not pulled to 1e15,
  // so the coins stay at 0.
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 0.0);
  EXPECT_TRUE(world.Logged("CurrencySystem: xml/vast: the amount of Coin 2e+15 is outside -1e15 to 1e15"));
  // An entry saved now would be loaded at the next start in place of corrected defaults.
  EXPECT_FALSE(XMLSerializer::Exists(kSavePath)) << "nothing is saved from refused defaults";
}

TEST(CurrencySystem, WithoutAStoreNothingIsSaved) {
  World world;
  // The static calls have to cope with no component being registered: this one logs and writes
  // nothing.
  CurrencySystem::AddCurrency(CurrencyType::Coin, 1.0f);
  EXPECT_FALSE(XMLSerializer::Exists(kSavePath));
  EXPECT_TRUE(world.Logged("CurrencySystem: no currency system is registered; the amounts are not saved"));
}

TEST(CurrencySystemPanel, DebugButtonsAddAndTakeFiveHundredCoins) {
  struct Case {
    int width, height;
    float s;
  };
  // The panel is drawn at scale s, 2 on the large screen and 1 on the small one, and the tap
  // points have to follow it.
  for (const Case& c : {Case{1080, 1920, 2.0f}, Case{320, 568, 1.0f}}) {
    SCOPED_TRACE(c.width);
    World world(Screen(c.width, c.height));
    MakeStore(true);
    world.Step();
    // The panel's buttons, in screen pixels from the top left.
    const glm::vec2 plus{(150 + 45) * c.s, static_cast<float>(c.height) - (15 + 12.5f) * c.s};
    const glm::vec2 minus{(150 + 45) * c.s, static_cast<float>(c.height) - (50 + 12.5f) * c.s};

    world.Tap(plus);
    // A tap takes effect in the step after it, so each one is followed by a step before the amount
    // is read: 100 + 500 = 600.
    world.Step();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 600.0f);
    EXPECT_EQ(*Stored().Find(CurrencyType::Coin), 600.0f) << "and saved";
    world.Tap(minus);
    world.Step();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);
    world.Tap(minus);
    world.Step();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f) << "fewer than 500 owned: nothing";
    // A point away from both buttons, to show that a tap elsewhere changes nothing.
    world.Tap({5.0f, 5.0f});
    world.Step();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);

    // Presses the button by its label, without a position, and must have the same effect as the
    // tap.
    engine::Gui::PressNextFrame("+B.Coin");
    world.Step();
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 600.0f);
    // The draw list is reached by a static call and not through the world, so it is emptied before
    // the next case.
    engine::DrawList::Frame().Clear();
  }
}

TEST(CurrencySystemPanel, HiddenWithoutDebugMode) {
  World world;
  MakeStore(false);
  world.Step();
  // Empties the list so that the size read at the end counts just what the later steps draw.
  engine::DrawList::Frame().Clear();
  // This is the place of the plus button at scale 2. Both the tap and the press by label have to
  // find nothing there.
  world.Tap({390.0f, 1920.0f - 55.0f});
  engine::Gui::PressNextFrame("+B.Coin");
  world.Step(2);
  EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);
  EXPECT_EQ(engine::DrawList::Frame().Size(), 0u);
}

}  // namespace
