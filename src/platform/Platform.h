#pragma once
// Installing the device's forms and running their side of the frame. The host calls install() once
// with what its command line says, deliverPendingCallbacks() once a frame (after the input events),
// and shutdown() at the end.

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct Options {
  bool headless = true;         // no window, no sound device, no system dialogs
  bool scriptedDialogs = true;  // dialogs take the answers queued by the input script
  std::string picturesDir;      // the photo album
  std::string catalogueURL;     // what moreGamesURL() answers; "" for none
  void* window = nullptr;       // the host's SDL_Window, for message boxes in a window
};

void install(const Options& options);
void shutdown();
// What install() was given (the defaults before it is called).
const Options& options();

// HTTP answers, dialog answers and other platform events, on the game thread.
void deliverPendingCallbacks();
// Headless runs hold the clock while a request is in flight (up to its timeout).
bool hasRequestsInFlight();
void waitForRequests(double maxSeconds);

// The input script's `answer TEXT`: the next dialog that opens takes the button named TEXT.
void queueDialogAnswer(std::string button);
// Set when a queued answer named no button of the dialog it met; the host then ends with status 2.
std::optional<std::string> takeDialogError();
// Told the button of every dialog as it is taken; none: nobody is told.
void setDialogAnswerListener(std::function<void(const std::string& button)> listener);

}  // namespace platform
