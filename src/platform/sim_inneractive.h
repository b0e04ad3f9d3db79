#pragma once

#include "engine/component.h"

#include <cstdint>
#include <string_view>

namespace platform {

/// The simulated Inneractive banner plug-in (a Java class on the device). It reports by sending
/// the messages "impression" (a banner shows) and "error" (none could be had), each with a text
/// argument, to the object named "inner_plugin", in a later frame. Its banner sits at the
/// bottom edge. Lives on SimAdNetworks' object, one per engine run.
class SimInneractive : public engine::Component {
 public:
  /// The name of the object that receives the reports.
  static constexpr const char* kReceiver = "inner_plugin";

  /// Requests a banner for the app and spot ids and shows it when it arrives. A new start
  /// replaces the request under way; the banner on screen stays until the new one arrives.
  static void start(std::string_view appId, std::string_view spotId);
  /// Removes the banner and drops the request under way.
  static void destroy();
  /// Requests started in this run.
  static std::uint64_t RequestCount();

 private:
  static SimInneractive& Plugin();
  void Finish(std::uint64_t request, bool filled);

  std::uint64_t request_ = 0;
  std::uint64_t started_ = 0;
};

}  // namespace platform
