#pragma once

#include "foundation/date_time.h"
#include "foundation/xml_io.h"

#include <limits>
#include <string>
#include <tuple>
#include <vector>

/// The player's saved progress; each member holds its new-save value when created.
struct GameData {
  // The ranges a stored number is held to when read (see xml::RangedFieldInfo). Out-of-range
  // coins, stage and best score keep the nearest bound, so a damaged number costs the player as
  // little as it can; a stray lastStageLogged only logs the stage once more, so it starts over.
  /// Coins stop here: far beyond what play earns, and any sum of coins stays exact in an int.
  static constexpr int kMaxCoins = 1000000000;
  /// Zero-based; far beyond the content, and "STAGE " + (stage + 1) cannot overflow.
  static constexpr int kMaxStage = 9999;
  static constexpr int kMaxScore = std::numeric_limits<int>::max();

  int coins = 0;
  int stage = 0;
  int bestScore = 0;
  std::string selectedBat = "b0";
  int lastStageLogged = -1;
  /// Owned bats in the order they were won; an id is appended only when not yet owned.
  std::vector<std::string> bats{"b0"};
  /// The local time at creation; never changed afterwards.
  DateTime firstLoginTime = DateTime::Now();
  bool gotNewbiePrize = false;
  /// Set once the return reminders are scheduled.
  bool dirty = false;

  /// The stored fields, in element order.
  static constexpr auto Fields() {
    return std::make_tuple(
        xml::Field("coins", &GameData::coins, 0, kMaxCoins, xml::Fallback::NearestBound),
        xml::Field("stage", &GameData::stage, 0, kMaxStage, xml::Fallback::NearestBound),
        xml::Field("bestScore", &GameData::bestScore, 0, kMaxScore, xml::Fallback::NearestBound),
        xml::Field("selectedBat", &GameData::selectedBat),
        xml::Field("lastStageLogged", &GameData::lastStageLogged, -1, kMaxStage, xml::Fallback::Default),
        xml::Field("bats", &GameData::bats), xml::Field("firstLoginTime", &GameData::firstLoginTime),
        xml::Field("gotNewbiePrize", &GameData::gotNewbiePrize), xml::Field("dirty", &GameData::dirty));
  }

  friend bool operator==(const GameData&, const GameData&) = default;
};
