#include "shell/undo_history.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "platform/Scribble.h"

namespace undo_history {

namespace {

// What a stroke changed of one texture: the rectangle (pixels, row 0 at the top), its pixels from
// before, and a hash of them after, to tell whether anything else has changed them since.
struct Patch {
  std::weak_ptr<engine::RenderTexture> texture;
  int width = 0, height = 0;  // of the whole texture, which must still have that size
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> before;
  uint64_t afterHash = 0;
};

struct Step {
  std::string what;
  std::vector<Patch> patches;  // a stroke
  std::function<void()> undoChoice;
  std::function<void()> afterUndo;
};

// The textures a stroke in progress has painted, as they were before its first dab on them. Only the
// painted part is kept (every pixel outside it is transparent, a zero word), and only rows the texture
// reports changed since are looked at when the stroke ends: a stroke on a big canvas costs its dabs.
struct Snapshot {
  std::weak_ptr<engine::RenderTexture> texture;
  int width = 0, height = 0;
  engine::PixelBox box;
  std::vector<uint32_t> pixels;  // the box's, row by row
  uint64_t changes = 0;          // the texture's count of changes when taken

  // Row y as it was, into `out` (width words).
  void row(int y, uint32_t* out) const {
    std::fill(out, out + width, 0u);
    if (y < box.y0 || y >= box.y1) return;
    const int w = box.x1 - box.x0;
    std::copy_n(pixels.data() + static_cast<size_t>(y - box.y0) * w, w, out + box.x0);
  }
};

std::deque<Step> _steps;
std::vector<Snapshot> _open;
bool _recording = false;
std::weak_ptr<engine::Scene> _scene;
uint64_t _key = 0;

uint64_t _hash(const engine::Texture& texture, int x, int y, int w, int h) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the rectangle's words
  for (int row = y; row < y + h; ++row) {
    const uint32_t* p = texture.data() + static_cast<size_t>(row) * texture.getPixelsWide() + x;
    for (int i = 0; i < w; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
  return hash;
}

// The history belongs to the scene it was made in.
void _bindToRunningScene() {
  auto running = engine::Director::getInstance().getRunningScenePtr();
  if (running == _scene.lock()) return;
  _steps.clear();
  _open.clear();
  _recording = false;
  _scene = running;
}

void _push(Step step) {
  _steps.push_back(std::move(step));
  while (_steps.size() > MAX_STEPS) _steps.pop_front();
}

// The smallest rectangle holding every pixel that differs from the snapshot; false when none does.
bool _changedRect(const Snapshot& shot, const engine::Texture& now, int& x0, int& y0, int& x1, int& y1) {
  const int w = shot.width, h = shot.height;
  y0 = h, y1 = -1, x0 = w, x1 = -1;
  std::vector<uint32_t> before(static_cast<size_t>(w));
  const uint32_t* a = before.data();
  for (int y = 0; y < h; ++y) {
    if (!now.rowChangedSince(y, shot.changes)) continue;
    shot.row(y, before.data());
    const uint32_t* b = now.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(a, b, static_cast<size_t>(w) * 4) == 0) continue;
    y0 = std::min(y0, y);
    y1 = y;
    int left = 0, right = w - 1;
    while (a[left] == b[left]) ++left;
    while (a[right] == b[right]) --right;
    x0 = std::min(x0, left);
    x1 = std::max(x1, right);
  }
  return y1 >= 0;
}

void _finishStroke() {
  if (!_recording) return;
  _recording = false;
  Step step;
  std::string tags;
  for (const Snapshot& shot : _open) {
    auto texture = shot.texture.lock();
    if (!texture) continue;
    const engine::Texture& now = texture->getTexture();
    if (now.getPixelsWide() != shot.width || now.getPixelsHigh() != shot.height) continue;
    int x0, y0, x1, y1;
    if (!_changedRect(shot, now, x0, y0, x1, y1)) continue;
    Patch patch{shot.texture, shot.width, shot.height, x0, y0, x1 - x0 + 1, y1 - y0 + 1, {}, 0};
    patch.before.reserve(static_cast<size_t>(patch.w) * patch.h);
    std::vector<uint32_t> row(static_cast<size_t>(shot.width));
    for (int y = y0; y <= y1; ++y) {
      shot.row(y, row.data());
      patch.before.insert(patch.before.end(), row.begin() + x0, row.begin() + x1 + 1);
    }
    patch.afterHash = _hash(now, patch.x, patch.y, patch.w, patch.h);
    step.patches.push_back(std::move(patch));
    // The painted layer is the texture's parent; its tag names it.
    const engine::Node* layer = texture->getParent();
    if (!tags.empty()) tags.push_back(',');
    tags += std::to_string(layer ? layer->getTag() : texture->getTag());
  }
  _open.clear();
  if (step.patches.empty()) return;
  step.what = "stroke " + tags;
  _push(std::move(step));
}

void _beforePaint(engine::RenderTexture& texture) {
  if (!_recording) {
    _bindToRunningScene();
    _recording = true;
  }
  for (const Snapshot& shot : _open)
    if (shot.texture.lock().get() == &texture) return;
  const engine::Texture& pixels = texture.getTexture();
  Snapshot shot;
  shot.texture = std::static_pointer_cast<engine::RenderTexture>(texture.shared_from_this());
  shot.width = pixels.getPixelsWide();
  shot.height = pixels.getPixelsHigh();
  shot.box = pixels.paintedBounds();
  if (shot.box.empty()) shot.box = {};
  shot.changes = pixels.changes();
  const int w = shot.box.x1 - shot.box.x0;
  shot.pixels.reserve(static_cast<size_t>(w) * (shot.box.y1 - shot.box.y0));
  for (int y = shot.box.y0; y < shot.box.y1; ++y) {
    const uint32_t* from = pixels.data() + static_cast<size_t>(y) * shot.width + shot.box.x0;
    shot.pixels.insert(shot.pixels.end(), from, from + w);
  }
  _open.push_back(std::move(shot));
}

// Puts a stroke's pixels back where nothing else has changed them since; false when nothing was.
bool _restore(const Step& step) {
  bool restored = false;
  for (const Patch& patch : step.patches) {
    auto texture = patch.texture.lock();
    if (!texture) continue;
    engine::Texture& now = texture->getTexture();
    if (now.getPixelsWide() != patch.width || now.getPixelsHigh() != patch.height) continue;
    if (_hash(now, patch.x, patch.y, patch.w, patch.h) != patch.afterHash) continue;
    uint32_t* pixels = now.pixelsToPaint();
    for (int row = 0; row < patch.h; ++row) {
      const uint32_t* from = patch.before.data() + static_cast<size_t>(row) * patch.w;
      std::copy(from, from + patch.w, pixels + static_cast<size_t>(patch.y + row) * patch.width + patch.x);
    }
    now.painted(patch.x, patch.y, patch.x + patch.w, patch.y + patch.h);
    restored = true;
  }
  return restored;
}

}  // namespace

void install() {
  platform::Scribble::setObserver({_beforePaint, _finishStroke});
  auto& keyboard = engine::Keyboard::getInstance();
  if (_key) keyboard.removeKeyHandler(_key);
  _key = keyboard.addKeyHandler("ctrl+z", [] { return undo(); });
}

void pushChoice(std::string what, std::function<void()> undo) {
  _finishStroke();
  _bindToRunningScene();
  _push({std::move(what), {}, std::move(undo), nullptr});
}

void onUndoOfLastStroke(std::function<void()> afterUndo) {
  if (!_steps.empty() && !_steps.back().patches.empty()) _steps.back().afterUndo = std::move(afterUndo);
}

std::optional<std::string> undo() {
  _finishStroke();
  _bindToRunningScene();
  while (!_steps.empty()) {
    Step step = std::move(_steps.back());
    _steps.pop_back();
    if (step.undoChoice) {
      step.undoChoice();
    } else if (!_restore(step)) {
      continue;  // overtaken by a reset: nothing of it is left to undo
    }
    if (step.afterUndo) step.afterUndo();
    engine::trace("undo", {step.what});
    return step.what;
  }
  return std::nullopt;
}

void clear() {
  _steps.clear();
  _open.clear();
  _recording = false;
}

size_t steps() { return _steps.size(); }

void resetRunState() {
  clear();
  _scene.reset();
}

}  // namespace undo_history
