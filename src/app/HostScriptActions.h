#pragma once
// What a script's commands do to the running game: find nodes by image, draw and write the frame,
// dump the tree, queue dialog answers.

#include "app/ScriptRunner.h"

namespace app {

class HostScriptActions : public ScriptActions {
 public:
  std::optional<engine::Vec2> locate(const ImageRef& ref) override;
  std::string shot(const std::string& path) override;
  std::string dump(const std::string& path) override;
  void answer(const std::string& button) override;
  std::optional<std::string> takeDialogError() override;
};

}  // namespace app
