#pragma once
// Hands web addresses and saved photos to whatever shows them: xdg-open on the desktop, a new tab
// and a download in the browser.

#include <string>

namespace platform {

bool openWithSystem(const std::string& url);
// A photo just saved in the album; the desktop's album is a folder of the user's own already.
void handOverPhoto(const std::string& path);

}  // namespace platform
