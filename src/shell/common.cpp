/*
 * Holds the shell's global state and the steps that fill and clear it. shell::setUpCommon() reads
 * the sizes from the director, works out the orientation and then the device class, and sets the
 * sound and application defaults. __G__setDesignResolutionSize() derives the canvas from those
 * sizes, so it must come after; the layout helpers answer by device class. resetGameState() puts
 * the values back as they were before set-up. Error traces and cclog() end in the engine's log.
 */
#include "shell/common.h"

#include <algorithm>
#include <boost/stacktrace.hpp>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/Node.h"
#include "engine/Log.h"
#include "layers/Layer.h"
#include "menus/MoreGamesData.h"
#include "menus/parental_gate.h"
#include "platform/Utils.h"
#include "scenes/config_charactersrevolver.h"
#include "scenes/makeup_tools.h"
#include "shell/GameError.h"
#include "shell/TargetPlatform.h"
#include "shell/captions.h"
#include "shell/undo_history.h"
#include "shell/main.h"

engine::Size __G__frameSize;
engine::Size __G__visibleSize;
engine::Vec2 __G__visibleOrigin;
engine::Vec2 __G__visibleCenter;
bool __G__isOrientationLandscape = false;
bool __G__isDesktopPlayer = false;
bool __G__isIPAD = false;
bool __G__isIPHONE = false;
bool __G__isIPHONE5 = false;
bool __G__isAndroid = false;

std::optional<engine::Size> __G__designResolutionSize;
engine::Vec2 __G__canvasOrigin;
engine::Size __G__canvasSize;
engine::Vec2 __G__canvasCenter;
float __G__canvasScaleFactor = 1.0f;

bool __G__isBackground = false;
bool __G__isHomeInit = true;
std::optional<std::string> __G__AppStoreID = "";

bool __G__isSoundMute = false;
// These defaults are repeated in setUpCommon() and resetGameState(); a change has to be made in
// the three places.
float __G__defaultMusicVolume = 0.6f;
float __G__defaultEffectsVolume = 1.0f;

std::shared_ptr<MoreGamesData> __G__moreGamesData;

std::function<void()> __G__onApplicationDidFinishLaunching;
std::function<void()> __G__onApplicationWillEnterForeground;
std::function<void()> __G__onApplicationDidEnterBackground;

namespace {

const char* const _DASHES_40 = "----------------------------------------";

void _printTrace(const std::string& message, const std::string& stack) {
  cclog("%s", _DASHES_40);
  cclog("%s\n", message.c_str());
  cclog("%s", stack.c_str());
  cclog("%s", _DASHES_40);
  engine::trace("error", {message});
}

std::string _stackText(const boost::stacktrace::stacktrace& stack) {
  std::string text = boost::stacktrace::to_string(stack);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

void cclog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the writing
  // pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  // Zero or a negative result (a format error) leaves line empty, and an empty line is logged. The
  // extra byte is for the closing NUL, which is not copied into line.
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    line.assign(buffer.data(), static_cast<size_t>(needed));
  }
  va_end(args);
  engine::logLine(line);
}

void __G__TRACKBACK__(const std::exception& error) {
  // A GameError brings the stack from its construction; for other exceptions the stack of this
  // call is printed, which shows where the error was handled, not where it was thrown.
  if (auto* gameError = dynamic_cast<const shell::GameError*>(&error)) {
    _printTrace(error.what(), _stackText(gameError->stack()));
  } else {
    _printTrace(error.what(), _stackText(boost::stacktrace::stacktrace()));
  }
}

void __G__TRACKBACK__(const std::string& message) {
  _printTrace(message, _stackText(boost::stacktrace::stacktrace()));
}

// Centres a canvas of the given height in the visible area, at the full visible width; the width
// argument is only recorded. With 640 by 1136 visible and a height of 960, the origin is (0, 88),
// the size 640 by 960 and the centre (320, 568). A height above the visible one is cut to it, with
// the origin at 0. __G__frameSize must be set, as the scale divides by it.
void __G__setDesignResolutionSize(float width, float height) {
  __G__designResolutionSize = engine::Size(width, height);
  __G__canvasOrigin = engine::Vec2(0, std::max(0.0f, (__G__visibleSize.height - height) / 2));
  __G__canvasSize = engine::Size(__G__visibleSize.width, std::min(__G__visibleSize.height, height));
  __G__canvasCenter = engine::Vec2(__G__canvasOrigin.x + __G__canvasSize.width / 2,
                                   __G__canvasOrigin.y + __G__canvasSize.height / 2);
  __G__canvasScaleFactor =
      std::max(__G__canvasSize.width / __G__frameSize.width, __G__canvasSize.height / __G__frameSize.height);
}

float __G__itemSidebarHeight() {
  constexpr float ROW = 96 + 27;  // an item's picture and the gap above it
  return __G__iOSValue2(500.0f, 500.0f + ROW);
}

engine::Vec2 __G__itemSidebarCorner() {
  return __G__iOSPoints(engine::Vec2(499, 254 - 16), engine::Vec2(499, 322), engine::Vec2(1201, 408 - 40));
}

engine::Vec2 __G__sharedGroupShift() {
  if (shell::deviceClass() != shell::DeviceClass::IPad) return {};
  // Half of the width beyond 640: a canvas 1536 wide gives 448.
  return {(__G__canvasSize.width - 640) / 2, 0};
}

namespace shell {

void stretchOver(engine::Node& picture, engine::Rect frame) {
  const engine::Size own = picture.getContentSize();
  // The divisions below need both sides above 0, so an empty picture is left as it is.
  if (own.width <= 0 || own.height <= 0) return;
  picture.setScaleX(frame.size.width / own.width);
  picture.setScaleY(frame.size.height / own.height);
  const engine::Vec2 anchor = picture.getAnchorPoint();
  // Places the anchor, not the corner: a frame from x 10, 200 wide, with an anchor of 0.5 gives
  // 110.
  picture.setPosition(frame.origin.x + frame.size.width * anchor.x, frame.origin.y + frame.size.height * anchor.y);
}

DeviceClass deviceClass() {
  // Android takes the iPhone 5 layout whatever its frame. The iPhone 5 flag has a test of its own
  // because the plain iPhone flag can be set with it; no flag at all gives IPhone4.
  if (__G__isAndroid) return DeviceClass::IPhone5;
  if (__G__isIPAD) return DeviceClass::IPad;
  if (__G__isIPHONE5) return DeviceClass::IPhone5;
  return DeviceClass::IPhone4;
}

namespace {

// Reads __G__frameSize and __G__isOrientationLandscape, which must be set before. On the desktop
// the exact pixel size picks the class, and a frame that fits none leaves the three flags false;
// on Android they stay false too.
void _detectDeviceClass(TargetPlatform platform) {
  const engine::Size f = __G__frameSize;
  __G__isIPAD = __G__isIPHONE = __G__isIPHONE5 = false;
  if (platform == TargetPlatform::MacOS) {
    if (__G__isOrientationLandscape) {
      __G__isIPAD = f.width == 2048;
      __G__isIPHONE = f.width == 960;
      __G__isIPHONE5 = f.width == 1136 && f.height == 640;
    } else {
      __G__isIPAD = f.width == 1536;
      __G__isIPHONE = f.width == 640;
      __G__isIPHONE5 = f.width == 640 && f.height == 1136;
    }
  } else if (isIOS(platform)) {
    __G__isIPAD = platform == TargetPlatform::IPad;
    __G__isIPHONE = platform == TargetPlatform::IPhone;
    __G__isIPHONE5 = __G__isIPHONE && (__G__isOrientationLandscape ? f.width : f.height) == 1136;
  }
}

}  // namespace

void setUpCommon() {
  // Set first, so that it is in place for the steps below.
  engine::setErrorHandler([](const std::exception& error) { __G__TRACKBACK__(error); });

  auto& director = engine::Director::getInstance();
  __G__visibleSize = director.getVisibleSize();
  __G__visibleOrigin = director.getVisibleOrigin();
  __G__visibleCenter = engine::Vec2(__G__visibleOrigin.x + __G__visibleSize.width / 2,
                                    __G__visibleOrigin.y + __G__visibleSize.height / 2);
  __G__frameSize = director.getFrameSize();
  __G__isOrientationLandscape = __G__frameSize.width / __G__frameSize.height > 1;

  const TargetPlatform platform = getTargetPlatform();
  __G__isDesktopPlayer = platform == TargetPlatform::MacOS;
  _detectDeviceClass(platform);

  __G__defaultMusicVolume = 0.6f;
  __G__defaultEffectsVolume = 1.0f;
  __G__isSoundMute = false;
  __G__AppStoreID = "";
  // The "&" continues a query, so moreGamesURL() has to contain one already.
  __G__moreGamesData = MoreGamesData::create(platform::Utils::moreGamesURL() + "&format=json");
  __G__moreGamesData->refresh();
  __G__isBackground = false;
  // Set last among the flags: the pickers read it, and no scene constant exists before set-up.
  __G__isAndroid = platform == TargetPlatform::Android;
  __G__isHomeInit = true;
  captions::install();
  undo_history::install();
}

// Sizes are zero afterwards, so setUpCommon() has to run again before the canvas is worked out.
// The error handler set there is left in place.
void resetGameState() {
  __G__frameSize = {};
  __G__visibleSize = {};
  __G__visibleOrigin = {};
  __G__visibleCenter = {};
  __G__isOrientationLandscape = __G__isDesktopPlayer = false;
  __G__isIPAD = __G__isIPHONE = __G__isIPHONE5 = __G__isAndroid = false;
  __G__designResolutionSize.reset();
  __G__canvasOrigin = {};
  __G__canvasSize = {};
  __G__canvasCenter = {};
  __G__canvasScaleFactor = 1.0f;
  __G__isBackground = false;
  __G__isHomeInit = true;
  __G__AppStoreID = "";
  __G__isSoundMute = false;
  __G__defaultMusicVolume = 0.6f;
  __G__defaultEffectsVolume = 1.0f;
  __G__moreGamesData.reset();
  __G__onApplicationDidFinishLaunching = nullptr;
  __G__onApplicationWillEnterForeground = nullptr;
  __G__onApplicationDidEnterBackground = nullptr;
  Layer::setGlobalTouchIntercepted(false);
  config_charactersrevolver::resetRunState();
  makeup_tools::resetRunState();
  parental_gate::resetRunState();
  captions::resetRunState();
  undo_history::resetRunState();
  main::resetState();
}

}  // namespace shell
