// The game's Android activity on the desktop, reached the way the game reaches it: through the
// device helpers over the engine's bridge, with taps at screen points.

#include "platform/sim_activity.h"

#include "android/contacts_helper.h"
#include "android/device_helper.h"
#include "android/dialog_helper.h"
#include "android/package_manager_helper.h"
#include "android/progress_dialog_helper.h"
#include "android/share_helper.h"
#include "android/sms_helper.h"
#include "android/toast_helper.h"
#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/bounded_read.h"
#include "engine/clipboard.h"
#include "engine/component.h"
#include "engine/device.h"
#include "engine/draw_list.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "platform/activity_overlay.h"
#include "platform/ad_profile.h"
#include "platform/device_profile.h"
#include "platform/sim_ad_networks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::testing::World;
using nlohmann::json;
using platform::ActivityOverlay;
using platform::DeviceProfile;
using platform::SimActivity;
using namespace Quorvel::Android;
using Strings = std::vector<std::string>;

// Counts the taps and keys that reach the game under the activity's overlay.
class TapCounter : public engine::Component {
 public:
  int presses = 0;
  int releases = 0;
  int escapes = 0;

 protected:
  // The engine's input is sampled once a frame, so a count goes up by one at most for each frame
  // in which the event shows. A test has to run a frame before it reads the counts.
  void Update() override {
    presses += engine::Input::PrimaryPressedThisFrame() ? 1 : 0;
    releases += engine::Input::PrimaryReleasedThisFrame() ? 1 : 0;
    escapes += engine::Input::KeyPressedThisFrame(engine::Key::Escape) ? 1 : 0;
  }
};

// The tests lean on these values. Two packages are the user's and one is marked as a system
// package, so the filtered and unfiltered app lists differ in length (2 and 3). The contact's
// number has punctuation and its e-mail has capitals, so a look-up by plain digits or in another
// case matches only if both sides are normalised.
DeviceProfile TestPhone() {
  DeviceProfile p;
  p.phoneNumber = "+44 20 7946 0000";
  p.country = "GB";
  p.densityDpi = 480;
  p.packages = {{"com.quorvel.slugger", "1.0", 1, 1767225600000, false},
                {"com.quorvel.dunkstar", "2.3.1", 231, 1761955200000, false},
                {"com.android.vending", "38.9.21", 83892100, 1704067200000, true}};
  p.contacts = {{"7", "Ann Rivera", "+1 (555) 010-1", "Ann.Rivera@example.org"}};
  return p;
}

// The texts come in the list's drawing order, so back() is the text drawn last and therefore on
// top. The toast tests rely on that.
std::vector<std::string> TextsDrawn() {
  std::vector<std::string> texts;
  const engine::DrawList& list = engine::DrawList::Frame();
  for (const auto& c : list.Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Text) texts.push_back(list.Text(c.index).text);
  }
  return texts;
}

// Takes the rectangle's centre. A rectangle whose two corners are equal stands for a single point:
// {{0, 200}, {0, 200}} gives (0, 200), which is how the tests tap a bare canvas position.
glm::vec2 ScreenPoint(const engine::Rect& canvas) {
  return engine::Gui::CanvasToScreen((canvas.min + canvas.max) * 0.5f);
}

// One JSON object is expected on each line. A malformed line makes json::parse throw, which fails
// the test, while a file that does not exist gives an empty list.
std::vector<json> SharesRecorded(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

struct SimActivityTest : ::testing::Test {
  // Declared first, so the world is up before the constructor body makes the activity and the game
  // object, and it is torn down after the other members. The pointers below are not owned by the
  // fixture.
  World world;
  SimActivity* activity = nullptr;
  TapCounter* game = nullptr;
  // Filled by the listener added in the constructor. It grows over the whole test, so a test that
  // checks several rounds clears it between them.
  std::vector<SimActivity::Report> reports;

  SimActivityTest() {
    // The helper is one shared instance that outlives a test, so it is released both here and in
    // the destructor. Otherwise an instance made against an earlier bridge could be picked up
    // after the reset on the next line.
    PackageManagerHelper::ReleaseInstance();
    engine::android::Bridge::Reset();
    // Fetched after the bridge reset, so that the reset does not wipe what belongs to this test.
    // The profile and app facts then replace whatever the activity started with.
    activity = &SimActivity::Get();
    activity->SetProfile(TestPhone());
    activity->SetAppFacts({"com.quorvel.slugger", "1.0", 7});
    activity->OnReport().Add([this](const SimActivity::Report& r) { reports.push_back(r); });
    game = engine::CreateObject("game")->AddComponent<TapCounter>();
    // One frame before the test body, so the game component is already running when the first tap
    // or key arrives.
    world.Step();
  }
  ~SimActivityTest() override { PackageManagerHelper::ReleaseInstance(); }

  // The frame's draw list after one more frame.
  std::vector<std::string> NextFrameTexts() {
    // Cleared before the step so that the texts come from this one frame, and again after it so
    // that nothing drawn here turns up in a later reading.
    engine::DrawList::Frame().Clear();
    world.Step();
    std::vector<std::string> texts = TextsDrawn();
    engine::DrawList::Frame().Clear();
    return texts;
  }
  // The extra frame after the tap lets its outcome settle: the overlay has closed or stayed, and
  // the game's counter has had its chance to see the tap.
  void TapCanvas(const engine::Rect& rect) {
    world.Tap(ScreenPoint(rect));
    world.Step();
  }
};

// Covers the drawing order, the log line, the position and the lifetime of one short toast.
TEST_F(SimActivityTest, AToastShowsAtTheBottomForItsTimeOverAnAdAndIsLogged) {
  // An ad on screen first: the toast must draw over it.
  platform::SimAdNetworks::Get().Overlay().Present(platform::SimNetwork::AppLovin, platform::SimAdKind::Interstitial,
                                                   30.0, engine::Time::RealtimeSinceStartup(), {});
  ASSERT_TRUE(ToastHelper().showToastShort("Saved!").Ok());
  const std::vector<std::string> texts = NextFrameTexts();
  ASSERT_FALSE(texts.empty());
  // The last text drawn is the topmost, so this is the check that the toast lies over the ad. The
  // next one only makes sure that the ad was drawn in the same frame.
  EXPECT_EQ(texts.back(), "Saved!");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "AppLovin"), texts.end()) << "the ad is drawn under it";
  EXPECT_TRUE(world.Logged("Activity - toast: Saved!"));
  // Canvas coordinates have their origin in the centre with y going up, so a top edge below 0 puts
  // the whole strip in the lower half.
  EXPECT_LT(ActivityOverlay::ToastStrip("Saved!").max.y, 0.0f) << "in the lower half";

  // Brackets the 2 s limit from both sides: still up after about 1.9 s, gone after about 2.1 s.
  world.RunFor(1.9);
  EXPECT_EQ(activity->Toast(), "Saved!");
  world.RunFor(0.2);
  EXPECT_EQ(activity->Toast(), std::nullopt) << "a short toast is gone after 2 s";
  EXPECT_EQ(game->presses, 0);
  // The ad was presented for 30 s and little more than 2 have passed, so it is still up and has to
  // be closed by hand.
  platform::SimAdNetworks::Get().CloseShownAd();
}

// Toasts queue, and the time of a waiting one starts when it appears, not when it was asked for.
// Were it counted from the request, the 2 s of "two" would be over before the 3.5 s of "one".
TEST_F(SimActivityTest, ToastsWaitTheirTurnAndALongOneStaysLonger) {
  ToastHelper toast;
  ASSERT_TRUE(toast.showToastLong("one").Ok());
  ASSERT_TRUE(toast.showToastShort("two").Ok());
  world.Step();
  EXPECT_EQ(activity->Toast(), "one");
  world.RunFor(3.3);
  EXPECT_EQ(activity->Toast(), "one") << "a long toast stays 3.5 s";
  // 3.3 + 0.3 = 3.6 s, just past the end of "one". The 2.1 s that follow then outlast the 2 s of
  // "two".
  world.RunFor(0.3);
  EXPECT_EQ(activity->Toast(), "two");
  world.RunFor(2.1);
  EXPECT_EQ(activity->Toast(), std::nullopt);
}

TEST_F(SimActivityTest, AToastFromAWorkerThreadShowsInTheNextFrame) {
  std::thread worker([] { EXPECT_TRUE(ToastHelper().showToastShort("from a worker").Ok()); });
  // Joined before the frame runs, so the request has surely been made by then and the check does
  // not depend on thread timing.
  worker.join();
  EXPECT_EQ(NextFrameTexts().back(), "from a worker");
}

// A button is an array of strings: the first is its label, and the whole array is what gets
// reported. A second string of "dismiss" makes the button close the dialog without a report.
TEST_F(SimActivityTest, ADialogTakesTheTapsAndReportsItsButtonButADismissButtonOnlyCloses) {
  DialogHelper dialog;
  ASSERT_TRUE(dialog.ShowNativeDialog("Rate the game?", {"Rate", "rate_now", "5"}, {"Later", "dismiss"}).Ok());
  world.Step();
  ASSERT_TRUE(activity->Modal());
  const std::vector<std::string> texts = NextFrameTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Rate the game?"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Later"), texts.end());

  // On the card but off its buttons: the dialog stays, the game hears nothing.
  TapCanvas({{0, 200}, {0, 200}});
  EXPECT_TRUE(activity->Dialog().has_value());
  world.PressKey(engine::Key::Space);
  world.Step();
  EXPECT_EQ(game->presses, 0);
  EXPECT_EQ(game->releases, 0);

  // The arguments are the button's index, from 0, and the number of buttons, since the layout
  // depends on how many share the card. This is "Rate", the first of two.
  TapCanvas(ActivityOverlay::DialogButton(0, 2));
  EXPECT_FALSE(activity->Modal());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, SimActivity::Report::Kind::DialogButton);
  EXPECT_EQ(reports[0].array, (Strings{"Rate", "rate_now", "5"}));
  EXPECT_TRUE(world.Logged(R"(Activity - dialog button ["Rate","rate_now","5"])"));
  EXPECT_EQ(game->presses, 0) << "the tap that closed the dialog is the dialog's";

  ASSERT_TRUE(dialog.ShowNativeDialog("Rate the game?", {"Rate", "rate_now"}, {"Later", "dismiss"}).Ok());
  world.Step();
  TapCanvas(ActivityOverlay::DialogButton(1, 2));
  EXPECT_FALSE(activity->Modal());
  // The count is still the 1 left by "Rate" above, so the tap on "Later" added nothing.
  EXPECT_EQ(reports.size(), 1u) << "a dismiss button reports nothing";

  // With the dialog gone, taps reach the game again.
  world.Tap();
  world.Step();
  // Also the counter-check for the zeros above: the counter does work, so those taps were held
  // back by the dialog and not simply missed.
  EXPECT_EQ(game->presses, 1);
}

TEST_F(SimActivityTest, DialogsWaitTheirTurnBackClosesOneAndAButtonlessOneClosesByATapOutside) {
  DialogHelper dialog;
  ASSERT_TRUE(dialog.ShowNativeDialogOK("first").Ok());
  ASSERT_TRUE(dialog.ShowNativeDialog("second").Ok());
  world.Step();
  EXPECT_EQ(activity->Dialog()->message, "first");
  // While a dialog is up, the activity claims the Back key through this flag. Without it, the same
  // key press that closes the dialog could also close the desktop window.
  EXPECT_TRUE(engine::Application::EscapeHandledByGame()) << "the window must not quit on the dialog's Back";
  world.PressKey(engine::Key::Escape);
  world.Step();
  EXPECT_EQ(game->escapes, 0) << "Back is the dialog's, not the game's quit question";
  // Closing the first dialog brings up the second within the same steps; one Back closes one
  // dialog, not the queue.
  ASSERT_TRUE(activity->Dialog().has_value());
  EXPECT_EQ(activity->Dialog()->message, "second");
  EXPECT_TRUE(activity->Dialog()->buttons.empty());
  TapCanvas({{0, 0}, {0, 0}});
  EXPECT_TRUE(activity->Dialog().has_value()) << "on the card";
  const glm::vec2 half = engine::CanvasSize() * 0.5f;
  // 20 units below the top edge of the canvas, well clear of the centred card. A dialog with no
  // buttons has to close this way or by Back, as there is nothing on it to tap.
  TapCanvas({{0, half.y - 20}, {0, half.y - 20}});
  EXPECT_FALSE(activity->Dialog().has_value());
  EXPECT_TRUE(reports.empty());
  // The flag is checked after one more frame, once the activity has seen that no dialog is left.
  world.Step();
  EXPECT_FALSE(engine::Application::EscapeHandledByGame()) << "given back as it was";
}

TEST_F(SimActivityTest, TextsThatAreNotUtf8AreRecordedAndReportedReplacedNotThrownOver) {
  // A lone 0xE9 byte is "é" in Latin-1 but an unfinished sequence in UTF-8. The JSON library
  // throws by default when it writes such a string, so the text has to be repaired first. The
  // bytes EF BF BD expected below are the UTF-8 form of U+FFFD, the replacement character.
  const std::string bad = "caf\xe9";
  ASSERT_TRUE(ShareHelper().ShareText(bad, "s", "t").Ok());
  const std::vector<json> lines = SharesRecorded(activity->SharesFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["body"], "caf\xef\xbf\xbd");
  // The unknown package name is bad text too. That the answer parses at all shows the reply is
  // valid JSON even though the request was not valid UTF-8.
  const json info = json::parse(PackageManagerHelper::GetInstance()->GetPackageInfo(bad).Value());
  EXPECT_TRUE(info.contains("error"));

  ASSERT_TRUE(DialogHelper().ShowNativeDialog("?", {bad, "x"}).Ok());
  world.Step();
  TapCanvas(ActivityOverlay::DialogButton(0, 1));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].array, (Strings{bad, "x"})) << "the game gets its own bytes back";
  // Only the log line carries the replacement character; the report checked above keeps the raw
  // byte, so the game can compare it with what it passed in.
  EXPECT_TRUE(world.Logged("Activity - dialog button [\"caf\xef\xbf\xbd\",\"x\"]"));
}

TEST_F(SimActivityTest, ADialogButtonWithoutALabelIsAJavaErrorAndShowsNothing) {
  const Result<void> shown = DialogHelper().ShowNativeDialog("hm", {"OK", "dismiss"}, {"", "x"});
  ASSERT_FALSE(shown.Ok());
  // Buttons are counted from 1 in this message, so the fault is in the second one. The good first
  // button does not save the dialog: the call fails as a whole and nothing is queued.
  EXPECT_NE(shown.ErrorText().find("button 2 has no label"), std::string::npos) << shown.ErrorText();
  world.Step();
  EXPECT_FALSE(activity->Modal());
}

TEST_F(SimActivityTest, ACancelableSpinnerIsCancelledByATapOutsideOrBackAndReportsItsCallback) {
  ProgressDialogHelper progress;
  struct Case {
    const char* how;
    bool back;
  };
  // Both ways of cancelling run through the same checks, so that neither can drift from the other
  // in what it closes or reports.
  for (const Case c : {Case{"tap outside", false}, Case{"Back", true}}) {
    SCOPED_TRACE(c.how);
    // Reports from the round before would otherwise make the size check below see 2 in the second
    // round.
    reports.clear();
    ASSERT_TRUE(progress.ShowSpinnerDialog("Loading", "One moment", true, {"Manager", "OnCancel"}).Ok());
    world.Step();
    // A tap on its card does nothing.
    TapCanvas({{0, 0}, {0, 0}});
    ASSERT_TRUE(activity->Progress().has_value());
    if (c.back) {
      world.PressKey(engine::Key::Escape);
      world.Step();
    } else {
      const glm::vec2 half = engine::CanvasSize() * 0.5f;
      // 30 units above the bottom edge of the canvas, outside the card. The tap on the card just
      // before this must leave the spinner up.
      TapCanvas({{0, -half.y + 30}, {0, -half.y + 30}});
    }
    EXPECT_FALSE(activity->Progress().has_value());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, SimActivity::Report::Kind::ProgressCancelled);
    EXPECT_EQ(reports[0].array, (Strings{"Manager", "OnCancel"}));
  }
  // Neither the taps on the card nor the one that cancelled the spinner got through to the game.
  EXPECT_EQ(game->presses, 0);
  EXPECT_TRUE(world.Logged(R"(Activity - progress dialog cancelled ["Manager","OnCancel"])"));

  // Not cancelable: it stays until dismissed.
  ASSERT_TRUE(progress.ShowSpinnerDialog("Loading", "One moment").Ok());
  world.Step();
  world.PressKey(engine::Key::Escape);
  world.Step();
  // Far below the centre, off the card. Both of the ways that cancelled the spinner above must now
  // do nothing.
  TapCanvas({{0, -900}, {0, -900}});
  EXPECT_TRUE(activity->Progress().has_value());
  ASSERT_TRUE(progress.DismissProgressDialog().Ok());
  // Checked with no frame in between: a dismissal takes effect at once, not in the next update.
  EXPECT_FALSE(activity->Modal());
}

// The last two arguments of ShowProgressDialog are the maximum and whether the dialog closes by
// itself on reaching it. Updates are visible straight away, without a frame.
TEST_F(SimActivityTest, AProgressBarMovesWithItsUpdatesAndAnAutoClosingOneClosesAtItsMaximum) {
  ProgressDialogHelper progress;
  ASSERT_TRUE(progress.ShowProgressDialog("Downloading", "Stage pack", false, {}, 10, true).Ok());
  ASSERT_TRUE(progress.UpdateProgressDialog(4).Ok());
  EXPECT_EQ(activity->Progress()->progress, 4);
  const std::vector<std::string> texts = NextFrameTexts();
  // 4 of 10 is drawn as both the count and the rounded share, 40%.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "4 / 10   40%"), texts.end());
  // 25 is cut down to the maximum of 10. Reaching the maximum is what triggers the auto-close, so
  // an overshoot closes the dialog just as an exact 10 would.
  ASSERT_TRUE(progress.UpdateProgressDialog(25).Ok());
  EXPECT_FALSE(activity->Progress().has_value()) << "held to the maximum, which closes it";

  ASSERT_TRUE(progress.ShowProgressDialog("Downloading", "Stage pack", false, {}, 10, false).Ok());
  ASSERT_TRUE(progress.UpdateProgressDialog(10).Ok());
  EXPECT_EQ(activity->Progress()->progress, 10) << "without auto-close it stays at the end";
  ASSERT_TRUE(progress.DismissProgressDialog().Ok());

  // With nothing up, an update is an error and not a silent no-op, so a caller learns that its
  // dialog has gone.
  const Result<void> none = progress.UpdateProgressDialog(3);
  EXPECT_NE(none.ErrorText().find("no progress dialog is up"), std::string::npos) << none.ErrorText();
  // A maximum of 0 would leave the percentage undefined, so it is refused before anything is
  // shown, as the Modal check below confirms.
  const Result<void> zero = progress.ShowProgressDialog("x", "y", false, {}, 0, true);
  EXPECT_NE(zero.ErrorText().find("the maximum must be above 0"), std::string::npos) << zero.ErrorText();
  EXPECT_FALSE(activity->Modal());
}

// Shares append to one file in the order they were made, one JSON object a line, whatever their
// kind. The two text shares also replace the clipboard's content.
TEST_F(SimActivityTest, ASharedTextGoesToTheClipboardAndOnePrivateRecordALine) {
  ShareHelper share;
  ASSERT_TRUE(share.ShareText("I hit 12 homers!", "Slugger", "Share with").Ok());
  EXPECT_EQ(engine::Clipboard::Text(), "I hit 12 homers!");
  ASSERT_TRUE(share.ShareGeneric("text/html", "<b>12</b>", "Slugger", "Share with").Ok());
  EXPECT_EQ(engine::Clipboard::Text(), "<b>12</b>");
  ASSERT_TRUE(SMSHelper().LaunchSMSActivity("+1 555 0101", "beat that").Ok());

  const fs::path file = activity->SharesFile();
  EXPECT_EQ(file, engine::Application::DataPath() / "shares.jsonl");
  const std::vector<json> lines = SharesRecorded(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "text");
  EXPECT_EQ(lines[0]["body"], "I hit 12 homers!");
  EXPECT_EQ(lines[0]["subject"], "Slugger");
  // An exact time can be expected only because the test world sets the device clock; the
  // computer's own clock would differ from run to run.
  EXPECT_EQ(lines[0]["time"], "2026-12-31T00:00:00Z") << "the device clock, in UTC";
  EXPECT_EQ(lines[1]["type"], "text/html");
  EXPECT_EQ(lines[2]["kind"], "sms");
  EXPECT_EQ(lines[2]["number"], "+1 555 0101");
  EXPECT_EQ(lines[2]["message"], "beat that");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type. 0600 means that only the owner can
  // read or write the file, which matters because it holds message texts and phone numbers.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SimActivityTest, AShareThatCannotBeRecordedFailsAndTouchesNothing) {
  // A link in place of the record file is never followed.
  const fs::path outside = fs::temp_directory_path() / ("slugger-outside-" + std::to_string(::getpid()));
  { std::ofstream(outside) << "keep\n"; }
  // Stands where the record file would be created, pointing at a file outside the data folder. If
  // the link were followed, the share would be written into that file.
  fs::create_symlink(outside, activity->SharesFile());
  // A marker value: if it is still there after the failed share, the clipboard was not touched. So
  // the record has to succeed before the clipboard is written.
  engine::Clipboard::SetText("before");
  const Result<void> shared = ShareHelper().ShareText("body", "s", "t");
  ASSERT_FALSE(shared.Ok());
  EXPECT_NE(shared.ErrorText().find("cannot record it in"), std::string::npos) << shared.ErrorText();
  EXPECT_EQ(engine::Clipboard::Text(), "before");
  std::ifstream in(outside);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep");
  fs::remove(outside);

  // The link is still in place here, as only its target was removed. Getting the MIME error and
  // not the recording error shows that the type is checked before the record is attempted.
  const Result<void> badType = ShareHelper().ShareGeneric("plain", "b", "s", "t");
  EXPECT_NE(badType.ErrorText().find("is not a MIME type"), std::string::npos) << badType.ErrorText();
}

TEST_F(SimActivityTest, OnlyAnImageInsideTheDataFolderIsShared) {
  const fs::path data = engine::Application::DataPath();
  fs::create_directories(data / "shots");
  { std::ofstream(data / "shots" / "hit.png") << "png"; }
  const fs::path outside = fs::temp_directory_path() / ("slugger-secret-" + std::to_string(::getpid()));
  { std::ofstream(outside) << "secret"; }
  // Two links with opposite outcomes: this one lies inside the folder but leads out and is
  // refused, the next leads to an image inside and is accepted. What counts is where a path ends
  // up, not where it is written.
  fs::create_symlink(outside, data / "shots" / "link.png");
  fs::create_symlink(data / "shots" / "hit.png", data / "inner-link.png");

  ShareHelper share;
  // Relative paths are taken from the data folder; the absolute path in the next call is accepted
  // as well.
  ASSERT_TRUE(share.ShareImage("shots/hit.png", "Share").Ok());
  ASSERT_TRUE(share.ShareImage((data / "inner-link.png").string(), "Share").Ok()) << "a link that stays inside";
  struct Case {
    std::string path;
    const char* error;
  };
  // The first path climbs out with "..". The second names a sibling folder whose name merely
  // begins with the data folder's name; as it does not exist, that is the error given. The others
  // cover a link leading out, an absolute path outside, a folder, a missing file and no path at
  // all.
  const Case cases[] = {
      {"shots/../" + fs::relative(outside, data).string(), "is outside the data folder"},
      {"../" + data.filename().string() + "/../" + data.filename().string() + "-x/hit.png", "does not exist"},
      {"shots/link.png", "is outside the data folder"},
      {outside.string(), "is outside the data folder"},
      {"shots", "is not a regular file"},
      {"shots/none.png", "does not exist"},
      {"", "no image path given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Result<void> shared = share.ShareImage(c.path, "Share");
    ASSERT_FALSE(shared.Ok());
    EXPECT_NE(shared.ErrorText().find(c.error), std::string::npos) << shared.ErrorText();
  }
  const std::vector<json> lines = SharesRecorded(activity->SharesFile());
  ASSERT_EQ(lines.size(), 2u) << "refused images are not recorded";
  // The record holds the resolved path, so the direct path and the inner link give the same two
  // entries. The expected side is made canonical too, because the data folder may itself be
  // reached through a link.
  EXPECT_EQ(lines[0]["path"], fs::canonical(data / "shots" / "hit.png").string());
  EXPECT_EQ(lines[1]["path"], fs::canonical(data / "shots" / "hit.png").string());
  fs::remove(outside);
}

TEST_F(SimActivityTest, ContactLookUpsAnswerFromTheProfileAndAreRecorded) {
  // Numbers are compared by their digits: the profile's "+1 (555) 010-1" and this one both come
  // down to 15550101.
  ASSERT_TRUE(ContactsHelper().GetContactDetailsFromPhone("+1 555 0101").Ok());
  // The wrapper drops the answer; the service's own answer, through the bridge.
  const engine::android::ObjectRef activityRef = [] {
    auto player = engine::android::ClassRef::Find(engine::android::kPlayerClass);
    return player.Value().GetStatic<engine::android::ObjectRef>(engine::android::kCurrentActivityField).Value();
  }();
  const auto contacts = activityRef.Call<engine::android::ObjectRef>("getContacts");
  ASSERT_TRUE(contacts.Ok());
  EXPECT_EQ(contacts.Value().Call<std::string>("getIdFromPhoneNumber", {std::string("15550101")}).Value(), "7");
  // The case differs from the profile in both halves of the address, and it still matches.
  EXPECT_EQ(contacts.Value().Call<std::string>("getIdFromEmail", {std::string("ann.rivera@EXAMPLE.org")}).Value(), "7");
  EXPECT_EQ(contacts.Value().Call<std::string>("getIdFromEmail", {std::string("nobody@example.org")}).Value(), "");
  // "--" has no digits left once the punctuation is dropped. It must find nobody, not match some
  // contact by having nothing to compare.
  EXPECT_EQ(contacts.Value().Call<std::string>("getIdFromPhoneNumber", {std::string("--")}).Value(), "");

  const std::vector<json> lines = SharesRecorded(activity->SharesFile());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["kind"], "contactLookup");
  EXPECT_EQ(lines[0]["by"], "phone");
  EXPECT_EQ(lines[0]["found"], "7");
  EXPECT_EQ(lines[3]["found"], "");

  // The screen density, from the same profile.
  const auto resources = activityRef.Call<engine::android::ObjectRef>("getResources");
  ASSERT_TRUE(resources.Ok());
  const auto metrics = resources.Value().Call<engine::android::ObjectRef>("getDisplayMetrics");
  EXPECT_EQ(metrics.Value().Get<int>("densityDpi").Value(), 480);
}

TEST_F(SimActivityTest, TheDeviceTellsItsIdVersionConnectionNumberCountryAndHeap) {
  DeviceHelper device;
  EXPECT_EQ(device.GetDeviceId().Value(), engine::Device::UniqueIdentifier().value());
  EXPECT_EQ(device.GetVersionName().Value(), "1.0");
  // The 7 comes from the app facts set in the fixture. The profile lists the same package with
  // code 1, so this tells the two sources apart.
  EXPECT_EQ(device.GetVersionCode().Value(), 7);
  EXPECT_EQ(device.GetDevicePhoneNumber().Value(), "+44 20 7946 0000");
  EXPECT_EQ(device.GetCountryCode().Value(), "GB");
  const std::string heap = device.GetVmHeapStats().Value();
  EXPECT_NE(heap.find("heap used "), std::string::npos) << heap;
  EXPECT_NE(heap.find("resident "), std::string::npos) << heap;
  // The resident size has to be a real reading; a 0 would mean that it could not be measured.
  EXPECT_EQ(heap.find("resident 0 KiB"), std::string::npos) << heap;

  EXPECT_TRUE(device.HasConnection().Value());
  platform::AdProfile offline = platform::AdProfile::BuiltIn();
  offline.offline = true;
  platform::SimAdNetworks::Get().SetProfile(offline);
  EXPECT_FALSE(device.HasConnection().Value()) << "offline for the ads means offline for the device";
  // A frame passes before the worker asks, whereas the main thread saw the change at once just
  // above.
  world.Step();
  std::thread worker([] { EXPECT_FALSE(DeviceHelper().HasConnection().Value()); });
  worker.join();
  // Being offline is a setting of the whole application, so it is put back to connected for
  // whatever runs afterwards.
  engine::Application::SetReachability(engine::NetworkReachability::ReachableViaLocalArea);

  // No country in the profile: the locale's.
  DeviceProfile noCountry = TestPhone();
  noCountry.country.clear();
  activity->SetProfile(noCountry);
  const char* before = std::getenv("LC_ALL");
  // Copied before setenv, because the pointer from getenv may no longer be valid once the variable
  // changes.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("LC_ALL", "pt_BR.UTF-8", 1);
  EXPECT_EQ(device.GetCountryCode().Value(), "BR");
  // A variable that was not set is removed again, not set to an empty text, since programs can
  // tell the two apart.
  if (before != nullptr) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

// A question about a missing package succeeds and carries an "error" member in its JSON, while
// starting a missing package fails the call itself. Callers have to check in different places.
TEST_F(SimActivityTest, ThePackageManagerAnswersFromTheInstalledPackages) {
  auto pm = PackageManagerHelper::GetInstance();
  const json installed = json::parse(pm->GetPackageInfo("com.quorvel.dunkstar").Value());
  EXPECT_FALSE(installed.contains("error"));
  EXPECT_EQ(installed["packageName"], "com.quorvel.dunkstar");
  EXPECT_EQ(installed["versionName"], "2.3.1");
  EXPECT_EQ(installed["versionCode"], 231);
  // Milliseconds since 1970 do not fit in 32 bits, hence the 64-bit literal.
  EXPECT_EQ(installed["firstInstallTime"], 1761955200000LL);
  const json missing = json::parse(pm->GetPackageInfo("com.example.none").Value());
  ASSERT_TRUE(missing.contains("error"));
  EXPECT_EQ(missing["error"], "package com.example.none is not installed");

  const json apps = json::parse(pm->GetInstalledApplications(false).Value());
  ASSERT_TRUE(apps.is_array());
  EXPECT_EQ(apps.size(), 2u) << "no system package unless asked";
  EXPECT_EQ(json::parse(pm->GetInstalledApplications(true).Value()).size(), 3u);
  EXPECT_FALSE(pm->IsSafeMode().Value());

  ASSERT_TRUE(pm->StartApplication("com.quorvel.dunkstar").Ok());
  EXPECT_EQ(activity->Launches(), (Strings{"com.quorvel.dunkstar"}));
  // The launch is listed at once, but its toast goes through the toast queue and needs a frame to
  // appear.
  world.Step();
  EXPECT_EQ(activity->Toast(), "Opening com.quorvel.dunkstar");
  const Result<void> absent = pm->StartApplication("com.example.none");
  EXPECT_NE(absent.ErrorText().find("com.example.none is not installed"), std::string::npos) << absent.ErrorText();
  // The failed start must not be added to the list, so it still holds the one successful launch.
  EXPECT_EQ(activity->Launches().size(), 1u);

  ASSERT_TRUE(pm->RemoveAppIcon().Ok());
  EXPECT_TRUE(activity->AppIconRemoved());
}

TEST_F(SimActivityTest, PermissionsGrantedAreKeptForTheRunAndOnlyForThisApp) {
  auto pm = PackageManagerHelper::GetInstance();
  const std::string contacts = "android.permission.READ_CONTACTS";
  EXPECT_FALSE(pm->HasPermission(contacts, "com.quorvel.slugger").Value());
  EXPECT_TRUE(pm->HasPermission("android.permission.INTERNET", "com.quorvel.slugger").Value());
  // The permissions are given as number codes; these two cover READ_CONTACTS and SEND_SMS, as the
  // checks that follow show. INTERNET needed no grant.
  EXPECT_TRUE(pm->addPermission({0, 1}, false).Value());
  EXPECT_TRUE(pm->HasPermission(contacts, "com.quorvel.slugger").Value());
  EXPECT_TRUE(pm->HasPermission("android.permission.SEND_SMS", "com.quorvel.slugger").Value());
  EXPECT_FALSE(pm->HasPermission(contacts, "com.quorvel.dunkstar").Value());
  ASSERT_TRUE(pm->RemovePermission(contacts).Ok());
  EXPECT_FALSE(pm->HasPermission(contacts, "com.quorvel.slugger").Value());

  // Code 2 stands before the unknown 99, so a loop that granted as it went would have handed it
  // out by the time it failed. The list therefore has to be checked in full before the first
  // grant.
  const Result<bool> bad = pm->addPermission({2, 99}, true);
  ASSERT_FALSE(bad.Ok());
  EXPECT_NE(bad.ErrorText().find("unknown permission code 99"), std::string::npos) << bad.ErrorText();
  EXPECT_FALSE(pm->HasPermission("android.permission.READ_PHONE_STATE", "com.quorvel.slugger").Value())
      << "a bad list grants nothing";
}

TEST_F(SimActivityTest, WhenTheActivityGoesTheBridgeHasNone) {
  ASSERT_TRUE(engine::android::Bridge::DefineClass(engine::android::kPlayerClass)->Field("currentActivity"));
  // Takes effect at once, with no frame in between. The fixture's activity pointer is dangling
  // from here on and must not be used again; the destructor does not touch it.
  engine::DestroyNow(&activity->Object());
  const Result<void> shown = ToastHelper().showToastShort("anyone?");
  EXPECT_FALSE(shown.Ok());
}

// Drives the overlay directly with made-up times, so no frames or real clock are involved. The
// positions expected fit one turn a second around a circle of radius 60.
TEST(ActivityOverlayTest, TheSpinnersBrightestDotGoesRoundClockwise) {
  World world;
  ActivityOverlay overlay;
  overlay.ShowProgress({"Loading", "", false, false, {}, 0, 0, false});
  // Draws the spinner at the given time into a list of its own and returns the centre of its most
  // opaque dot. Starting from -1 lets even a fully transparent dot be taken, and of equally bright
  // dots the first one wins.
  const auto brightest = [&overlay](double now) {
    engine::DrawList list;
    overlay.Draw(list, now);
    glm::vec2 at{0.0f};
    float best = -1.0f;
    for (const auto& c : list.Order()) {
      if (c.kind != engine::DrawList::Command::Kind::Quad) continue;
      const engine::DrawQuad& q = list.Quad(c.index);
      // The card and other backgrounds are quads as well; the limit of 30 units on the width keeps
      // them out of the comparison.
      const float width = q.corners[1].x - q.corners[0].x;
      if (width > 30.0f || q.color.a <= best) continue;  // the dots only
      best = q.color.a;
      at = (q.corners[0] + q.corners[2]) * 0.5f;
    }
    return at;
  };
  const glm::vec2 top = brightest(0.0);
  const glm::vec2 right = brightest(0.25);
  // 10.5 s is ten full turns and a half, so the dot is at the bottom. It also shows that the
  // position wraps properly after the first turn.
  const glm::vec2 bottom = brightest(10.5);
  EXPECT_NEAR(top.x, 0.0f, 1.0f);
  // From top to right in a quarter of a second is what makes the turn clockwise; the other
  // direction would give a negative x.
  EXPECT_GT(right.x, top.x + 50.0f);
  // The rightmost dot is level with the centre, one radius of 60 above the lowest.
  EXPECT_NEAR(right.y, bottom.y + 60.0f, 1.0f);
  EXPECT_LT(bottom.y, top.y - 100.0f);
}

// ---- The device profile ----

TEST(DeviceProfileTest, TheShippedProfileParsesAndListsThisApp) {
  World world;
  const std::optional<std::string> text = engine::Resources::LoadText("sim/device");
  ASSERT_TRUE(text.has_value());
  auto parsed = DeviceProfile::Parse(*text, "sim/device");
  // Parse gives either a profile or an error text. The message operand is evaluated only when the
  // check fails, and then the variant does hold the text.
  ASSERT_TRUE(std::holds_alternative<DeviceProfile>(parsed)) << std::get<std::string>(parsed);
  const DeviceProfile& p = std::get<DeviceProfile>(parsed);
  EXPECT_NE(p.FindPackage("com.quorvel.slugger"), nullptr);
  EXPECT_EQ(p.densityDpi, 240);
  EXPECT_FALSE(world.Logged("Device profile"));
}

TEST(DeviceProfileTest, ABadProfileIsRefusedWithTheKeyAtFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each input is matched with the part of the message that names the key at fault.
  // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if forced
  // into a signed one; it must still be reported as out of range. Array positions count from 0, so
  // a repeated second entry is reported at [1].
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"densityDpi": "420"})", "densityDpi must be a whole number"},
      {R"({"densityDpi": 4200})", "densityDpi must be from 60 to 1000"},
      {R"({"densityDpi": 18446744073709551615})", "densityDpi must be from 60 to 1000"},
      {R"({"densityDpi": 1.5})", "densityDpi must be a whole number"},
      {R"({"country": "usa"})", "country must be two capital letters"},
      {R"({"phoneNumber": 5550100})", "phoneNumber must be a text"},
      {R"({"limitAdTracking": "no"})", "limitAdTracking must be true or false"},
      {R"({"colour": 1})", "unknown key \"colour\""},
      {R"({"packages": {}})", "packages must be an array"},
      {R"({"packages": [{"name": "com.a.b", "versionCode": -1}]})", "packages[0].versionCode must be from 0"},
      {R"({"packages": [{"name": "nodots"}]})", "packages[0].name must be a package name"},
      {R"({"packages": [{"name": "com..b"}]})", "packages[0].name must be a package name"},
      {R"({"packages": [{"versionName": "1"}]})", "packages[0].name must be a package name"},
      {R"({"packages": [{"name": "a.b"}, {"name": "a.b"}]})", "packages[1].name \"a.b\" is listed twice"},
      {R"({"packages": [{"name": "a.b", "installTime": -5}]})", "packages[0].installTime must be from 0"},
      {R"({"packages": [{"name": "a.b", "size": 5}]})", "unknown key \"packages[0].size\""},
      {R"({"contacts": [{"name": "Ann"}]})", "contacts[0].id must not be empty"},
      {R"({"contacts": [{"id": "1"}, {"id": "1"}]})", "contacts[1].id \"1\" is listed twice"},
      {R"({"contacts": [3]})", "contacts[0] must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = DeviceProfile::Parse(c.text, "phone.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    const std::string& error = std::get<std::string>(parsed);
    // rfind with position 0 tests for a prefix: it gives 0 only if the message starts with the
    // text, and it does not search further on.
    EXPECT_EQ(error.rfind("Device profile phone.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(DeviceProfileTest, AProfileFileIsReadOrRefusedByNameAndTheActivityKeepsItsOwn) {
  World world;
  SimActivity& activity = SimActivity::Get();
  const fs::path folder = engine::Application::DataPath();
  fs::create_directories(folder);
  { std::ofstream(folder / "good.json") << R"({"phoneNumber": "123", "densityDpi": 320})"; }
  { std::ofstream(folder / "bad.json") << R"({"densityDpi": 320, "contacts": [{"id": 4}]})"; }
  ASSERT_TRUE(activity.LoadProfileFile(folder / "good.json"));
  EXPECT_EQ(activity.Profile().densityDpi, 320);
  EXPECT_EQ(activity.Profile().phoneNumber, "123");

  // The density in this file is fine and only the contact is wrong. The file also has no phone
  // number, so taking over any of it could lose the "123" checked at the end; a profile is
  // replaced as a whole or not at all.
  EXPECT_FALSE(activity.LoadProfileFile(folder / "bad.json"));
  EXPECT_TRUE(world.Logged("Device profile " + (folder / "bad.json").string() + ": contacts[0].id must be a text"));
  EXPECT_FALSE(activity.LoadProfileFile(folder / "none.json"));
  EXPECT_TRUE(world.Logged("Device profile " + (folder / "none.json").string() + ": not a readable file"));
  // A folder can exist and still not be a file to read, so it is refused like a missing one.
  EXPECT_FALSE(activity.LoadProfileFile(folder));
  // A profile is a few lines; one past the data files' limit is refused before it is read whole.
  { std::ofstream(folder / "huge.json") << std::string(engine::kDataFileLimit + 1, ' '); }
  EXPECT_FALSE(activity.LoadProfileFile(folder / "huge.json"));
  // Exactly one message for the refusal. The reason after the colon is left open, so its wording
  // can change without breaking this test.
  EXPECT_EQ(world.Logs().CountContaining("Device profile " + (folder / "huge.json").string() + ": cannot be read: "),
            1u);
  EXPECT_EQ(activity.Profile().phoneNumber, "123") << "a refused profile changes nothing";
}

TEST(DeviceProfileTest, TheCountryOfALocale) {
  // The country is the part after "_" with any "." or "@" suffix cut off, put in capitals:
  // "pt_br@euro" gives "BR". It must be exactly two letters, so "en_USA" and "en_1X" give nothing,
  // and neither do names without a "_", such as "C" and "POSIX".
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "US"}, {"de_DE", "DE"}, {"pt_br@euro", "BR"}, {"C", ""},     {"C.UTF-8", ""},
      {"POSIX", ""},         {"en_", ""},     {"en_USA", ""},       {"en_1X", ""},
  };
  for (const auto& [locale, country] : cases) EXPECT_EQ(platform::CountryOfLocale(locale), country) << locale;
}

}  // namespace
