#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "services/dlc_loader.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

#include <optional>
#include <string>

/// Where the season's content is published: the setting DLC_BASE_URL (empty: the bundles the
/// build made, by a file URL of the streaming folder's "dlc") at the table version
/// DLC_TABLE_VERSION (default 1).
struct SeasonContentSource {
  std::string baseURL;
  int tableVersion = 1;
};

/// The boot scene's content step: with the loading curtain down, it loads the season's table,
/// downloads the bundles not cached yet with a progress bar on the curtain, loads the cached
/// ones, and then activates `go_next` (the object that loads the game). Whatever fails, the game
/// goes on without the content after one warning.
class SeasonContent : public engine::Component {
 public:
  /// The source the settings name; none with `error` for a base URL that is not http, https or
  /// file, or a version that is not a whole number from 0.
  static std::optional<SeasonContentSource> ReadSource(std::string& error);
  /// "Downloading 2 of 3 — 45%": the bundle being fetched of `total`, with `remaining` left
  /// (that one included), and its progress from 0 to 1.
  static std::string DownloadCaption(int total, int remaining, float progress);

  engine::Ref<DLCLoader> loader;
  engine::Ref<engine::SceneObject> go_download;
  engine::Ref<ui::ProgressBar> pb_download;
  engine::Ref<ui::Label> l_download;
  engine::Ref<engine::SceneObject> go_next;

  /// True once the step has ended, with or without the content.
  bool Finished() const { return finished_; }

 protected:
  void OnStart() override;

 private:
  void TableLoaded();
  void ShowDownload(float progress);
  void Fail(const std::string& why);
  void Finish();

  int total_ = 0;
  int remaining_ = 0;
  bool finished_ = false;
};
