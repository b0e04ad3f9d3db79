#include "android/contacts_helper.h"
#include "android/device_helper.h"
#include "android/dialog_helper.h"
#include "android/package_manager_helper.h"
#include "android/progress_dialog_helper.h"
#include "android/share_helper.h"
#include "android/sms_helper.h"
#include "android/toast_helper.h"
#include "engine/android_bridge.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::android::Arg;
using engine::android::Args;
using engine::android::Bridge;
using engine::android::CallRecord;
using engine::android::JavaException;
using engine::android::JavaObject;
using engine::android::JavaObjectPtr;
using engine::android::Result;
using namespace Quorvel::Android;

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

constexpr const char* kWarning = "ShowNativeDialog: Incorrect paramater size of: 2";

// The game's activity as the tests see it: one service object per getter, each method with the
// types the helpers send and canned answers. Names in `omit` are left out.
struct TestActivity {
  JavaObjectPtr activity, toast, dialog, progress, share, sms, contacts, device, packages;

  explicit TestActivity(const std::set<std::string>& omit = {}) {
    auto add = [&omit](const JavaObjectPtr& on, const std::string& name, auto body) {
      if (!omit.count(name)) on->Method(name, body);
    };
    activity = std::make_shared<JavaObject>("test.GameActivity");
    auto service = [&](const char* getter, const char* className) {
      auto object = std::make_shared<JavaObject>(className);
      add(activity, getter, [object] { return object; });
      return object;
    };
    toast = service("getToast", "test.ToastService");
    dialog = service("getDialog", "test.DialogService");
    progress = service("getProgressDialog", "test.ProgressService");
    share = service("getShareIntent", "test.ShareService");
    sms = service("getSms", "test.SmsService");
    contacts = service("getContacts", "test.ContactsService");
    device = service("getDevice", "test.DeviceService");
    packages = service("getPManager", "test.PackageService");

    const auto s = [](const std::string&) {};
    const auto ss = [](const std::string&, const std::string&) {};
    add(toast, "showToastShort", s);
    add(toast, "showToastLong", s);
    add(dialog, "showDialog", [](const std::string&, const Strings&, const Strings&, const Strings&) {});
    add(progress, "ShowSpinnerDialog", ss);
    add(progress, "ShowSpinnerDialog", [](const std::string&, const std::string&, bool) {});
    add(progress, "ShowSpinnerDialog", [](const std::string&, const std::string&, bool, const Strings&) {});
    add(progress, "ShowProgressDialog", [](const std::string&, const std::string&, bool, const Strings&, int, bool) {});
    add(progress, "UpdateProgressDialog", [](int) {});
    add(progress, "DismissProgressDialog", [] {});
    add(share, "shareText", [](const std::string&, const std::string&, const std::string&) {});
    add(share, "shareImage", ss);
    add(share, "shareGeneric", [](const std::string&, const std::string&, const std::string&, const std::string&) {});
    add(sms, "launchSmsActivity", ss);
    add(contacts, "getIdFromPhoneNumber", [](const std::string& p) { return "id of " + p; });
    add(contacts, "getIdFromEmail", [](const std::string& e) { return "id of " + e; });
    add(device, "getDeviceId", [] { return std::string("device-7"); });
    add(device, "getVersionName", [] { return std::string("1.4.2"); });
    add(device, "getVersionCode", [] { return 142; });
    add(device, "hasConnection", [] { return true; });
    add(device, "getDevicePhoneNumber", [] { return std::string("+15550100"); });
    add(device, "getVmHeapStats", [] { return std::string("used 12 MB of 256 MB"); });
    add(device, "getCountryCode", [] { return std::string("JP"); });
    add(packages, "isSafeMode", [] { return false; });
    add(packages, "hasPermission",
        [](const std::string& perm, const std::string&) { return perm == "android.permission.INTERNET"; });
    add(packages, "getInstalledApplications",
        [](bool sys) { return std::string(sys ? "[\"android\",\"com.a\"]" : "[\"com.a\"]"); });
    add(packages, "removeAppIcon", [] {});
    add(packages, "startApplication", s);
    add(packages, "getPackageInfo", [](const std::string& name, int) {
      return std::string(name == "com.a" ? "{\"packageName\":\"com.a\"}" : "{\"error\":\"not installed\"}");
    });
    add(packages, "addPermission", [](const Ints& perms, bool) { return !perms.empty(); });
    add(packages, "removePermission", s);
  }
};

template <class T>
std::string Text(const Result<T>& r) {
  if (!r) return "error: " + r.ErrorText();
  if constexpr (std::is_void_v<T>) {
    return "done";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return r.Value();
  } else if constexpr (std::is_same_v<T, bool>) {
    return r.Value() ? "true" : "false";
  } else {
    return std::to_string(r.Value());
  }
}

// Calls made to one member, in order.
std::vector<CallRecord> CallsTo(const std::string& member) {
  std::vector<CallRecord> found;
  for (CallRecord& c : Bridge::Calls()) {
    if (c.member == member) found.push_back(std::move(c));
  }
  return found;
}

class AndroidHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    PackageManagerHelper::ReleaseInstance();
    Bridge::Reset();
  }
  void TearDown() override {
    PackageManagerHelper::ReleaseInstance();
    Bridge::Reset();
  }
  void Install(const TestActivity& a) { Bridge::SetCurrentActivity(a.activity); }

  engine::testing::LogCapture log_;
};

TEST_F(AndroidHelpers, CreationReadsTheActivityThenCallsItsGetterAndReleasesBothAtTheEnd) {
  TestActivity a;
  Install(a);
  struct Case {
    const char* getter;
    std::function<std::shared_ptr<void>()> create;
  };
  const std::vector<Case> cases = {
      {"getToast", [] { return std::make_shared<ToastHelper>(); }},
      {"getDialog", [] { return std::make_shared<DialogHelper>(); }},
      {"getProgressDialog", [] { return std::make_shared<ProgressDialogHelper>(); }},
      {"getShareIntent", [] { return std::make_shared<ShareHelper>(); }},
      {"getSms", [] { return std::make_shared<SMSHelper>(); }},
      {"getContacts", [] { return std::make_shared<ContactsHelper>(); }},
      {"getDevice", [] { return std::make_shared<DeviceHelper>(); }},
      {"getPManager",
       [] {
         auto helper = PackageManagerHelper::GetInstance();
         PackageManagerHelper::ReleaseInstance();  // the test's pointer is then the last one
         return helper;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.getter);
    Bridge::DetachCurrentThread();
    Bridge::ClearCalls();
    {
      std::shared_ptr<void> helper = c.create();
      const auto calls = Bridge::Calls();
      ASSERT_EQ(calls.size(), 3u);
      EXPECT_EQ(calls[0].kind, CallRecord::Kind::FindClass);
      EXPECT_EQ(calls[0].className, engine::android::kPlayerClass);
      EXPECT_EQ(calls[1].kind, CallRecord::Kind::GetStaticField);
      EXPECT_EQ(calls[1].member, "currentActivity");
      EXPECT_EQ(calls[2].kind, CallRecord::Kind::Call);
      EXPECT_EQ(calls[2].className, "test.GameActivity");
      EXPECT_EQ(calls[2].member, c.getter);
      EXPECT_TRUE(calls[2].args.empty());
      for (const CallRecord& call : calls) EXPECT_TRUE(call.attached);
      EXPECT_EQ(Bridge::LiveReferences(), 2u);  // the activity and the service object
    }
    EXPECT_EQ(Bridge::LiveReferences(), 0u);
  }
}

TEST_F(AndroidHelpers, EveryOperationAttachesThenCallsItsMethodWithItsArgumentsInOrder) {
  TestActivity a;
  Install(a);
  const ToastHelper toast;
  const DialogHelper dialog;
  const ProgressDialogHelper progress;
  const ShareHelper share;
  const SMSHelper sms;
  const ContactsHelper contacts;
  const DeviceHelper device;
  const auto packages = PackageManagerHelper::GetInstance();
  const std::string t = "Title", m = "Message";

  struct Case {
    const char* service;
    const char* method;
    std::function<std::string()> op;
    Args args;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"test.ToastService", "showToastShort", [&] { return Text(toast.showToastShort("hi")); }, {"hi"}, "done"},
      {"test.ToastService", "showToastLong", [&] { return Text(toast.showToastLong("bye")); }, {"bye"}, "done"},
      {"test.DialogService",
       "showDialog",
       [&] {
         return Text(dialog.ShowNativeDialog(m, {"Yes", "dismiss"}, {"No", "dismiss"}, {"Later", "dismiss"}));
       },
       {m, Strings{"Yes", "dismiss"}, Strings{"No", "dismiss"}, Strings{"Later", "dismiss"}},
       "done"},
      {"test.DialogService",
       "showDialog",
       [&] { return Text(dialog.ShowNativeDialog(m)); },
       {m, Strings{}, Strings{}, Strings{}},
       "done"},
      {"test.DialogService",
       "showDialog",
       [&] { return Text(dialog.ShowNativeDialog(m, {"A"})); },
       {m, Strings{"A"}, Strings{}, Strings{}},
       "done"},
      {"test.DialogService",
       "showDialog",
       [&] {
         return Text(dialog.ShowNativeDialog(m, {"A"}, {"B", "dismiss"}));
       },
       {m, Strings{"A"}, Strings{"B", "dismiss"}, Strings{}},
       "done"},
      {"test.ProgressService",
       "ShowSpinnerDialog",
       [&] { return Text(progress.ShowSpinnerDialog(t, m)); },
       {t, m},
       "done"},
      {"test.ProgressService",
       "ShowSpinnerDialog",
       [&] { return Text(progress.ShowSpinnerDialog(t, m, true)); },
       {t, m, true},
       "done"},
      {"test.ProgressService",
       "ShowSpinnerDialog",
       [&] {
         return Text(progress.ShowSpinnerDialog(t, m, false, {"obj", "onCancel"}));
       },
       {t, m, false, Strings{"obj", "onCancel"}},
       "done"},
      {"test.ProgressService",
       "ShowProgressDialog",
       [&] { return Text(progress.ShowProgressDialog(t, m, true, {"cb"}, 100, false)); },
       {t, m, true, Strings{"cb"}, 100, false},
       "done"},
      {"test.ProgressService",
       "UpdateProgressDialog",
       [&] { return Text(progress.UpdateProgressDialog(40)); },
       {40},
       "done"},
      {"test.ProgressService",
       "DismissProgressDialog",
       [&] { return Text(progress.DismissProgressDialog()); },
       {},
       "done"},
      {"test.ShareService",
       "shareText",
       [&] { return Text(share.ShareText("body", "subj", "Share with")); },
       {"body", "subj", "Share with"},
       "done"},
      {"test.ShareService",
       "shareImage",
       [&] { return Text(share.ShareImage("/sd/shot.png", "Share with")); },
       {"/sd/shot.png", "Share with"},
       "done"},
      {"test.ShareService",
       "shareGeneric",
       [&] { return Text(share.ShareGeneric("text/plain", "body", "subj", "Share with")); },
       {"text/plain", "body", "subj", "Share with"},
       "done"},
      {"test.SmsService",
       "launchSmsActivity",
       [&] {
         return Text(sms.launch({"555", "hello"}));
       },
       {"555", "hello"},
       "done"},
      {"test.SmsService", "launchSmsActivity", [&] { return Text(sms.LaunchSMSActivity()); }, {"", ""}, "done"},
      {"test.SmsService", "launchSmsActivity", [&] { return Text(sms.LaunchSMSActivity("555")); }, {"555", ""}, "done"},
      {"test.SmsService",
       "launchSmsActivity",
       [&] { return Text(sms.LaunchSMSActivity("555", "hi")); },
       {"555", "hi"},
       "done"},
      {"test.ContactsService",
       "getIdFromPhoneNumber",
       [&] { return Text(contacts.GetContactDetailsFromPhone("555")); },
       {"555"},
       "done"},
      {"test.ContactsService",
       "getIdFromEmail",
       [&] { return Text(contacts.GetContactDetailsFromEmail("a@b.c")); },
       {"a@b.c"},
       "done"},
      {"test.DeviceService", "getDeviceId", [&] { return Text(device.GetDeviceId()); }, {}, "device-7"},
      {"test.DeviceService", "getVersionName", [&] { return Text(device.GetVersionName()); }, {}, "1.4.2"},
      {"test.DeviceService", "getVersionCode", [&] { return Text(device.GetVersionCode()); }, {}, "142"},
      {"test.DeviceService", "hasConnection", [&] { return Text(device.HasConnection()); }, {}, "true"},
      {"test.DeviceService",
       "getDevicePhoneNumber",
       [&] { return Text(device.GetDevicePhoneNumber()); },
       {},
       "+15550100"},
      {"test.DeviceService",
       "getVmHeapStats",
       [&] { return Text(device.GetVmHeapStats()); },
       {},
       "used 12 MB of 256 MB"},
      {"test.DeviceService", "getCountryCode", [&] { return Text(device.GetCountryCode()); }, {}, "JP"},
      {"test.PackageService", "isSafeMode", [&] { return Text(packages->IsSafeMode()); }, {}, "false"},
      {"test.PackageService",
       "hasPermission",
       [&] { return Text(packages->HasPermission("android.permission.INTERNET", "com.a")); },
       {"android.permission.INTERNET", "com.a"},
       "true"},
      {"test.PackageService",
       "getInstalledApplications",
       [&] { return Text(packages->GetInstalledApplications(true)); },
       {true},
       "[\"android\",\"com.a\"]"},
      {"test.PackageService", "removeAppIcon", [&] { return Text(packages->RemoveAppIcon()); }, {}, "done"},
      {"test.PackageService",
       "startApplication",
       [&] { return Text(packages->StartApplication("com.a")); },
       {"com.a"},
       "done"},
      {"test.PackageService",
       "getPackageInfo",
       [&] { return Text(packages->GetPackageInfo("com.a")); },
       {"com.a", 1},
       "{\"packageName\":\"com.a\"}"},
      {"test.PackageService",
       "addPermission",
       [&] {
         return Text(packages->addPermission({3, 5}, true));
       },
       {Ints{3, 5}, true},
       "true"},
      {"test.PackageService",
       "removePermission",
       [&] { return Text(packages->RemovePermission("android.x")); },
       {"android.x"},
       "done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.service) + "." + c.method);
    Bridge::DetachCurrentThread();  // each operation must attach by itself
    Bridge::ClearCalls();
    EXPECT_EQ(c.op(), c.result);
    const auto calls = Bridge::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, CallRecord::Kind::Call);
    EXPECT_EQ(calls[0].className, c.service);
    EXPECT_EQ(calls[0].member, c.method);
    EXPECT_EQ(calls[0].args, c.args);
    EXPECT_TRUE(calls[0].attached);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  }
  EXPECT_EQ(log_->CountLevel(engine::LogLevel::Warning), 0u);
}

TEST_F(AndroidHelpers, DialogOkSendsOneDismissButtonAndNoWarning) {
  TestActivity a;
  Install(a);
  DialogHelper dialog;
  Bridge::ClearCalls();
  ASSERT_TRUE(dialog.ShowNativeDialogOK("Saved"));
  const auto calls = CallsTo("showDialog");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (Args{"Saved", Strings{"OK", "dismiss"}, Strings{}, Strings{}}));
  EXPECT_EQ(log_->Entries().size(), 0u);
}

TEST_F(AndroidHelpers, OnlyTheFirstButtonIsCheckedAndTheDialogIsSentAllTheSame) {
  TestActivity a;
  Install(a);
  DialogHelper dialog;
  struct Case {
    Strings button1, button2;
    bool warns;
  };
  const std::vector<Case> cases = {
      {{"Retry", "onRetry"}, {}, true},   // two entries, the second not "dismiss"
      {{"Retry", "dismiss"}, {}, false},  // a button that only closes
      {{"Retry"}, {}, false},             // a label alone
      {{"Retry", "obj", "onRetry"}, {}, false},
      {{}, {}, false},
      {{"OK", "dismiss"}, {"Retry", "onRetry"}, false},  // the second button is not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.button1));
    log_->Clear();
    Bridge::ClearCalls();
    EXPECT_TRUE(dialog.ShowNativeDialog("Lost connection", c.button1, c.button2));
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning, kWarning), c.warns ? 1u : 0u);
    EXPECT_EQ(log_->Entries().size(), c.warns ? 1u : 0u);
    const auto calls = CallsTo("showDialog");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (Args{"Lost connection", c.button1, c.button2, Strings{}}));
  }
}

TEST_F(AndroidHelpers, SmsArraysOfTheWrongLengthAreHandledWithoutACrash) {
  TestActivity a;
  Install(a);
  SMSHelper sms;
  Bridge::ClearCalls();
  for (const Strings& param : {Strings{}, Strings{"555"}}) {
    auto sent = sms.launch(param);
    ASSERT_FALSE(sent);
    EXPECT_NE(sent.ErrorText().find("launchSmsActivity not sent"), std::string::npos) << sent.ErrorText();
  }
  EXPECT_TRUE(CallsTo("launchSmsActivity").empty());
  ASSERT_TRUE(sms.launch({"555", "hi", "extra"}));
  const auto calls = CallsTo("launchSmsActivity");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (Args{"555", "hi"}));
}

TEST_F(AndroidHelpers, PackageInfoAlwaysPassesTheFlagsOne) {
  TestActivity a;
  Install(a);
  auto packages = PackageManagerHelper::GetInstance();
  Bridge::ClearCalls();
  EXPECT_EQ(Text(packages->GetPackageInfo("com.a")), "{\"packageName\":\"com.a\"}");
  EXPECT_EQ(Text(packages->GetPackageInfo("com.missing")), "{\"error\":\"not installed\"}");
  const auto calls = CallsTo("getPackageInfo");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (Args{"com.a", 1}));
  EXPECT_EQ(calls[1].args, (Args{"com.missing", 1}));
}

TEST_F(AndroidHelpers, PackageManagerIsOneInstanceMadeOnFirstUse) {
  TestActivity a;
  Install(a);
  Bridge::ClearCalls();
  auto first = PackageManagerHelper::GetInstance();
  auto second = PackageManagerHelper::GetInstance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(CallsTo("getPManager").size(), 1u);
  PackageManagerHelper::ReleaseInstance();
  auto third = PackageManagerHelper::GetInstance();
  EXPECT_NE(third, first);
  EXPECT_EQ(CallsTo("getPManager").size(), 2u);
}

TEST_F(AndroidHelpers, FailuresReachTheCallerAsTheBridgesErrorNamingClassAndMethod) {
  struct Case {
    const char* name;
    std::set<std::string> omit;
    std::function<void(TestActivity&)> change;
    std::function<std::string()> op;  // made after the activity is installed
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"missing getter",
       {"getSms"},
       nullptr,
       [] { return Text(SMSHelper().LaunchSMSActivity("555")); },
       {"launchSmsActivity not sent", "test.GameActivity has no method getSms"}},
      {"missing method",
       {"getVersionCode"},
       nullptr,
       [] { return Text(DeviceHelper().GetVersionCode()); },
       {"test.DeviceService has no method getVersionCode"}},
      {"wrong arguments",
       {"showToastShort"},
       [](TestActivity& t) { t.toast->Method("showToastShort", [](int) {}); },
       [] { return Text(ToastHelper().showToastShort("hi")); },
       {"test.ToastService.showToastShort takes (int), not (String)"}},
      {"wrong argument count",
       {"ShowProgressDialog"},
       [](TestActivity& t) {
         t.progress->Method("ShowProgressDialog", [](const std::string&, const std::string&, bool, const Strings&) {});
       },
       [] { return Text(ProgressDialogHelper().ShowProgressDialog("t", "m", true, {}, 10, true)); },
       {"test.ProgressService.ShowProgressDialog takes (String, String, boolean, String[]), not (String, String, "
        "boolean, String[], int, boolean)"}},
      {"wrong result type",
       {"getVersionCode"},
       [](TestActivity& t) { t.device->Method("getVersionCode", [] { return std::string("142"); }); },
       [] { return Text(DeviceHelper().GetVersionCode()); },
       {"test.DeviceService.getVersionCode returns String, not int"}},
      {"Java-side error",
       {"getDeviceId"},
       [](TestActivity& t) {
         t.device->Method("getDeviceId",
                          []() -> std::string { throw JavaException("SecurityException: no READ_PHONE_STATE"); });
       },
       [] { return Text(DeviceHelper().GetDeviceId()); },
       {"test.DeviceService.getDeviceId threw: SecurityException: no READ_PHONE_STATE"}},
      {"getter answering null",
       {"getPManager"},
       [](TestActivity& t) { t.activity->Method("getPManager", [] { return JavaObjectPtr{}; }); },
       [] { return Text(PackageManagerHelper::GetInstance()->StartApplication("com.a")); },
       {"startApplication not sent", "test.GameActivity.getPManager returned null"}},
      {"no activity",
       {},
       [](TestActivity&) { Bridge::SetCurrentActivity(nullptr); },
       [] { return Text(ToastHelper().showToastLong("hi")); },
       {"showToastLong not sent", std::string(engine::android::kPlayerClass) + ".currentActivity is null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackageManagerHelper::ReleaseInstance();
    Bridge::Reset();
    TestActivity a(c.omit);
    Install(a);
    if (c.change) c.change(a);
    const std::string text = c.op();
    EXPECT_EQ(text.rfind("error: ", 0), 0u) << text;
    for (const std::string& fragment : c.expected) EXPECT_NE(text.find(fragment), std::string::npos) << text;
  }
}

TEST_F(AndroidHelpers, HelpersWorkFromWorkerThreads) {
  TestActivity a;
  Install(a);
  Bridge::ClearCalls();
  constexpr int kThreads = 6;
  constexpr int kRounds = 40;
  std::atomic<int> wrong{0};
  std::latch start(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&wrong, &start] {
      // Workers come unattached; every helper attaches them itself. They race for the single
      // package manager first thing, with no lock of the bridge's between them.
      start.arrive_and_wait();
      auto packages = PackageManagerHelper::GetInstance();
      for (int i = 0; i < kRounds; ++i) {
        DeviceHelper device;
        if (Text(device.GetVersionCode()) != "142") wrong++;
        if (Text(device.HasConnection()) != "true") wrong++;
        if (PackageManagerHelper::GetInstance() != packages) wrong++;
        if (Text(packages->GetPackageInfo("com.a")) != "{\"packageName\":\"com.a\"}") wrong++;
        if (!ToastHelper().showToastShort("from a worker")) wrong++;
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);

  const auto calls = Bridge::Calls();
  std::set<std::thread::id> threads;
  for (const CallRecord& c : calls) {
    EXPECT_TRUE(c.attached) << c.className << "." << c.member;
    threads.insert(c.thread);
  }
  EXPECT_EQ(threads.size(), static_cast<std::size_t>(kThreads));
  EXPECT_EQ(CallsTo("getPManager").size(), 1u);  // one instance, however many threads race for it
  EXPECT_EQ(CallsTo("getPackageInfo").size(), static_cast<std::size_t>(kThreads * kRounds));
  PackageManagerHelper::ReleaseInstance();
  EXPECT_EQ(Bridge::LiveReferences(), 0u);
}

}  // namespace
