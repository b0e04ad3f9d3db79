// The game's balance as the bot plays it, headless: how often an attempt at a stage is cleared
// (with the continues the bot takes), how much of the play is fever, what the streak bonus weighs
// against the hits, and how long a good player takes to own every bat. A plain program that
// prints a table; the default is a quick look, the flags give the full table:
//   balance_bench --seeds 20 --stages 1-60 --bats
// Each attempt is a fresh engine whose save starts at the stage, so stage 40 costs no more than
// stage 1. The bot's timing spreads are the instrument and stay as the bot has them.
#include "app/autoplay_bot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "game/game_controller.h"
#include "progression/game_save.h"
#include "scenes/game_scene.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::testing::World;

constexpr int kFramesPerSecond = 60;

// What one engine's play did, read from the gameplay controller's log lines as they are written.
class Tally : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view text) override {
    constexpr std::string_view kState = "Change State To: ";
    constexpr std::string_view kArea = "!!! Hit Area: ";
    GameController* game = GameController::GetInstance();
    if (text.substr(0, kArea.size()) == kArea) {
      const std::string_view rest = text.substr(kArea.size());
      tags[std::string(rest.substr(0, rest.find(' ')))]++;
      return;
    }
    if (text.substr(0, kState.size()) != kState || game == nullptr) return;
    const std::string_view to = text.substr(kState.size());
    if (to == "BallInFlight") {
      pitches++;
      if (game->homerunCounts >= 3) feverPitches++;
    } else if (to == "EvaluationPhase") {
      scoreBefore_ = game->getScore();
      evaluating_ = true;
      return;
    } else if (to == "Transition" && evaluating_) {
      // The hit's score is set before the next pitch is sequenced.
      const long long bonus = 10LL * game->homerunCounts;
      streakBonus += bonus;
      hitScore += game->getScore() - scoreBefore_ - bonus;
      evaluating_ = false;
    } else if (to == "AskForContinue") {
      continues++;
    } else if (to == "FinishStage") {
      cleared++;
    } else if (to == "Gameover") {
      failed++;
    }
    if (to != "Transition") evaluating_ = false;
  }

  long long pitches = 0;
  long long feverPitches = 0;
  long long streakBonus = 0;
  long long hitScore = 0;
  long long continues = 0;
  long long cleared = 0;
  long long failed = 0;
  std::map<std::string, long long> tags;

 private:
  int scoreBefore_ = 0;
  bool evaluating_ = false;
};

// One engine with the game scene, a bot and a tally; the save is set up before the scene loads.
class Session {
 public:
  Session(std::uint64_t seed, BotSkill skill, int stage, const std::string& bat)
      : world_(Options(seed)), tally_(std::make_shared<Tally>()) {
    engine::WebRequest::SetSynchronous(true);
    world_.GetEngine().SetDrawing(false);
    GameData& save = GameSave::CurrentGameData();
    save.stage = stage;
    save.selectedBat = bat;
    if (bat != "b0") save.bats.push_back(bat);
    GameSave::SaveGameData();
    engine::Log::AddSink(tally_);
    scenes::RegisterGameScenes();
    NewBot(skill);
    loaded_ = world_.LoadScene("game");
  }
  ~Session() {
    engine::Log::RemoveSink(tally_);
    engine::WebRequest::SetSynchronous(false);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Loaded() const { return loaded_; }
  World& GetWorld() { return world_; }
  Tally& Counts() { return *tally_; }

  AutoplayBot& Bot() { return *bot_; }

  void Step(std::int64_t frames) {
    world_.Step(frames);
    frames_ += frames;
    if (frames_ % (kFramesPerSecond * 60) < frames) world_.ClearLogs();  // the captured log would grow all run
  }
  double Seconds() const { return static_cast<double>(frames_) / kFramesPerSecond; }

 private:
  void NewBot(BotSkill skill) {
    botObject_ = engine::CreateObject("AutoplayBot");
    engine::KeepAcrossScenes(botObject_);
    bot_ = botObject_->AddComponent<AutoplayBot>();
    bot_->skill = skill;
  }
  static World::Options Options(std::uint64_t seed) {
    World::Options options;
    options.seed = seed;
    return options;
  }
  World world_;
  std::shared_ptr<Tally> tally_;
  engine::SceneObject* botObject_ = nullptr;
  AutoplayBot* bot_ = nullptr;
  bool loaded_ = false;
  std::int64_t frames_ = 0;
};

struct Totals {
  long long attempts = 0;
  long long cleared = 0;
  long long pitches = 0;
  long long feverPitches = 0;
  long long continues = 0;
  long long streakBonus = 0;
  long long hitScore = 0;
  std::map<std::string, long long> tags;

  // What one attempt played, or a row of them (`T` is a Tally or Totals).
  template <typename T>
  void Add(const T& t) {
    pitches += t.pitches;
    feverPitches += t.feverPitches;
    continues += t.continues;
    streakBonus += t.streakBonus;
    hitScore += t.hitScore;
    for (const auto& [tag, n] : t.tags) tags[tag] += n;
  }
  void AddRow(const Totals& row) {
    attempts += row.attempts;
    cleared += row.cleared;
    Add(row);
  }
};

// One attempt at `stage` (zero-based): from the title until the stage is cleared or the run is
// over, with the continues the bot takes.
bool PlayAttempt(std::uint64_t seed, BotSkill skill, int stage, const std::string& bat, Totals& totals) {
  Session session(seed, skill, stage, bat);
  if (!session.Loaded()) return false;
  const Tally& t = session.Counts();
  for (int frames = 0; t.cleared == 0 && t.failed == 0 && frames < kFramesPerSecond * 900; frames += 6) session.Step(6);
  totals.attempts++;
  if (t.cleared > 0) totals.cleared++;
  totals.Add(t);
  return true;
}

const char* SkillName(BotSkill skill) {
  return skill == BotSkill::Good ? "good" : skill == BotSkill::Sloppy ? "sloppy" : "perfect";
}

double Percent(long long part, long long whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

void PrintTags(const char* who, const Totals& t) {
  long long all = 0;
  for (const auto& [tag, n] : t.tags) all += n;
  std::printf("%-7s swings:", who);
  for (const char* tag : {"PERFECT", "HOMERUN", "GREAT", "NICE", "OK", "null"}) {
    const auto found = t.tags.find(tag);
    std::printf(" %s %.1f%%", tag, Percent(found == t.tags.end() ? 0 : found->second, all));
  }
  std::printf("\n");
}

// A good player from a fresh save who goes to the shop and draws whenever the coins allow it
// (through the screens, as the bot plays), until every bat is owned or `maxHours` have passed.
void PlayForBats(std::uint64_t seed, double maxHours) {
  Session session(seed, BotSkill::Good, 0, "b0");
  if (!session.Loaded()) return;
  session.Bot().visitShop = true;
  GameController* game = GameController::GetInstance();
  std::vector<double> owned{0.0};
  const auto limit = static_cast<std::int64_t>(maxHours * 3600.0 * kFramesPerSecond);
  for (std::int64_t frames = 0; frames < limit && !game->ownAllBats(); frames += 6) {
    session.Step(6);
    while (GameSave::CurrentGameData().bats.size() > owned.size()) owned.push_back(session.Seconds());
  }
  const Tally& t = session.Counts();
  std::printf("good bot from a fresh save, seed %llu: %.1f min of play, stage %d reached, %zu bats owned\n",
              static_cast<unsigned long long>(seed), session.Seconds() / 60.0, game->stage() + 1, owned.size());
  std::printf("  bat owned at minute:");
  for (const double s : owned) std::printf(" %.0f", s / 60.0);
  std::printf("\n  fever %.1f%% of %lld pitches; streak bonus %.1f%% of the score\n",
              Percent(t.feverPitches, t.pitches), t.pitches, Percent(t.streakBonus, t.streakBonus + t.hitScore));
  if (game->ownAllBats()) {
    std::printf("  all nine bats after %.1f min (%.2f h) of play\n", owned.back() / 60.0, owned.back() / 3600.0);
  } else {
    std::printf("  not all nine bats within %.1f h of play\n", maxHours);
  }
}

bool ParseInt(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// "1-60", "1,5,10" or a mix; stages as the player counts them (from 1).
bool ParseStages(std::string_view text, std::vector<int>& out) {
  out.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const std::size_t dash = part.find('-');
    int from = 0;
    int to = 0;
    if (dash == std::string_view::npos) {
      if (!ParseInt(part, from)) return false;
      to = from;
    } else if (!ParseInt(part.substr(0, dash), from) || !ParseInt(part.substr(dash + 1), to)) {
      return false;
    }
    if (from < 1 || to < from) return false;
    for (int s = from; s <= to; s++) out.push_back(s);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return !out.empty();
}

constexpr const char* kUsage =
    "usage: balance_bench [--seeds N] [--stages LIST] [--bat ID] [--bats [--bats-hours H]]\n"
    "  --seeds N      attempts per stage and skill (default 3)\n"
    "  --stages LIST  stages to attempt, from 1: \"1-60\", \"1,10,25\" (default 1,10,25)\n"
    "  --bat ID       the bat the attempts play with (default b0)\n"
    "  --bats         also play a good bot from a fresh save until it owns every bat\n"
    "  --bats-hours H give that up after H hours of play (default 6)\n"
    "  --log FILE     write the games' log to FILE\n"
    "Flags that begin with --benchmark_ are ignored (make bench passes them).\n";

}  // namespace

int main(int argc, char** argv) {
  int seeds = 3;
  std::vector<int> stages{1, 10, 25};
  std::string bat = "b0";
  bool bats = false;
  int batsHours = 6;
  std::string logFile;
  for (int i = 1; i < argc; i++) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    if (arg.substr(0, 12) == "--benchmark_") continue;
    if (arg == "--seeds" && hasValue && ParseInt(value, seeds) && seeds >= 1) {
      i++;
    } else if (arg == "--stages" && hasValue && ParseStages(value, stages)) {
      i++;
    } else if (arg == "--bat" && hasValue && !value.empty()) {
      bat = std::string(value);
      i++;
    } else if (arg == "--log" && hasValue && !value.empty()) {
      logFile = std::string(value);
      i++;
    } else if (arg == "--bats") {
      bats = true;
    } else if (arg == "--bats-hours" && hasValue && ParseInt(value, batsHours) && batsHours >= 1) {
      i++;
    } else {
      std::fprintf(stderr, "balance_bench: bad argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  engine::Log::SetConsole(false);
  if (!logFile.empty()) {
    auto sink = std::make_shared<engine::FileSink>(logFile);
    if (!sink->IsOpen()) {
      std::fprintf(stderr, "balance_bench: cannot write the log to %s\n", logFile.c_str());
      return 2;
    }
    engine::Log::AddSink(sink);
  }

  std::printf("clear rate of one attempt at a stage, with continues; %d seeds, bat %s\n", seeds, bat.c_str());
  std::printf("(bot timing spreads: good Gaussian 35 ms, sloppy Gaussian 110 ms)\n");
  std::printf("stage   good  sloppy   good pitches  good fever\n");
  Totals overall[2];
  const BotSkill skills[2] = {BotSkill::Good, BotSkill::Sloppy};
  for (const int stage : stages) {
    Totals row[2];
    for (int k = 0; k < 2; k++) {
      for (int s = 1; s <= seeds; s++) {
        if (!PlayAttempt(static_cast<std::uint64_t>(s * 7919 + stage), skills[k], stage - 1, bat, row[k])) {
          std::fprintf(stderr, "balance_bench: the game scene did not load\n");
          return 1;
        }
      }
    }
    std::printf("%5d  %4.0f%%  %5.0f%%  %13.1f  %9.1f%%\n", stage, Percent(row[0].cleared, row[0].attempts),
                Percent(row[1].cleared, row[1].attempts),
                static_cast<double>(row[0].pitches) / static_cast<double>(seeds),
                Percent(row[0].feverPitches, row[0].pitches));
    std::fflush(stdout);
    for (int k = 0; k < 2; k++) overall[k].AddRow(row[k]);
  }
  for (int k = 0; k < 2; k++) {
    std::printf("%-7s over the table: fever %.1f%% of %lld pitches, %lld continues, streak bonus %.1f%% of the score\n",
                SkillName(skills[k]), Percent(overall[k].feverPitches, overall[k].pitches), overall[k].pitches,
                overall[k].continues, Percent(overall[k].streakBonus, overall[k].streakBonus + overall[k].hitScore));
    PrintTags(SkillName(skills[k]), overall[k]);
  }
  if (bats) PlayForBats(1, batsHours);
  return 0;
}
