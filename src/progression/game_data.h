#pragma once

#include "foundation/date_time.h"
#include "foundation/xml_io.h"

#include <string>
#include <tuple>
#include <vector>

/// The player's saved progress; each member holds its new-save value when created.
struct GameData {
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
        xml::Field("coins", &GameData::coins), xml::Field("stage", &GameData::stage),
        xml::Field("bestScore", &GameData::bestScore), xml::Field("selectedBat", &GameData::selectedBat),
        xml::Field("lastStageLogged", &GameData::lastStageLogged), xml::Field("bats", &GameData::bats),
        xml::Field("firstLoginTime", &GameData::firstLoginTime),
        xml::Field("gotNewbiePrize", &GameData::gotNewbiePrize), xml::Field("dirty", &GameData::dirty));
  }

  friend bool operator==(const GameData&, const GameData&) = default;
};
