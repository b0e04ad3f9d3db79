/*
 * Checks how the device id is made, stored, replaced and recovered. A World stands for one run of
 * the program and its data folder for one install, so two Worlds built one after the other over
 * the same folder act as a restart. The id file in that folder carries the identity between runs,
 * while replacements made through the setters end with the World.
 */
#include "foundation/system_helper.h"

#include "engine/device.h"
#include "engine/prefs.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::testing::World;
using Quorvel::Utils::SystemHelper;

World::Options In(const fs::path& dir) {
  World::Options options;
  options.dataPath = dir;
  return options;
}

// Reads the whole file, line ends included. A file that cannot be opened gives an empty string,
// because the stream iterator is then at its end from the start.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SystemHelper, DeviceIdIsPerInstallAndStableAcrossRuns) {
  engine::testing::TempFolder install;
  std::string first;
  {
    World world(In(install.Path()));
    first = SystemHelper::deviceUniqueID();
    EXPECT_TRUE(std::regex_match(first, std::regex("anr_[0-9a-f]{32}"))) << first;
    const std::string stored = Read(install.Path() / "device_id");
    // The file holds a random (version 4) UUID: the third group starts with 4 and the fourth with
    // 8, 9, a or b. regex_match covers the whole text, so the closing newline is required as well.
    EXPECT_TRUE(
        std::regex_match(stored, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\n")))
        << stored;
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), first);
    EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  }
  {
    World again(In(install.Path()));
    EXPECT_EQ(SystemHelper::deviceUniqueID(), first) << "the same install keeps its id";
  }
  World other;
  EXPECT_NE(SystemHelper::deviceUniqueID(), first) << "another install gets another id";
}

TEST(SystemHelper, ReplacedIdsLastForTheRunOnly) {
  engine::testing::TempFolder install;
  std::string computed;
  {
    World world(In(install.Path()));
    computed = SystemHelper::deviceUniqueID();
    SystemHelper::SetNewDeviceId("server-given-id");
    EXPECT_EQ(SystemHelper::deviceUniqueID(), "server-given-id");
    EXPECT_EQ(engine::Prefs::GetString("DEVICE_ID_PREF"), "server-given-id");
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "server-given-id") << "first used after the change";
    SystemHelper::ChangeNetworkIdForTesting("tester");
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "tester");
    EXPECT_EQ(SystemHelper::deviceUniqueID(), "server-given-id");
  }
  World next(In(install.Path()));
  EXPECT_EQ(SystemHelper::deviceUniqueID(), computed) << "the next run does not read DEVICE_ID_PREF";
  EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), computed);
}

TEST(SystemHelper, AnUnreadableIdFileIsKeptAsideAndANewIdMade) {
  World world;
  // The temporary stream closes at the end of this statement, so the bad content is on disk before
  // the id is asked for.
  std::ofstream(world.DataPath() / "device_id") << "not an id";
  const std::string id = SystemHelper::deviceUniqueID();
  EXPECT_TRUE(std::regex_match(id, std::regex("anr_[0-9a-f]{32}"))) << id;
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(world.DataPath())) {
    // rfind with position 0 is a starts-with test. The rest of the name varies, so the file is
    // found by its prefix.
    if (entry.path().filename().string().rfind("device_id.corrupt-", 0) == 0) {
      kept++;
      EXPECT_EQ(Read(entry.path()), "not an id");
    }
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(world.Logs().CountContaining("Device: the id file"), 1u);
}

TEST(SystemHelper, WithoutAnIdTheDeviceIsDefault) {
  engine::testing::TempFolder folder;
  // A regular file now occupies the path that is passed as the data folder, so creating the folder
  // must fail.
  std::ofstream(folder.Path() / "a-file") << "the data folder cannot be made here";
  World world(In(folder.Path() / "a-file"));
  EXPECT_EQ(SystemHelper::computeDeviceUniqueID(), "Default");
  EXPECT_EQ(SystemHelper::deviceUniqueID(), "Default");
  // Two messages for the two calls above. The direct Device call comes after this count so that it
  // cannot change it.
  EXPECT_EQ(world.Logs().CountContaining("SG Can't not get DeviceID could not create the data folder"), 2u);
  std::string error;
  EXPECT_EQ(engine::Device::UniqueIdentifier(&error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

}  // namespace
