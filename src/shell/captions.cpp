/*
 * Shows the words of a voice line when its effect starts. install() makes _effectStarted() the
 * audio engine's effect listener; when captions are on, it looks the sound's path up in the table,
 * which is read on first need, and _show() hangs a label on the scene's root layer. The scene owns
 * the label and only a weak pointer is kept here, so the label can go by its timer, by a new line,
 * by setOn(false) or with its scene.
 */
#include "shell/captions.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NumberParser.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "layers/Layer.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

namespace captions {

namespace {

constexpr uintmax_t _MAX_TABLE_BYTES = 256 * 1024;
constexpr size_t _MAX_ROWS = 1000;
constexpr size_t _MAX_WORDS = 200;
constexpr float _MAX_SECONDS = 60;
constexpr const char* _FONT = "Marker Felt";  // the game's rounded face
constexpr float _FONT_SIZE = 30;              // a child reads it at arm's length
constexpr float _TEXT_INSET = 20;
constexpr float _BELOW_TOP = 100;  // clear of the menu row: its buttons are 80 points, 11 from the top

bool _on = false;
// No value means not read yet; an empty map means read without result, and the file is not tried
// again until resetRunState().
std::optional<std::map<std::string, Line>> _table;
std::weak_ptr<engine::Node> _showing;
uint64_t _key = 0;

const std::map<std::string, Line>& _lines() {
  if (_table) return *_table;
  _table.emplace();
  auto& files = engine::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(TABLE);
  // With an error code file_size() does not throw; a failure takes the same branch as a table over
  // the limit.
  std::error_code ec;
  if (full.empty()) {
    engine::reportMissing(TABLE);
  } else if (std::filesystem::file_size(full, ec) > _MAX_TABLE_BYTES || ec) {
    engine::reportMissing(TABLE, "too large");
  } else if (auto text = files.getStringFromFile(TABLE)) {
    *_table = parseTable(*text);
  }
  return *_table;
}

void _takeDown() {
  if (auto label = _showing.lock()) label->removeFromParent(true);
  _showing.reset();
}

// The running scene's root layer: the scene's front-most layer child.
std::shared_ptr<Layer> _sceneRoot() {
  auto scene = engine::Director::getInstance().getRunningScenePtr();
  if (!scene) return nullptr;
  const auto& children = scene->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto layer = std::dynamic_pointer_cast<Layer>(*it)) return layer;
  return nullptr;
}

void _show(const Line& line) {
  _takeDown();
  auto root = _sceneRoot();
  if (!root) return;
  auto label = engine::Sprite::create(LABEL_IMAGE);
  const engine::Size size = label->getContentSize();
  auto words = engine::Label::create(line.words, _FONT, _FONT_SIZE, {size.width - 2 * _TEXT_INSET, 0});
  words->setTextColor({106, 40, 92, 255});
  words->setPosition(size.width / 2, size.height / 2);
  label->addChild(words);
  // For a label placed by its middle, this puts its top edge 100 below the canvas top: with a
  // canvas 960 high from 0 and a label 120 high, y is 960 - 100 - 60 = 800.
  label->setPosition(__G__canvasCenter.x,
                     __G__canvasOrigin.y + __G__canvasSize.height - _BELOW_TOP - size.height / 2);
  root->addChild(label, Z_CAPTION, TAG_CAPTION);
  _showing = label;
  // Bound to the label: it goes with its scene, and a replaced label takes its timer along.
  engine::Node* self = label.get();
  // self is a plain pointer because a shared one, held by the label's own timer, would keep the
  // label alive.
  label->performWithDelay([self] { self->removeFromParent(true); }, line.seconds);
  engine::trace("caption", {line.words});
}

void _effectStarted(const std::string& path) {
  // Tested first, so the table is not read while captions are off.
  if (!_on) return;
  const auto& lines = _lines();
  if (auto found = lines.find(path); found != lines.end()) _show(found->second);
}

}  // namespace

std::map<std::string, Line> parseTable(std::string_view text) {
  std::map<std::string, Line> lines;
  // Counts blank lines and comments too, so the number matches the file.
  int number = 0;
  auto bad = [&](const char* why) { std::fprintf(stderr, "%s line %d: %s; left out\n", TABLE, number, why); };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (row.empty() || row.front() == '#') continue;
    if (lines.size() >= _MAX_ROWS) {
      bad("more rows than a game has voice lines");
      break;
    }
    const size_t tab1 = row.find('\t');
    // Without a first tab, tab2 is npos as well, so one test catches both cases.
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : row.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || tab1 == 0) {
      bad("not PATH<TAB>SECONDS<TAB>WORDS");
      continue;
    }
    const auto seconds = engine::parseNumber(row.substr(tab1 + 1, tab2 - tab1 - 1));
    if (!seconds || *seconds <= 0 || *seconds > _MAX_SECONDS) {
      bad("the length is not a number of seconds above 0 and up to 60");
      continue;
    }
    const std::string_view words = row.substr(tab2 + 1);
    if (words.empty() || words.size() > _MAX_WORDS) {
      bad("no words, or more than 200 characters");
      continue;
    }
    // A path that comes twice keeps its last row. Tabs after the second one stay in the words.
    lines[std::string(row.substr(0, tab1))] = {static_cast<float>(*seconds), std::string(words)};
  }
  return lines;
}

bool isOn() { return _on; }

void setOn(bool on) {
  _on = on;
  if (!on) _takeDown();
}

void install() {
  platform::AudioEngine::getInstance().setEffectListener(_effectStarted);
  // The C key turns them on and off at any time.
  auto& keyboard = engine::Keyboard::getInstance();
  // A second install() would otherwise leave two handlers, and one press would toggle twice.
  if (_key) keyboard.removeKeyHandler(_key);
  _key = keyboard.addKeyHandler("c", [] {
    setOn(!_on);
    return std::optional<std::string>(_on ? "captions on" : "captions off");
  });
}

void resetRunState() {
  _on = false;
  _table.reset();
  // Only forgets the label, without taking it off its scene. _key stays as it is, so that the next
  // install() can remove the old handler.
  _showing.reset();
}

}  // namespace captions
