// The host's input scripts: parsed, and the touch frames of each command made (a few of a long drag).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"
#include "app/TouchFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = app::parseScript(text);
  for (const auto& command : parsed.commands) {
    const auto* from = std::get_if<engine::Vec2>(&command.from);
    const auto* to = std::get_if<engine::Vec2>(&command.to);
    app::TouchFrames frames(command.kind, from ? *from : engine::Vec2(), to ? *to : engine::Vec2(), command.seconds);
    for (int i = 0; i < 4 && !frames.empty(); ++i) frames.take();
  }
  return 0;
}
