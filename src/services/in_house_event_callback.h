#pragma once

namespace Quorvel::CrossPromotion {

/// The event texts the in-house ads plug-in reports; each is its own name. The error texts are
/// followed by details in a report.
class InHouseEventCallback {
 public:
  // NOLINTBEGIN(readability-identifier-naming): each is named as the text it holds
  static constexpr const char* Cpro_init_fail = "Cpro_init_fail";
  static constexpr const char* Cpro_loaded = "Cpro_loaded";
  static constexpr const char* Cpro_error = "Cpro_error";
  static constexpr const char* Cpro_Request = "Cpro_Request";
  static constexpr const char* fullads_init = "fullads_init";
  static constexpr const char* fullads_show = "fullads_show";
  static constexpr const char* fullads_click = "fullads_click";
  static constexpr const char* fullads_close = "fullads_close";
  static constexpr const char* fullads_end = "fullads_end";
  static constexpr const char* fullads_error = "fullads_error";
  static constexpr const char* videoads_init = "videoads_init";
  static constexpr const char* videoads_show = "videoads_show";
  static constexpr const char* videoads_click = "videoads_click";
  static constexpr const char* videoads_close = "videoads_close";
  static constexpr const char* videoads_end = "videoads_end";
  static constexpr const char* videoads_error = "videoads_error";
  static constexpr const char* bannerads_show = "bannerads_show";
  static constexpr const char* bannerads_click = "bannerads_click";
  static constexpr const char* bannerads_close = "bannerads_close";
  // NOLINTEND(readability-identifier-naming)

  /// A holder made on first use; only the texts above are of any use.
  static InHouseEventCallback& Instance() {
    static InHouseEventCallback instance;
    return instance;
  }
};

}  // namespace Quorvel::CrossPromotion
