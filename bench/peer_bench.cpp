// The game's own heaviest frames, recorded as draw lists by the engine while the real game plays a
// script, replayed through our renderer and through SDL2's software renderer on its standard path
// (SDL_RenderCopyEx with linear scaling where ours filters, colour and alpha modulation, its blend
// modes), all on the calling thread, pinned to one core. Where an OpenGL context can be had (Mesa
// llvmpipe under a display or offscreen), SDL2's OpenGL renderer is timed as well, on notes after the
// table.
//
// Ours draws a frame as the game does: into the pixels of the frame before it, only where its draw list
// differs from that frame's, through the cache the game kept. What the whole frame costs ours is said
// on standard error.
//
// One line a frame: NAME<TAB>OURS_MS<TAB>SDL_SOFTWARE_MS<TAB>RATIO (medians of repeated runs), then
// "min ratio R". What the peer cannot draw is counted and left out of its work, and said on standard
// error: its blend modes have no IN or OUT_REVERSE, its copies no skew, and it composites straight
// alpha (its textures are uploaded unpremultiplied).

#include <SDL.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/FrameStep.h"
#include "app/Host.h"
#include "app/HostScriptActions.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FrameDamage.h"
#include "engine/OpaqueCover.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"

namespace {

namespace fs = std::filesystem;

constexpr int REPEATS = 15;

struct Recorded {
  std::string name;
  engine::DrawList list;
  // The filtered images the game kept when the frame was shot: ours draws the frame as the game would
  // draw the next one.
  std::shared_ptr<const engine::ScaleCache> cache;
  // The frame shown before it: its list and pixels, which the game draws this one over.
  engine::DrawList lastList;
  std::shared_ptr<const std::vector<uint32_t>> lastPixels;
  int width = 0, height = 0;
  float ppp = 1;
};

// Instead of writing a picture, a script's shot keeps the frame's draw calls under the shot's name.
class RecordingActions : public app::HostScriptActions {
 public:
  // The last two shown frames are kept: a shot comes between frames, so the last shown one is the
  // shot's own frame, and the one before it is where the game started drawing it.
  explicit RecordingActions(std::string prefix) : _prefix(std::move(prefix)) {
    app::setShownFrameObserver([this](const engine::DrawList& list, const engine::Texture& shown) {
      _before = std::move(_last);
      _last.list = list;
      _last.pixels = std::make_shared<const std::vector<uint32_t>>(
          shown.data(), shown.data() + size_t(shown.getPixelsWide()) * shown.getPixelsHigh());
    });
  }
  ~RecordingActions() override { app::setShownFrameObserver(nullptr); }
  std::string shot(const std::string& path) override {
    auto& director = engine::Director::getInstance();
    const engine::Size size = director.getFrameSize();
    Recorded r;
    r.name = _prefix + fs::path(path).stem().string();
    r.width = static_cast<int>(std::lround(size.width));
    r.height = static_cast<int>(std::lround(size.height));
    r.ppp = director.getContentScaleFactor();
    auto scratch = engine::Texture::create(r.width, r.height);
    engine::Renderer renderer(*scratch, r.ppp);
    renderer.recordInto(&r.list);
    director.drawScene(renderer);
    r.cache = std::make_shared<const engine::ScaleCache>(app::frameCache());
    r.lastList = _before.list;
    r.lastPixels = _before.pixels;
    frames.push_back(std::move(r));
    return "";
  }
  std::vector<Recorded> frames;

 private:
  struct Shown {
    engine::DrawList list;
    std::shared_ptr<const std::vector<uint32_t>> pixels;
  };
  std::string _prefix;
  Shown _last, _before;
};

struct Scenario {
  const char* device;  // the class it plays on, or "" for every class
  const char* scene;   // --scene, or "" for the game's own start
  const char* script;
};

// Scripts in points that hold on every device class: images are found by name, and drags stay in the
// iPad's 768 x 1024 points.
const Scenario SCENARIOS[] = {
    {"", "", "wait 1.6\nshot home\n"},
    {"", "characters",
     "wait 2.2\nshot carousel\ndown 480 300\nmove 420 300\nmove 360 300\nshot carousel-drag\nup 320 300\n"
     "wait 0.15\nshot carousel-turning\n"},
    // The shower's head shows above the bench; lifted, it rains particles over the face.
    {"iphone5", "spa:1",
     "wait 2\ndown 545 250\nmove 545 290\nmove 545 310\nmove 480 400\nmove 420 460\nwait 0.4\nmove 340 520\n"
     "move 300 480\nshot spa-stroke\nup 300 480\n"},
    {"ipad", "spa:1",
     "wait 2\ndown 667 190\nmove 667 230\nmove 667 250\nmove 560 400\nmove 480 500\nwait 0.4\nmove 400 560\n"
     "move 360 520\nshot spa-stroke\nup 360 520\n"},
    {"", "dress:1", "wait 2\ntap @menu/19.png\nwait 0.2\nshot dress-sidebar\nwait 0.6\nshot dress\n"},
};

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double timeMs(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --- the peer: SDL2's renderers --------------------------------------------------------------------------

struct PeerCounts {
  int drawn = 0, omitted = 0;
};

uint32_t straight(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0 || a == 255) return p;
  auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | div(p >> 16 & 0xff) << 16 | div(p >> 8 & 0xff) << 8 | div(p & 0xff);
}

class SdlPeer {
 public:
  SdlPeer(SDL_Renderer* renderer, const Recorded& frame) : _r(renderer), _frame(frame) {
    for (const auto& c : frame.list.commands()) {
      if (c.kind != engine::DrawCommand::Kind::Texture || _textures.count(c.texture.get())) continue;
      const engine::Texture& t = *c.texture;
      SDL_Texture* tex = SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           t.getPixelsWide(), t.getPixelsHigh());
      if (!tex) continue;
      std::vector<uint32_t> pixels(t.data(), t.data() + size_t(t.getPixelsWide()) * t.getPixelsHigh());
      for (auto& p : pixels) p = straight(p);
      SDL_UpdateTexture(tex, nullptr, pixels.data(), t.getPixelsWide() * 4);
      _textures[c.texture.get()] = tex;
    }
  }
  ~SdlPeer() {
    for (auto& [key, tex] : _textures) SDL_DestroyTexture(tex);
  }

  PeerCounts draw() {
    PeerCounts n;
    _clips.clear();
    SDL_RenderSetClipRect(_r, nullptr);
    const double h = _frame.height, f = _frame.ppp;
    // World points (y up) to target pixels (y down).
    auto device = [&](const engine::AffineTransform& m, double x, double y, double& ox, double& oy) {
      const double wx = m.a * x + m.c * y + m.tx, wy = m.b * x + m.d * y + m.ty;
      ox = wx * f;
      oy = h - wy * f;
    };
    for (const auto& c : _frame.list.commands()) {
      using K = engine::DrawCommand::Kind;
      switch (c.kind) {
        case K::Clear:
          SDL_SetRenderDrawColor(_r, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderClear(_r);
          ++n.drawn;
          break;
        case K::PushClip: {
          double x0, y0, x1, y1;
          device(engine::AffineTransform::identity(), c.rect.minX(), c.rect.minY(), x0, y0);
          device(engine::AffineTransform::identity(), c.rect.maxX(), c.rect.maxY(), x1, y1);
          SDL_Rect box{int(std::lround(std::min(x0, x1))), int(std::lround(std::min(y0, y1))), 0, 0};
          box.w = int(std::lround(std::max(x0, x1))) - box.x;
          box.h = int(std::lround(std::max(y0, y1))) - box.y;
          if (!_clips.empty()) SDL_IntersectRect(&box, &_clips.back(), &box);
          _clips.push_back(box);
          SDL_RenderSetClipRect(_r, &_clips.back());
          break;
        }
        case K::PopClip:
          if (!_clips.empty()) _clips.pop_back();
          SDL_RenderSetClipRect(_r, _clips.empty() ? nullptr : &_clips.back());
          break;
        case K::Fill: {
          const float alpha = c.color.a * std::clamp(c.opacity, 0.0f, 1.0f);
          SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
          double px[4], py[4];
          const double w = c.rect.size.width, hh = c.rect.size.height;
          const double us[4] = {0, w, w, 0}, vs[4] = {0, 0, hh, hh};
          for (int i = 0; i < 4; ++i)
            device(c.nodeToWorld, c.rect.origin.x + us[i], c.rect.origin.y + vs[i], px[i], py[i]);
          SDL_Vertex v[4];
          for (int i = 0; i < 4; ++i)
            v[i] = {{float(px[i]), float(py[i])},
                    {c.color.r, c.color.g, c.color.b, uint8_t(std::lround(alpha))},
                    {0, 0}};
          const int order[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(_r, nullptr, v, 4, order, 6);
          ++n.drawn;
          break;
        }
        case K::Texture:
          if (drawTexture(c, device))
            ++n.drawn;
          else
            ++n.omitted;
          break;
      }
    }
    return n;
  }

 private:
  template <class Device>
  bool drawTexture(const engine::DrawCommand& c, Device&& device) {
    auto it = _textures.find(c.texture.get());
    if (it == _textures.end()) return false;
    const engine::CompositeOp op = engine::compositeOpFor(c.blend);
    SDL_BlendMode mode;
    switch (op) {
      case engine::CompositeOp::Over:
        mode = SDL_BLENDMODE_BLEND;
        break;
      case engine::CompositeOp::Add:
        mode = SDL_BLENDMODE_ADD;
        break;
      case engine::CompositeOp::Src:
        mode = SDL_BLENDMODE_NONE;
        break;
      default:
        return false;  // no IN, no OUT_REVERSE
    }
    // The quad's corners in target pixels: the image's top-left, and its x and y axes.
    const double w = c.size.width, h = c.size.height;
    double x0, y0, x1, y1, x2, y2;
    device(c.nodeToWorld, 0, h, x0, y0);
    device(c.nodeToWorld, w, h, x1, y1);
    device(c.nodeToWorld, 0, 0, x2, y2);
    const double ax = x1 - x0, ay = y1 - y0, bx = x2 - x0, by = y2 - y0;
    const double lenA = std::hypot(ax, ay), lenB = std::hypot(bx, by);
    if (lenA <= 0 || lenB <= 0) return false;
    if (std::fabs(ax * bx + ay * by) > 1e-3 * lenA * lenB) return false;  // skewed: no such copy
    const bool mirrored = ax * by - ay * bx < 0;
    const double angle = std::atan2(ay, ax) * 180 / M_PI;
    const double cx = x0 + (ax + bx) / 2, cy = y0 + (ay + by) / 2;
    const SDL_FRect dst{float(cx - lenA / 2), float(cy - lenB / 2), float(lenA), float(lenB)};
    const SDL_Rect src{int(std::lround(c.rect.origin.x)), int(std::lround(c.rect.origin.y)),
                       int(std::lround(c.rect.size.width)), int(std::lround(c.rect.size.height))};
    // Ours filters unless the copy lands whole source pixels on whole target pixels.
    const bool exact = std::fabs(lenA - src.w) < 1e-3 && std::fabs(lenB - src.h) < 1e-3 &&
                       std::fmod(std::fabs(angle), 90.0) < 1e-3 && std::fabs(x0 - std::round(x0)) < 1e-3 &&
                       std::fabs(y0 - std::round(y0)) < 1e-3;
    SDL_Texture* tex = it->second;
    SDL_SetTextureScaleMode(tex, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(tex, uint8_t(std::lround(std::clamp(c.opacity, 0.0f, 1.0f) * 255)));
    const SDL_FPoint centre{float(lenA / 2), float(lenB / 2)};
    return SDL_RenderCopyExF(_r, tex, &src, &dst, angle, &centre,
                             mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
  }

  SDL_Renderer* _r;
  const Recorded& _frame;
  std::map<const engine::Texture*, SDL_Texture*> _textures;
  std::vector<SDL_Rect> _clips;
};

// --- measuring -----------------------------------------------------------------------------------------

// Each repetition starts from the game's own cache as it was, so a moving figure is never found kept.
double wholeMs(const Recorded& frame, engine::TexturePtr* drawn = nullptr) {
  auto target = engine::Texture::create(frame.width, frame.height);
  std::vector<double> times;
  for (int i = 0; i <= REPEATS; ++i) {
    engine::ScaleCache cache(*frame.cache);
    engine::Renderer renderer(*target, frame.ppp);
    renderer.useCache(&cache);
    const double ms = timeMs([&] {
      engine::DrawList uncovered;
      const bool cut = engine::OpaqueCover::cut(frame.list, frame.ppp, frame.width, frame.height, uncovered);
      (cut ? uncovered : frame.list).replay(renderer);
    });
    if (i > 0) times.push_back(ms);  // the first one warms
  }
  if (drawn) *drawn = target;
  return medianOf(times);
}

struct Damaged {
  double ms = 0, share = 0;
  size_t boxes = 0;
  bool whole = true, same = true;
};

// As the game draws it: over the last frame's pixels, only where the lists differ (the comparison is
// timed too), and it must come out as the whole frame.
Damaged damagedMs(const Recorded& frame, const engine::Texture& whole) {
  Damaged d;
  if (!frame.lastPixels || frame.lastPixels->size() != size_t(frame.width) * frame.height) {
    d.ms = wholeMs(frame);
    return d;
  }
  auto target = engine::Texture::create(frame.width, frame.height);
  std::vector<double> times;
  for (int i = 0; i <= REPEATS; ++i) {
    std::copy(frame.lastPixels->begin(), frame.lastPixels->end(), target->data());
    engine::FrameDamage damage;
    damage.keep(frame.lastList, *target, frame.ppp);
    engine::ScaleCache cache(*frame.cache);
    engine::FrameDamage::Plan plan;
    const double ms = timeMs([&] {
      plan = damage.plan(frame.list, *target, frame.ppp);
      if (!plan.whole && plan.boxes.empty()) return;
      engine::Renderer renderer(*target, frame.ppp);
      renderer.useCache(&cache);
      if (!plan.whole) renderer.limitTo(plan.boxes);
      engine::DrawList uncovered;
      const bool cut = engine::OpaqueCover::cut(frame.list, frame.ppp, frame.width, frame.height, uncovered,
                                                plan.whole ? nullptr : &plan.boxes);
      (cut ? uncovered : frame.list).replay(renderer);
    });
    if (i > 0) times.push_back(ms);
    d.whole = plan.whole;
    d.boxes = plan.boxes.size();
    double area = 0;
    for (const auto& b : plan.boxes) area += double(b.x1 - b.x0) * (b.y1 - b.y0);
    d.share = plan.whole ? 1 : area / (double(frame.width) * frame.height);
  }
  d.ms = medianOf(times);
  d.same = std::equal(target->data(), target->data() + size_t(frame.width) * frame.height, whole.data());
  return d;
}

double softwareMs(const Recorded& frame, PeerCounts& counts) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 0;
  double median = 0;
  {
    SdlPeer peer(renderer, frame);
    counts = peer.draw();  // warm
    std::vector<double> times;
    for (int i = 0; i < REPEATS; ++i) times.push_back(timeMs([&] { peer.draw(); }));
    median = medianOf(times);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return median;
}

// SDL2's OpenGL renderer drawing into a target texture of the frame's size; reading one pixel back
// waits for the frame to finish. Null when no context can be had.
struct GlPeer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string why;
  GlPeer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return;
    }
    window = SDL_CreateWindow("peer", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      why = SDL_GetError();
      return;
    }
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl")
        renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) why = "no OpenGL renderer: " + std::string(SDL_GetError());
  }
  ~GlPeer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  double ms(const Recorded& frame) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            frame.width, frame.height);
    if (!target) return 0;
    SDL_SetRenderTarget(renderer, target);
    double median = 0;
    {
      SdlPeer peer(renderer, frame);
      uint32_t pixel = 0;
      const SDL_Rect one{0, 0, 1, 1};
      auto drawAndWait = [&] {
        peer.draw();
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
      };
      drawAndWait();
      std::vector<double> times;
      for (int i = 0; i < REPEATS; ++i) times.push_back(timeMs(drawAndWait));
      median = medianOf(times);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return median;
  }
};

// Plays every scenario on one device class, then times its frames; the lines go to standard output and
// the lowest ratio into `ratioOut`.
int measureDevice(const std::string& device, const fs::path& work, int ratioOut) {
  std::vector<Recorded> frames;
  const fs::path build = fs::path(SALON_BINARY_DIR);
  int n = 0;
  for (const Scenario& s : SCENARIOS) {
    if (*s.device && device != s.device) continue;
    const fs::path script = work / (device + "-" + std::to_string(n++) + ".txt");
    std::ofstream(script) << s.script;
    std::vector<std::string> args = {"--headless",
                                     "--device",
                                     device,
                                     "--resources",
                                     build.string(),
                                     "--writable",
                                     (work / "w").string(),
                                     "--pictures",
                                     (work / "p").string(),
                                     "--script",
                                     script.string(),
                                     // every frame drawn, as on a device, so the game keeps what it keeps there
                                     "--profile",
                                     (work / "profile.tsv").string()};
    if (*s.scene) args.insert(args.end(), {"--scene", s.scene});
    RecordingActions actions(device + " ");
    std::fflush(stdout);
    // The game's log goes to standard output and its profile to standard error: keep both off the table.
    const int saved = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    dup2(fileno(quiet), STDOUT_FILENO);
    dup2(fileno(quiet), STDERR_FILENO);
    const int status = app::runHost(args, &actions);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(saved);
    close(savedErr);
    std::fclose(quiet);
    if (status != 0)
      std::fprintf(stderr, "peer_bench: %s %s: the game ended with status %d\n", device.c_str(), s.scene,
                   status);
    for (auto& f : actions.frames) frames.push_back(std::move(f));
  }

  GlPeer gl;
  if (!gl.renderer) std::fprintf(stderr, "peer_bench: OpenGL peer skipped (%s)\n", gl.why.c_str());
  double minRatio = 1e9;
  for (const Recorded& frame : frames) {
    PeerCounts counts;
    engine::TexturePtr whole;
    const double wholeFrame = wholeMs(frame, &whole);
    const Damaged damaged = damagedMs(frame, *whole);
    const double ours = damaged.ms;
    const double software = softwareMs(frame, counts);
    const double ratio = ours > 0 ? software / ours : 0;
    minRatio = std::min(minRatio, ratio);
    std::printf("%s\t%.3f\t%.3f\t%.2f\n", frame.name.c_str(), ours, software, ratio);
    std::fflush(stdout);
    std::fprintf(stderr, "peer_bench: %s: whole frame %.3f ms (ratio %.2f); damage %s\n", frame.name.c_str(),
                 wholeFrame, wholeFrame > 0 ? software / wholeFrame : 0,
                 damaged.whole ? "whole"
                               : (std::to_string(damaged.boxes) + " boxes, " +
                                  std::to_string(int(std::lround(damaged.share * 100))) + " % of the frame")
                                     .c_str());
    if (!damaged.same)
      std::fprintf(stderr, "peer_bench: %s: drawn by its damage, the frame differs from the whole frame\n",
                   frame.name.c_str());
    if (counts.omitted)
      std::fprintf(stderr, "peer_bench: %s: the peer left out %d of %d draws it cannot do\n",
                   frame.name.c_str(), counts.omitted, counts.omitted + counts.drawn);
    if (gl.renderer) {
      const double opengl = gl.ms(frame);
      std::fprintf(stderr, "peer_bench: %s: SDL OpenGL %.3f ms, ratio %.2f\n", frame.name.c_str(), opengl,
                   ours > 0 ? opengl / ours : 0);
    }
  }
  if (write(ratioOut, &minRatio, sizeof minRatio) != sizeof minRatio) return 1;
  return 0;
}

}  // namespace

int main() {
  // One core, the one we start on; llvmpipe gets one thread too, the count ours draws on.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(0, sched_getcpu()), &one);
  sched_setaffinity(0, sizeof one, &one);
  setenv("LP_NUM_THREADS", "1", 0);
  if (!getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

  char pattern[] = "/tmp/peer-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path work = pattern;
  double minRatio = 1e9;
  // Each device class plays in a process of its own, so that every run of the game starts clean.
  for (const char* device : {"iphone5", "ipad"}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      _exit(measureDevice(device, work, pipeFds[1]));
    }
    close(pipeFds[1]);
    double ratio = 0;
    const bool got = read(pipeFds[0], &ratio, sizeof ratio) == sizeof ratio;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got)
      minRatio = std::min(minRatio, ratio);
    else
      std::fprintf(stderr, "peer_bench: %s was not measured\n", device);
  }
  fs::remove_all(work);
  std::printf("min ratio %.2f\n", minRatio);
  return 0;
}
