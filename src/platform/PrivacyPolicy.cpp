/*
 * Shows a fixed text in a one-button message box through the shared Utils, with no callback.
 */
#include "platform/PrivacyPolicy.h"

#include "platform/Utils.h"

namespace platform {

void PrivacyPolicy::showWebView() {
  Utils::sharedUtils()->messageBox(
      "Privacy Policy", "This game collects no personal data. Desktop builds send nothing anywhere.", "Ok",
      nullptr);
}

}  // namespace platform
