/*
 * Shows a fixed about text in the shared Utils message box; one static page object serves every
 * caller.
 */
#include "platform/AboutUsPage.h"

#include "platform/Utils.h"

namespace platform {

AboutUsPage* AboutUsPage::sharedAboutUsPage() {
  static AboutUsPage page;
  return &page;
}

void AboutUsPage::show() {
  Utils::sharedUtils()->messageBox("About Us", "Salon is made by a small team that loves casual games.", "Ok",
                                   nullptr);
}

}  // namespace platform
