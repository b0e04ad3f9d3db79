/*
 * Runs the boot scene's content step as a chain of DLCLoader callbacks. OnStart reads the source
 * from the settings and asks for the table; TableLoaded downloads what is not cached, showing the
 * progress, and then loads the cached bundles. Success ends in Finish, and a reported failure goes
 * through Fail, which logs and calls Finish too. Finish sets finished_ and activates go_next, and
 * the flag turns later calls into no-ops.
 */
#include "screens/season_content.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "screens/scene_loader.h"
#include "ui/localization.h"
#include "ui/tweener.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr const char* kBaseURLSetting = "DLC_BASE_URL";
constexpr const char* kVersionSetting = "DLC_TABLE_VERSION";

}  // namespace

std::optional<SeasonContentSource> SeasonContent::ReadSource(std::string& error) {
  SeasonContentSource source;
  source.baseURL = engine::Settings::Get(kBaseURLSetting).value_or("");
  if (source.baseURL.empty()) {
    // generic_string gives forward slashes on Windows too, as a URL uses them.
    source.baseURL = "file://" + (engine::Application::StreamingAssetsPath() / "dlc").generic_string();
  } else if (!source.baseURL.starts_with("http://") && !source.baseURL.starts_with("https://") &&
             !source.baseURL.starts_with("file://")) {
    error = std::string(kBaseURLSetting) + " must be an http, https or file URL";
    return std::nullopt;
  }
  // The loader adds "/table.assetbundle" itself.
  while (source.baseURL.ends_with('/')) source.baseURL.pop_back();
  // An unset or empty version leaves the struct's default of 1 in place.
  if (const std::optional<std::string> version = engine::Settings::Get(kVersionSetting); version && !version->empty()) {
    const char* end = version->data() + version->size();
    const auto [at, fault] = std::from_chars(version->data(), end, source.tableVersion);
    // from_chars stops at the first character that is no digit, so "12a" parses as 12 but leaves
    // at short of end and is refused. "-1" parses in full and fails the range check instead.
    if (fault != std::errc() || at != end || source.tableVersion < 0) {
      error = std::string(kVersionSetting) + " must be a whole number from 0, not \"" + *version + "\"";
      return std::nullopt;
    }
  }
  return source;
}

std::string SeasonContent::DownloadCaption(int total, int remaining, float progress) {
  // With 3 in total and 2 remaining, 3 - 2 + 1 = 2, so the second is at hand. With none remaining
  // the sum gives 4, which min holds at 3; max keeps the number at 1 or more even for a total of
  // 0.
  const int at = std::max(1, std::min(total, total - remaining + 1));
  // Rounding down means 100% appears only when the progress is full: 0.999 shows as 99%.
  const int percent = static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
  return ui::FormatText(ui::Localization::GetOr("download/caption", "Downloading {0} of {1} \u2014 {2}%"),
                        {std::to_string(at), std::to_string(total), std::to_string(percent)});
}

void SeasonContent::OnStart() {
  // The curtain is down from the first frame, so the title never shows without its content; the
  // loader's own fade later starts from there.
  if (SceneLoader* curtain = SceneLoader::Instance()) {
    curtain->enableLoading(true);
    if (ui::Tweener* fade = curtain->tc_bg.Get()) {
      fade->SetFactor(1.0f);
      fade->Sample(1.0f, false);
    }
  }
  if (engine::SceneObject* download = go_download.Get()) download->SetActive(false);
  DLCLoader* dlc = loader.Get();
  std::string error;
  const std::optional<SeasonContentSource> source = ReadSource(error);
  // A missing loader or a bad setting still ends the step through Fail, so go_next is activated
  // and the boot does not stop behind the curtain.
  if (dlc == nullptr || !source) {
    Fail(dlc == nullptr ? "there is no DLCLoader" : error);
    return;
  }
  // The callbacks capture a Ref instead of this and check it on each call, since one may arrive
  // when the component is gone.
  const engine::Ref<SeasonContent> self(this);
  dlc->SetBaseURLAndLoadTable(
      source->baseURL, source->tableVersion,
      [self] {
        if (SeasonContent* step = self.Get()) step->TableLoaded();
      },
      [self](const DLCFailedRequest& failed) {
        if (SeasonContent* step = self.Get()) step->Fail("the table: " + failed.error);
      },
      0, false);
}

void SeasonContent::TableLoaded() {
  DLCLoader* dlc = loader.Get();
  if (dlc == nullptr) return Fail("there is no DLCLoader");
  const engine::Ref<SeasonContent> self(this);
  // Used in two ways: called directly when nothing needs downloading, or passed on as the
  // download's success callback. It can therefore run after TableLoaded has returned, so it
  // captures self by value and looks up the loader again.
  auto loadCached = [self] {
    SeasonContent* step = self.Get();
    DLCLoader* content = step != nullptr ? step->loader.Get() : nullptr;
    if (content == nullptr) return;
    if (engine::SceneObject* download = step->go_download.Get()) download->SetActive(false);
    content->LoadCachedBundles(
        [self] {
          SeasonContent* s = self.Get();
          if (s == nullptr) return;
          if (const DLCLoader* loaded = s->loader.Get()) {
            engine::Log::Info("Season: the season's content is ready (" + std::to_string(loaded->d_bundles().size()) +
                              " bundles)");
          }
          s->Finish();
        },
        [self](const DLCFailedRequest& failed) {
          if (SeasonContent* s = self.Get()) s->Fail(failed.url + ": " + failed.error);
        });
  };
  total_ = dlc->GetCurrentUncachedBundlesCount();
  if (total_ == 0) return loadCached();
  remaining_ = total_;
  engine::Log::Info("Season: downloading " + std::to_string(total_) + " bundles");
  if (engine::SceneObject* download = go_download.Get()) download->SetActive(true);
  // Sets the caption and the bar before the first progress report, so the display just switched on
  // does not show its old contents.
  ShowDownload(0.0f);
  dlc->DownloadUncachedBundles(
      loadCached,
      [self](const DLCFailedRequest& failed) {
        if (SeasonContent* s = self.Get()) s->Fail(failed.url + ": " + failed.error);
      },
      [self](int remaining) {
        if (SeasonContent* s = self.Get()) {
          // A new count means another bundle is at hand, so its own progress starts from 0 again.
          s->remaining_ = remaining;
          s->ShowDownload(0.0f);
        }
      },
      [self](float progress) {
        if (SeasonContent* s = self.Get()) s->ShowDownload(progress);
      });
}

void SeasonContent::ShowDownload(float progress) {
  if (ui::Label* label = l_download.Get()) label->SetText(DownloadCaption(total_, remaining_, progress));
  if (ui::ProgressBar* bar = pb_download.Get(); bar != nullptr && total_ > 0) {
    // The bar runs over the whole set; the caption tells the bundle at hand.
    const float done = static_cast<float>(total_ - remaining_) + (remaining_ > 0 ? progress : 0.0f);
    // With 4 in total, 3 remaining and progress 0.5, the bar stands at (1 + 0.5) / 4 = 0.375. With
    // none remaining the progress is left out, so the bar cannot pass 1. The total_ > 0 test above
    // keeps this from dividing by zero.
    bar->SetValue(done / static_cast<float>(total_));
  }
}

void SeasonContent::Fail(const std::string& why) {
  // A failure reported after the step has ended is dropped, which keeps the log to one warning.
  if (finished_) return;
  // Bundles loaded before a failure stay loaded, and the game uses them.
  const DLCLoader* dlc = loader.Get();
  const bool some = dlc != nullptr && !dlc->d_bundles().empty();
  engine::Log::Warning(std::string("Season: playing without ") + (some ? "the rest of " : "") +
                       "the season's content: " + why);
  Finish();
}

void SeasonContent::Finish() {
  if (finished_) return;
  // Set before go_next is activated, so anything that runs during the activation already sees
  // Finished() as true.
  finished_ = true;
  if (engine::SceneObject* download = go_download.Get()) download->SetActive(false);
  if (engine::SceneObject* next = go_next.Get()) next->SetActive(true);
}
