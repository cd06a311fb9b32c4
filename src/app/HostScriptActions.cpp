/*
 * Carries out script commands on the running scene, which is asked of the Director at each call,
 * so a change of scene between commands needs no notice here. File commands return an empty text
 * on success and a message otherwise.
 */
#include "app/HostScriptActions.h"

#include <fstream>

#include "app/FrameStep.h"
#include "app/NodeQuery.h"
#include "app/TreeDump.h"
#include "engine/Director.h"
#include "platform/Platform.h"

namespace app {

std::optional<engine::Vec2> HostScriptActions::locate(const ImageRef& ref) {
  auto& director = engine::Director::getInstance();
  auto scene = director.getRunningScenePtr();
  if (!scene) return std::nullopt;
  return locateImage(*scene, ref, director.getVisibleSize());
}

std::string HostScriptActions::shot(const std::string& path) {
  auto texture = drawFrame();
  if (!texture->savePNG(path)) return "cannot write '" + path + "'";
  return "";
}

std::string HostScriptActions::dump(const std::string& path) {
  auto scene = engine::Director::getInstance().getRunningScenePtr();
  const std::string text = scene ? dumpTree(*scene) : "";
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing before the test brings out write errors that the buffer would otherwise hold back
  // until the destructor, which reports nothing.
  out.flush();
  if (!out) return "cannot write '" + path + "'";
  return "";
}

void HostScriptActions::answer(const std::string& button) { platform::queueDialogAnswer(button); }

std::optional<std::string> HostScriptActions::takeDialogError() { return platform::takeDialogError(); }

}  // namespace app
