/*
 * Checks how BannerViewController makes room for a banner and how BannerUpdate followers move with
 * it. At creation the controller reads the display density over the Java bridge, turns it into a
 * banner height and offsets the anchor points of its show list. Later ShowBanner, HideBanner,
 * BannerGone and the mediation's OnBannerLoaded decide whether the show or the hide points apply,
 * and OnBannerUpdated tells the followers. The tests build a World first, then set the density,
 * then create the controller, because creation already uses both the screen and the density.
 */
#include "ads/banner_view_controller.h"

#include "ads/ad_mediation_controller.h"
#include "ads/banner_update.h"
#include "engine/android_bridge.h"
#include "engine/engine.h"
#include "engine/letterbox.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "platform/device_profile.h"
#include "platform/sim_activity.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_ad_overlay.h"
#include "ui/anchor.h"
#include "ui/input_camera.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::android::Bridge;
using engine::android::JavaException;
using engine::android::JavaObject;
using engine::android::JavaObjectPtr;

// Size in pixels. The density is not part of it and comes from the device profile.
engine::testing::World::Options Screen(int width, int height) {
  engine::testing::World::Options o;
  o.screenWidth = width;
  o.screenHeight = height;
  return o;
}

// The phone's activity on the bridge with a display of `dpi`.
void UseDensity(int dpi) {
  platform::DeviceProfile profile = platform::DeviceProfile::BuiltIn();
  // Has to be in place before MakeController, since the height is computed once at creation.
  profile.densityDpi = dpi;
  platform::SimActivity::Get().SetProfile(profile);
}

// A point placed at the bottom edge (or the top for ids beginning with "T"); a marked one has
// offsets that tell whether creation touched it.
BannerPosition Point(const std::string& id, glm::vec2 unitOffset = {0.0f, 100.0f}, bool marked = false) {
  engine::SceneObject* object = engine::CreateObject("point " + id);
  auto* anchor = object->AddComponent<ui::Anchor>();
  anchor->SetSide(id.starts_with("T") ? ui::Anchor::Side::Top : ui::Anchor::Side::Bottom);
  anchor->SetUnitOffset(unitOffset);
  if (marked) {
    anchor->SetPixelOffset({7.0f, 7.0f});
    anchor->SetRelativeOffset({0.5f, 0.5f});
  }
  return BannerPosition{id, object, anchor};
}

// Marked points sit 100 units from their edge, the distance that the height test subtracts again.
BannerPosition Marked(const std::string& id) { return Point(id, {0.0f, 100.0f}, true); }

// The points with a banner, the points without one, and the variants without one for screens with
// a notch.
struct Layout {
  std::vector<BannerPosition> show, hide, ipx;
};

// The lists and the position are filled in while the build scope is open, so creation finds them
// when the scope closes. On return the offsets are already applied, with no frame run.
BannerViewController* MakeController(const Layout& layout,
                                     BannerViewController::Position position = BannerViewController::Position::Bottom) {
  engine::BuildScope build;
  auto* view = engine::CreateObject("BannerViewController")->AddComponent<BannerViewController>();
  view->position = position;
  view->l_bannerPosition_show = layout.show;
  view->l_bannerPosition_hide = layout.hide;
  view->l_bannerPosition_hide_ipx = layout.ipx;
  return view;
}

// The object behind a point, which is what GetbannerPosition returns.
engine::SceneObject* ObjectOf(const BannerPosition& p) { return &p.anchor->Object(); }

// The screen height in dp picks the banner: up to 400 gives 32 dp, up to 720 gives 50, above that
// 90. The result in pixels is cut to a whole number. With 240 dpi and 960 pixels the screen is 960
// x 160 / 240 = 640 dp tall, so 50 dp, and 50 x 240 / 160 = 75 pixels.
TEST(BannerViewControllerTest, TheBannerHeightFollowsTheDensityAndTheScreenAndTheNetworksDrawExactlyThat) {
  struct Case {
    int dpi, width, height, pixels;
  };
  const Case cases[] = {
      {480, 1080, 1920, 150},                          // 1920 <= 480 x 720 / 160 = 2160: 50 dp
      {160, 240, 390, 32},                             // 390 <= 400: 32 dp
      {240, 540, 960, 75},                             // the shipped phone: 960 <= 1080
      {160, 225, 400, 32},                             // exactly 400 dp tall is still short
      {160, 226, 401, 50},    {160, 405, 720, 50},     // exactly 720 dp
      {160, 406, 721, 90},    {420, 1080, 2340, 236},  // 2340 > 1890: 90 dp, 236.25 truncated
      {213, 720, 1280, 119},                           // 1280 > 958.5: 90 dp, 119.8 truncated, never rounded up
      {213, 400, 710, 66},                             // 710 <= 958.5: 50 dp, 66.56 truncated
      {320, 1920, 1080, 100},  // wider than 9:16: letterboxed, the canvas still spans the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dpi " + std::to_string(c.dpi) + ", " + std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::testing::World world(Screen(c.width, c.height));
    UseDensity(c.dpi);
    Layout layout{{Marked("Bshop"), Marked("Tscore"), Marked("coins")}, {Marked("Bshop")}, {}};
    BannerViewController* view = MakeController(layout);
    ASSERT_EQ(view->BannerHeight(), std::optional<int>(c.pixels));
    // The static calculation has to agree with what the controller measured over the bridge.
    EXPECT_EQ(BannerViewController::BannerHeightFor(c.dpi, c.height, false, false), c.pixels);
    // A bottom banner raises its "B" points by its height and leaves the others at the edge.
    EXPECT_EQ(layout.show[0].anchor->PixelOffset(), glm::vec2(0.0f, static_cast<float>(c.pixels)));
    // Creation replaces both offsets of a show point: the marks of 7 and 0.5 are gone, not added
    // to.
    EXPECT_EQ(layout.show[0].anchor->RelativeOffset(), glm::vec2(0.0f));
    // A "T" point and one with neither prefix are reset to zero as well, though a bottom banner
    // does not move them.
    for (int i : {1, 2}) {
      EXPECT_EQ(layout.show[i].anchor->PixelOffset(), glm::vec2(0.0f));
      EXPECT_EQ(layout.show[i].anchor->RelativeOffset(), glm::vec2(0.0f));
    }
    EXPECT_EQ(layout.hide[0].anchor->PixelOffset(), glm::vec2(7.0f)) << "the no-banner layout is the scene's";

    // What the networks draw is what the view makes room for: in screen pixels...
    platform::SimAdOverlay& overlay = platform::SimAdNetworks::Get().Overlay();
    EXPECT_EQ(overlay.DisplayDensity(), c.dpi);
    // The simulated networks have their own height calculation. If the two drifted apart, the game
    // would leave a gap or be covered by the strip.
    EXPECT_EQ(platform::SimAdOverlay::BannerPixels(c.dpi, c.height), c.pixels);
    const engine::Rect strip = overlay.BannerStrip(platform::BannerEdge::Bottom);
    // The overlay gives the strip in canvas units. The letterbox turns them into screen pixels for
    // the comparison.
    const engine::Letterbox fit = engine::Letterbox::For(c.width, c.height);
    EXPECT_NEAR(fit.ToPixel(strip.min).y, 0.0f, 1e-3f) << "the strip sits on the screen's bottom edge";
    EXPECT_NEAR(fit.ToPixel(strip.max).y, static_cast<float>(c.pixels), 1e-3f);
    // ...and in canvas units: the raised point sits exactly on the strip's top edge.
    const glm::vec2 raised = layout.show[0].anchor->TargetPoint();
    // Canvas coordinates have their origin in the centre, so the bottom edge lies half the canvas
    // height below zero.
    const float bottomEdge = -fit.canvas.y * 0.5f;
    EXPECT_NEAR(raised.y - 100.0f, strip.max.y, 1e-3f);
    // Pixels divided by the canvas scale give canvas units: 75 pixels at a scale of one half are
    // 150 units.
    EXPECT_NEAR(strip.max.y - bottomEdge, static_cast<float>(c.pixels) / fit.scale, 1e-3f);
    const engine::Rect top = overlay.BannerStrip(platform::BannerEdge::Top);
    EXPECT_NEAR(top.max.y - top.min.y, strip.max.y - strip.min.y, 1e-3f);
  }
}

// For a top banner the roles swap: "T" points get the height as a negative offset, which moves
// them down, and "B" points stay at zero.
TEST(BannerViewControllerTest, ATopBannerLowersItsTPointsAndAnIphoneUsesItsOwnSizes) {
  engine::testing::World world(Screen(1080, 1920));
  UseDensity(480);
  Layout layout{{Point("Tscore"), Point("Bshop")}, {}, {}};
  MakeController(layout, BannerViewController::Position::Top);
  EXPECT_EQ(layout.show[0].anchor->PixelOffset(), glm::vec2(0.0f, -150.0f));
  EXPECT_EQ(layout.show[1].anchor->PixelOffset(), glm::vec2(0.0f));

  // At 320 dpi a dp is two pixels, so 50 dp are 100 and 90 dp are 180. The height rule of the
  // other devices would take this 100 pixel screen as 50 dp tall and give 32 dp, or 64 pixels.
  EXPECT_EQ(BannerViewController::BannerHeightFor(320, 100, true, false), 100);  // 50 dp whatever the height
  EXPECT_EQ(BannerViewController::BannerHeightFor(320, 100, true, true), 180);   // 90 dp on an iPad
}

// A display that reports a density too small for a whole pixel of banner.
void RegisterDisplay(int dpi) {
  // Builds the chain that the controller walks: activity, resources, metrics, densityDpi. Each
  // lambda holds the next object by shared pointer and so keeps it alive.
  auto metrics = std::make_shared<JavaObject>("android.util.DisplayMetrics");
  metrics->SetField("densityDpi", dpi);
  auto resources = std::make_shared<JavaObject>("android.content.res.Resources");
  resources->Method("getDisplayMetrics", [metrics] { return metrics; });
  auto activity = std::make_shared<JavaObject>("com.example.Activity");
  activity->Method("getResources", [resources] { return resources; });
  Bridge::SetCurrentActivity(activity);
}

// A known height of zero is a case of its own: the edge points move by a share of the screen
// instead of by pixels.
TEST(BannerViewControllerTest, AHeightOfZeroRaisesTheEdgePointsByAShareOfTheScreen) {
  for (const auto position : {BannerViewController::Position::Bottom, BannerViewController::Position::Top}) {
    engine::testing::World world(Screen(1080, 1920));
    // The bridge is static and outlives the World, so each round clears it before and after.
    Bridge::Reset();
    RegisterDisplay(1);  // 1 x 90 / 160 < 1
    Layout layout{{Marked("Bshop"), Marked("Tscore")}, {}, {}};
    BannerViewController* view = MakeController(layout, position);
    // Zero is a measured height and differs from the empty optional, which stands for a density
    // that could not be read.
    EXPECT_EQ(view->BannerHeight(), std::optional<int>(0));
    const bool bottom = position == BannerViewController::Position::Bottom;
    const BannerPosition& edge = layout.show[bottom ? 0 : 1];
    const BannerPosition& other = layout.show[bottom ? 1 : 0];
    EXPECT_EQ(edge.anchor->PixelOffset(), glm::vec2(0.0f));
    // The share is 0.095, upwards for a bottom banner and downwards for a top one. The pixel
    // offset stays zero.
    EXPECT_EQ(edge.anchor->RelativeOffset(), glm::vec2(0.0f, bottom ? 0.095f : -0.095f));
    EXPECT_EQ(other.anchor->RelativeOffset(), glm::vec2(0.0f));
    Bridge::Reset();
  }
}

// The chain to the density is broken at a different link in each case. Creation has to log the
// cause, leave the height empty and give back the Java references it took up to that point.
TEST(BannerViewControllerTest, ABridgeFailureStopsCreationAtTheHeightAndReleasesEveryReference) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* error;
  };
  const Case cases[] = {
      {"no activity", [] { Bridge::SetCurrentActivity(nullptr); }, "currentActivity is null"},
      {"no getResources", [] { Bridge::SetCurrentActivity(std::make_shared<JavaObject>("com.example.Activity")); },
       "getResources"},
      {"getDisplayMetrics throws",
       [] {
         auto resources = std::make_shared<JavaObject>("android.content.res.Resources");
         resources->Method("getDisplayMetrics", []() -> JavaObjectPtr { throw JavaException("display gone"); });
         auto activity = std::make_shared<JavaObject>("com.example.Activity");
         activity->Method("getResources", [resources] { return resources; });
         Bridge::SetCurrentActivity(activity);
       },
       "display gone"},
      {"densityDpi missing",
       [] {
         auto metrics = std::make_shared<JavaObject>("android.util.DisplayMetrics");
         auto resources = std::make_shared<JavaObject>("android.content.res.Resources");
         resources->Method("getDisplayMetrics", [metrics] { return metrics; });
         auto activity = std::make_shared<JavaObject>("com.example.Activity");
         activity->Method("getResources", [resources] { return resources; });
         Bridge::SetCurrentActivity(activity);
       },
       "densityDpi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::World world(Screen(1080, 1920));
    Bridge::Reset();
    c.setUp();
    // Counted after the set-up and before creation, so that a difference afterwards can come only
    // from the controller.
    const std::size_t referencesBefore = Bridge::LiveReferences();
    Layout layout{{Marked("Bshop")}, {Point("Bshop", {0.0f, 50.0f})}, {}};
    BannerViewController* view = MakeController(layout);
    EXPECT_FALSE(view->BannerHeight().has_value());
    EXPECT_EQ(world.Logs().CountContaining("BannerViewController: no display density: "), 1u) << "the failure is told";
    EXPECT_EQ(world.Logs().CountContaining(c.error), 1u);
    EXPECT_EQ(Bridge::LiveReferences(), referencesBefore);
    // Stopped at the height: the show point keeps the scene's offsets...
    EXPECT_EQ(layout.show[0].anchor->PixelOffset(), glm::vec2(7.0f));
    EXPECT_EQ(layout.show[0].anchor->RelativeOffset(), glm::vec2(0.5f));
    // ...after the steps before it: the instance, the events and the dictionaries.
    EXPECT_EQ(BannerViewController::GetInstance(), view);
    // No banner was asked for, so the loaded event keeps the hide layout in force and the lookup
    // below still answers from its list.
    AdMediationController::OnBannerLoaded.Raise();
    EXPECT_EQ(view->GetbannerPosition("Bshop", false), ObjectOf(layout.hide[0]));
    Bridge::Reset();
  }
}

// Lookups go by id and the first entry wins, but the offsets are applied to the list itself and
// reach the duplicates too.
TEST(BannerViewControllerTest, ASecondControllerWarnsAndRemovesItselfAndTheFirstIdOfAListWins) {
  engine::testing::World world(Screen(1080, 1920));
  UseDensity(240);
  const BannerPosition first = Point("Bshop"), second = Point("Bshop");
  const BannerPosition hideFirst = Point("Bshop"), hideSecond = Point("Bshop");
  BannerViewController* view = MakeController({{first, second}, {hideFirst, hideSecond}, {}});
  // 1920 pixels at 240 dpi are 1280 dp, so the banner is 90 dp: 90 x 240 / 160 = 135.
  EXPECT_EQ(second.anchor->PixelOffset(), glm::vec2(0.0f, 135.0f)) << "every show entry is offset, duplicates too";
  EXPECT_EQ(view->GetbannerPosition("Bshop", false), ObjectOf(hideFirst));
  // Asking for the banner is not enough. The show points apply once a banner has also loaded.
  view->ShowBanner();
  AdMediationController::OnBannerLoaded.Raise();
  EXPECT_EQ(view->GetbannerPosition("Bshop", false), ObjectOf(first));

  BannerViewController* other = MakeController({{Point("Bother")}, {}, {}});
  EXPECT_TRUE(world.Logged("More than 1 BannerViewController. Delete. Return."));
  // The second controller is gone as soon as creation ends, before any frame has run.
  EXPECT_FALSE(other->IsAlive());
  EXPECT_EQ(BannerViewController::GetInstance(), view);
  // Its list is not merged into that of the first controller.
  EXPECT_EQ(view->GetbannerPosition("Bother", false), nullptr);
}

// Room is made when the banner is both wanted and loaded. The steps form one sequence, each
// starting from the state the last one left, so their order cannot be changed freely.
TEST(BannerViewControllerTest, TheLayoutThatAppliesAndWhenItIsAnnounced) {
  engine::testing::World world(Screen(1080, 1920));
  UseDensity(240);
  const BannerPosition show = Point("Bshop"), hide = Point("Bshop"), ipx = Point("Bshop");
  const BannerPosition hideOnly = Point("Bhint");
  BannerViewController* view = MakeController({{show}, {hide, hideOnly}, {ipx}});
  int announced = 0;
  // The event is static and the lambda refers to a local counter, so the token has to be removed
  // before the test ends.
  const engine::EventToken token = BannerViewController::OnBannerUpdated.Add([&] { announced++; });

  struct Step {
    const char* what;
    std::function<void()> act;
    int announcements;
    engine::SceneObject* shop;     // GetbannerPosition("Bshop", false)
    engine::SceneObject* shopIpx;  // GetbannerPosition("Bshop", true)
  };
  const Step steps[] = {
      {"at first", [] {}, 0, ObjectOf(hide), ObjectOf(ipx)},
      // Never shown: a loaded banner announces the no-banner layout.
      {"loaded, never shown", [] { AdMediationController::OnBannerLoaded.Raise(); }, 1, ObjectOf(hide), ObjectOf(ipx)},
      {"shown", [view] { view->ShowBanner(); }, 1, ObjectOf(show), ObjectOf(show)},
      {"loaded again", [] { AdMediationController::OnBannerLoaded.Raise(); }, 1, ObjectOf(show), ObjectOf(show)},
      // The banner left the screen while meant to be up: no room for it until the next one loads.
      {"gone", [view] { view->BannerGone(); }, 1, ObjectOf(hide), ObjectOf(ipx)},
      {"the next loaded", [] { AdMediationController::OnBannerLoaded.Raise(); }, 1, ObjectOf(show), ObjectOf(show)},
      {"hidden", [view] { view->HideBanner(); }, 1, ObjectOf(hide), ObjectOf(ipx)},
      {"editor hide", [view] { view->d_hide = true; }, 1, ObjectOf(hide), ObjectOf(ipx)},
      // Shown while nothing has loaded: no announcement until a banner loads.
      {"shown, not loaded", [view] { view->ShowBanner(); }, 0, ObjectOf(hide), ObjectOf(ipx)},
      {"editor show", [view] { view->d_show = true; }, 1, ObjectOf(show), ObjectOf(show)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    announced = 0;
    s.act();
    // The editor flags are plain fields that take effect in a frame, so each step runs one before
    // its announcements are counted.
    world.Step();
    EXPECT_EQ(announced, s.announcements);
    EXPECT_EQ(view->GetbannerPosition("Bshop", false), s.shop);
    EXPECT_EQ(view->GetbannerPosition("Bshop", true), s.shopIpx);
  }
  view->HideBanner();
  EXPECT_EQ(view->GetbannerPosition("Bhint", true), ObjectOf(hideOnly)) << "no notch variant: the hide point";
  EXPECT_EQ(view->GetbannerPosition("Bnowhere", true), nullptr);
  EXPECT_EQ(view->GetbannerPosition("Bnowhere", false), nullptr);
  BannerViewController::OnBannerUpdated.Remove(token);
}

// Followers have to be placed anew when the screen changes, although the banner itself has not
// changed.
TEST(BannerViewControllerTest, AScreenResizeIsAnnouncedOnceAfterTheUpdatesOfItsFrame) {
  engine::testing::World world(Screen(1080, 1920));
  UseDensity(240);
  MakeController({{Point("Bshop")}, {Point("Bshop")}, {}});
  // Lets announcements from the start pass before the listener is added, so that the count holds
  // the resize alone.
  world.Step(2);
  int announced = 0;
  const engine::EventToken token = BannerViewController::OnBannerUpdated.Add([&] { announced++; });
  world.GetEngine().SetScreen(1080, 2400, 160.0f);
  world.Step();
  EXPECT_EQ(announced, 1);
  world.Step(3);
  EXPECT_EQ(announced, 1) << "once per resize";
  BannerViewController::OnBannerUpdated.Remove(token);
}

// The camera is created after the controller, so the anchors cannot have received it at creation.
// The controller has to hand it on in a later frame, to the show and the hide points alike.
TEST(BannerViewControllerTest, TheAnchorsTakeTheUiCamera) {
  engine::testing::World world(Screen(1080, 1920));
  UseDensity(240);
  const Layout layout{{Point("Bshop")}, {Point("Bshop")}, {}};
  MakeController(layout);
  auto* camera = engine::CreateObject("camera")->AddComponent<ui::InputCamera>();
  world.Step();
  EXPECT_EQ(layout.show[0].anchor->Camera(), camera);
  EXPECT_EQ(layout.hide[0].anchor->Camera(), camera);
}

// The canvas is 1920 units tall, so its bottom is at -960. The hide point lies at -960 + 160 =
// -800, and the show point 150 higher at -650.
TEST(BannerUpdateTest, AFollowerMovesToThePointOfTheLayoutThatAppliesOrSaysWhichIdIsMissing) {
  engine::testing::World world(Screen(540, 960));
  UseDensity(240);  // 75 px: 150 canvas units at half scale
  const BannerPosition show = Point("Bshop", {380.0f, 160.0f}), hide = Point("Bshop", {380.0f, 160.0f});
  BannerViewController* view = MakeController({{show}, {hide}, {}});
  // The id and runOnce are set inside the build scope, before the follower first looks up its
  // point.
  auto make = [](const std::string& id, bool runOnce) {
    engine::BuildScope build;
    auto* follower = engine::CreateObject("follower " + id)->AddComponent<BannerUpdate>();
    follower->id = id;
    follower->runOnce = runOnce;
    return follower;
  };
  BannerUpdate* shop = make("Bshop", true);
  BannerUpdate* lost = make("Blost", true);
  // The followers take their first place in this frame. The one whose id is in no list logs it and
  // stays put.
  world.Step();
  const float bottom = -960.0f;
  EXPECT_NEAR(shop->GetTransform().Position().y, bottom + 160.0f, 1e-3f);
  EXPECT_NEAR(shop->GetTransform().Position().x, 380.0f, 1e-3f);
  EXPECT_TRUE(world.Logged("Blost null"));
  EXPECT_EQ(lost->GetTransform().Position(), glm::vec3(0.0f)) << "a missing point leaves it where it is";

  view->ShowBanner();
  // No frame runs before the next check, so even a follower that runs once has to move inside the
  // event.
  AdMediationController::OnBannerLoaded.Raise();
  EXPECT_NEAR(shop->GetTransform().Position().y, bottom + 160.0f + 150.0f, 1e-3f) << "moved in the announcement";
  view->HideBanner();
  EXPECT_NEAR(shop->GetTransform().Position().y, bottom + 160.0f, 1e-3f);

  // A follower every frame puts back what else moved it; one that runs once does not.
  BannerUpdate* always = make("Bshop", false);
  world.Step();
  // Both are pushed away by hand. No announcement follows, so the next frame shows which one
  // places itself again.
  always->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  shop->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  world.Step();
  EXPECT_NEAR(always->GetTransform().Position().y, bottom + 160.0f, 1e-3f);
  EXPECT_EQ(shop->GetTransform().Position(), glm::vec3(0.0f));

  // A destroyed follower hears no more announcements.
  engine::DestroyNow(&shop->Object());
  world.ClearLogs();
  // With the controller destroyed, the raise below still reaches the followers that are alive, and
  // these have to cope with finding no point.
  engine::DestroyNow(&view->Object());
  BannerViewController::OnBannerUpdated.Raise();
  // The follower named "always" logs this once. A second line would mean that the destroyed one,
  // which has the same id, was still subscribed.
  EXPECT_EQ(world.LogCount("Bshop null"), 1u) << "only the live follower, without its controller";
}

}  // namespace
