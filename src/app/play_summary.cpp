/*
 * Turns a run's counters into one JSON text, reading progress from the live game controller where
 * there is one and from the save otherwise.
 */
#include "app/play_summary.h"

#include "game/game_controller.h"
#include "game/game_enums.h"
#include "progression/game_save.h"

#include <nlohmann/json.hpp>

std::string PlaySummaryJson(const PlayCounts& counts, std::int64_t frames, double seconds, bool saved) {
  // ordered_json writes keys in the order they are added, so moving these assignments changes the
  // output.
  nlohmann::ordered_json out;
  out["frames"] = frames;
  out["seconds"] = seconds;
  out["runs"] = counts.runs;
  out["pitches"] = counts.pitches;
  out["hits"] = counts.hits;
  out["whiffs"] = counts.whiffs;
  out["misses"] = counts.misses;
  out["continues"] = counts.continues;
  const GameController* game = GameController::GetInstance();
  const GameData& save = GameSave::CurrentGameData();
  out["stage"] = game != nullptr ? game->stage() : save.stage;
  out["best_score"] = save.bestScore;
  out["coins"] = game != nullptr ? game->coins : save.coins;
  out["bats_owned"] = save.bats.size();
  // Without a controller the state is "none".
  out["state"] = game != nullptr ? enumName(game->state) : "none";
  out["saved"] = saved;
  return out.dump();
}
