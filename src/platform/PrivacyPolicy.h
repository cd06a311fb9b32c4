#pragma once
// The privacy policy, over the game (desktop: a message box with a short text instead of a web view).

namespace platform {

class PrivacyPolicy {
 public:
  static void showWebView();
};

}  // namespace platform
