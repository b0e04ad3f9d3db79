/*
 * Checks that a setting read from file gives way to an environment variable whose name is derived
 * from the key: upper case, prefixed, with dots and dashes as underscores.
 */
#include "engine/settings.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Settings, FileValuesAreOverriddenByTheEnvironment) {
  engine::testing::World world;
  engine::Settings::Reload();
  EXPECT_EQ(engine::Settings::EnvName("EncryptionPW"), "SLUGGER_ENCRYPTIONPW");
  EXPECT_EQ(engine::Settings::EnvName("app.key-1"), "SLUGGER_APP_KEY_1");
  ASSERT_TRUE(engine::Settings::Get("ENCYPT_GAME_KEY").has_value());
  EXPECT_EQ(engine::Settings::Get("ENCYPT_GAME_KEY")->size(), 6u);
  EXPECT_EQ(engine::Settings::Get("no such key"), std::nullopt);

  ::setenv("SLUGGER_ENCYPT_GAME_KEY", "Zz9Zz9", 1);
  EXPECT_EQ(engine::Settings::Get("ENCYPT_GAME_KEY"), "Zz9Zz9");
  ::unsetenv("SLUGGER_ENCYPT_GAME_KEY");
  // Lookups must not keep the override once the variable is gone.
  EXPECT_NE(engine::Settings::Get("ENCYPT_GAME_KEY"), "Zz9Zz9");
}

}  // namespace
