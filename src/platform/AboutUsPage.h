#pragma once
// The maker's about page, over the game (desktop: a message box with a short text).

namespace platform {

class AboutUsPage {
 public:
  static AboutUsPage* sharedAboutUsPage();
  void show();
};

}  // namespace platform
