/*
 * Picks the dialog chooser and the audio backend from one set of options, then forwards each
 * frame's work to the singletons that hold it. install() stores the options before choosing;
 * shutdown() drops pending work first, then resets audio, dialogs and the options.
 */
#include "platform/Platform.h"

#include "engine/ImageWriter.h"

#include "platform/AudioBackend.h"
#include "platform/AudioEngine.h"
#include "platform/CallbackQueue.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"

namespace platform {

namespace {
// Built on first use, so a caller that asks before install() reads the defaults: headless, with
// scripted dialogs.
Options& _options() {
  static Options options;
  return options;
}
}  // namespace

void install(const Options& options) {
  _options() = options;
  // Either flag is enough for scripted answers; the window is used only when both are false.
  if (options.headless || options.scriptedDialogs)
    Dialogs::setChooser(std::make_unique<ScriptedDialogChooser>());
  else
    Dialogs::setChooser(makeSystemDialogChooser(options.window));
  // Headless runs open no audio device at all: without a sound card SDL would try ALSA and fail.
  AudioEngine::setBackend(options.headless ? makeSilentAudioBackend() : makeMixerAudioBackend());
}

void shutdown() {
  HttpClient::getInstance().shutdown();
  CallbackQueue::getInstance().clear();
  AudioEngine::reset();
  Dialogs::reset();
  _options() = Options{};
}

const Options& options() { return _options(); }

void deliverPendingCallbacks() {
  // HTTP goes first, so whatever its callbacks post is already queued when the queue is delivered.
  HttpClient::getInstance().deliver();
  CallbackQueue::getInstance().deliver();
}

// A photo being written counts: the album's answer waits for it.
bool hasRequestsInFlight() {
  return HttpClient::getInstance().hasRequestsInFlight() || engine::ImageWriter::getInstance().busy();
}

void waitForRequests(double maxSeconds) {
  HttpClient::getInstance().waitForRequests(maxSeconds);
  // The limit applies to the HTTP wait alone; this one is given none.
  engine::ImageWriter::getInstance().wait();
}

void queueDialogAnswer(std::string button) { Dialogs::queueAnswer(std::move(button)); }

std::optional<std::string> takeDialogError() { return Dialogs::takeError(); }

void setDialogAnswerListener(std::function<void(const std::string& button)> listener) {
  Dialogs::setAnswerListener(std::move(listener));
}

}  // namespace platform
