/*
 * Builds two paged tool benches from catalogues of records, and the dress scene's unpaged row.
 * Small helpers turn a picture, tag, page and place into a ToolRecord and pack the tool's settings
 * into an options function; createBenchFunc then makes a ToolLayer from each record.
 * createDressBench places its buttons by arithmetic instead and gives them touch handlers that end
 * in DressBenchLayer::clickItem. Both builders set ButtonLayer's class-wide default touch sound
 * while they work and reset it at the end.
 */
#include "tools/config_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layers/ButtonLayer.h"
#include "layers/SpriteLayer.h"
#include "platform/Utils.h"
#include "shell/common.h"

namespace config_bench {

namespace {

using engine::Vec2;

// Places on the bench page (iPhone, iPad frame pixels). Those not fixed by the catalogues follow the
// iPhone place, scaled to the iPad's wider pages and kept inside the iPad's band of bottom edges.
Vec2 _at(float x, float y) {
  // For example (60, 100) becomes (144, 220) on iPad. A y under about 93.6 is raised to 206 there,
  // and one over about 127.3 is lowered to 280.
  return __G__iOSPoints2(Vec2(x, y), Vec2(x * 2.4f, std::clamp(y * 2.2f, 206.f, 280.f)));
}
Vec2 _at(Vec2 iphone, Vec2 ipad) { return __G__iOSPoints2(iphone, ipad); }

// Common base of the record helpers. Shadow, options, z and pick-up picture keep ToolRecord's
// defaults until a caller fills them in.
ToolRecord _record(std::string image, int tag, int page, Vec2 at) {
  ToolRecord r;
  r.image = std::move(image);
  r.tag = tag;
  r.page = page;
  r.x = at.x;
  r.y = at.y;
  return r;
}

ToolRecord _static(std::string image, int tag, int page, Vec2 at) {
  ToolRecord r = _record(std::move(image), tag, page, at);
  r.toolOptions = [](ToolLayer& t) { t.canPickUp = false; };
  return r;
}

ToolRecord _tool(std::string image, int tag, int page, Vec2 at, std::optional<std::string> shadow,
                 ToolLayer::Attributes options) {
  ToolRecord r = _record(std::move(image), tag, page, at);
  r.shadow = std::move(shadow);
  r.toolOptions = std::move(options);
  return r;
}

constexpr float _MIN_TOUCH = 88;  // points each way a finger needs

ToolRecord _nextButton(int tag, int page, Vec2 at) {
  ToolRecord r = _record("menu/28.png", tag, page, at);
  r.toolOptions = [](ToolLayer& t) {
    t.canPickUp = false;
    t.minClickInterval = 2;
    // Its corner sits 69 points from the frame's right edge: the arrow keeps its place and its touch
    // reaches out to the left, so that a finger finds 88 points of it.
    const float width = t.getContentSize().width;
    // A 60 point wide arrow gets a scale of 88 / 60 and an offset of -14: half the wider area, 44,
    // less 14 is 30, so the right edge stays where it was. The test for zero avoids a division by
    // zero when the picture has no width.
    if (width > 0 && width < _MIN_TOUCH) {
      t.touchHitScaleX = _MIN_TOUCH / width;
      t.touchHitOffset.x = -(_MIN_TOUCH - width) / 2;
    }
  };
  return r;
}

// The long shower hangs below the bench and only its upper part shows.
ToolRecord _showerConfig(int tag, int page) {
  // Both places are given outright, because the scaled form of _at would clamp the iPad's negative
  // y up to 206.
  ToolRecord r = _record("spa/tools/1.png", tag, page, _at({485, -547}, {1214, -1253}));
  r.toolOptions = [](ToolLayer& t) {
    t.defaultTouchSound = "";
    t.toolPointLocal = __G__iOSShared(Vec2(-26, 759), Vec2(-26, 759), Vec2(-20, 1820));
    t.scaleOnPickUp = 1.1f;
    // The bounds reach as far below zero as above it, since the shower rests at a negative y.
    t.moveBounds =
        __G__iOSPoints2(engine::Rect(0, -854, 640, 2 * 854), engine::Rect(0, -2033, 1536, 2 * 2033));
  };
  r.pickupStateImage = "spa/tools/1b.png";
  return r;
}

// A tool that says only its touch sound, its pick-up scale and maybe its tool point and turn.
ToolLayer::Attributes _handles(std::optional<std::string> touchSound, std::optional<Vec2> toolPoint,
                               float turn = 0, float scale = 1.1f) {
  // Captured by value, as the function runs long after these arguments are gone. An absent sound
  // or tool point leaves the tool's own value alone, while scale and turn are written each time.
  return [=](ToolLayer& t) {
    if (touchSound) t.touchSound = touchSound;
    if (toolPoint) t.toolPointLocal = *toolPoint;
    t.scaleOnPickUp = scale;
    t.rotateOnPickUp = turn;
  };
}

ToolLayer::Attributes _centred(ToolLayer::Attributes base, Vec2 offset) {
  // The base options run first, so the centring set here wins over anything they set.
  return [base = std::move(base), offset](ToolLayer& t) {
    base(t);
    t.moveOnTouchAutoCenter = true;
    t.moveOnTouchCenterOffset = offset;
  };
}

// A tool point, in the tool's own picture.
Vec2 _pt(Vec2 iphone, Vec2 ipad) { return __G__iOSShared2(iphone, ipad); }

}  // namespace

// Used for the paged benches and their background alike, so a change of height here moves both
// together.
engine::Size _benchSize() { return {__G__canvasSize.width, __G__iOSPoints(320.f, 320.f, 700.f)}; }

void placeBenchBackground(engine::Node& shelf, engine::Vec2 corner) {
  shell::stretchOver(shelf, {corner, _benchSize()});
}

// Tags are unique across all pages and do not follow the picture numbers: tag 8 shows 9a.png and
// tag 9 shows 8a.png. The shower appears on three pages, as a separate record with its own tag
// each time.
std::vector<ToolRecord> _spaBench() {
  const std::string slice = "spa/tools/12b.png";
  auto sliceOptions = _handles("sfx/common/menu-item-click.mp3", std::nullopt, 0, 1.5f);
  std::vector<ToolRecord> c;
  c.push_back(_static("spa/tools/2.png", 1, 1, _at(60, 100)));
  c.push_back(_tool("spa/tools/3a.png", 2, 1, _at({282, 105}, {671, 250}), "spa/tools/3b.png",
                    _handles("sfx/spa/p1_sponge select.mp3", std::nullopt)));
  c.push_back(_showerConfig(3, 1));

  c.push_back(_static("spa/tools/4.png", 4, 2, _at(30, 105)));
  // The tool point has an iPhone and an iPad value, but the centre offset (12, -27) is the same on
  // both.
  ToolRecord scrub =
      _tool("spa/tools/5.png", 5, 2, _at(230, 100), std::nullopt,
            _centred(_handles("sfx/spa/p2_scrub select.mp3", _pt({91.5f, 95.5f}, {150, 252})), {12, -27}));
  scrub.pickupStateImage = "spa/tools/6.png";
  c.push_back(std::move(scrub));
  c.push_back(_showerConfig(6, 2));

  c.push_back(_tool("spa/tools/7a.png", 7, 3, _at(50, 95), "spa/tools/7b.png",
                    _handles("sfx/spa/p3_steam machine select.mp3", std::nullopt)));
  c.push_back(
      _tool("spa/tools/9a.png", 8, 3, _at(270, 100), "spa/tools/9b.png",
            _centred(_handles("sfx/spa/p3_pimple tool select.mp3", _pt({7, 35}, {27, 84}), 45), {5, -25})));
  c.push_back(_tool("spa/tools/8a.png", 9, 3, _at(400, 100), "spa/tools/8b.png",
                    _handles("sfx/spa/p3_forcept select.mp3", _pt({33, 33}, {55, 88}))));

  c.push_back(_static("spa/tools/10.png", 10, 4, _at(15, 110)));
  ToolRecord mask = _tool("spa/tools/11.png", 11, 4, _at(70, 115), std::nullopt,
                          _handles("sfx/spa/p4_facial mask tool select.mp3", _pt({5, 162}, {30, 377})));
  mask.z = 2;  // over its static item
  c.push_back(std::move(mask));
  c.push_back(_static("spa/tools/12.png", 12, 4, _at({258, 119}, {601, 226})));
  // The two slices share picture and options and differ only in tag and place, 70 apart on iPhone
  // and 160 on iPad.
  c.push_back(_tool(slice, 31, 4, _at({266, 128}, {617, 249}), std::nullopt, sliceOptions));
  c.push_back(_tool(slice, 32, 4, _at({336, 128}, {777, 249}), std::nullopt, sliceOptions));
  c.push_back(_showerConfig(13, 4));

  c.push_back(_static("spa/tools/14a.png", 15, 5, _at(275, 110)));

  c.push_back(_static("spa/tools/15.png", 16, 6, _at(10, 110)));
  c.push_back(_tool("spa/tools/16a.png", 17, 6, _at(155, 112), "spa/tools/16b.png",
                    _handles("sfx/spa/p6_powder sponge select.mp3", std::nullopt)));
  c.push_back(_static("spa/tools/17.png", 18, 6, _at(290, 105)));
  c.push_back(_tool("spa/tools/18a.png", 19, 6, _at(440, 100), "spa/tools/18b.png",
                    _handles("sfx/spa/p6_powder tool select.mp3", std::nullopt, -90)));
  c.push_back(_nextButton(20, 6, _at({571, 101}, {1376, 233})));
  return c;
}

std::vector<ToolRecord> _makeupBench() {
  // Wraps an options function so that defaultTouchSound is written last, whatever the base did
  // with it.
  auto silent = [](ToolLayer::Attributes base) {
    return [base = std::move(base)](ToolLayer& t) {
      base(t);
      t.defaultTouchSound = "";
    };
  };
  std::vector<ToolRecord> c;
  c.push_back(_static("makeup/hair/0.png", 1, 1, _at(100, 110)));
  c.push_back(_static("makeup/pupil/0.png", 2, 1, _at(360, 115)));

  c.push_back(_tool("makeup/eyebrow/3a.png", 3, 2, _at({72, 127}, {227, 280}), "makeup/eyebrow/3b.png",
                    _handles(std::nullopt, _pt({38, 32}, {7, 27}), 45)));
  c.push_back(_tool("makeup/eyeline/4a.png", 4, 2, _at(270, 110), "makeup/eyeline/4b.png",
                    _handles(std::nullopt, _pt({5, 33}, {8, 67}), 45)));
  c.push_back(_tool("makeup/eyeshadow/5a.png", 5, 2, _at(450, 105), "makeup/eyeshadow/5b.png",
                    _handles(std::nullopt, _pt({40, 18}, {14, 31}), 45)));

  ToolRecord colour = _static("makeup/eyelash/color/6a.png", 6, 3, _at(100, 115));
  // _static takes no shadow, so this item, which stays put but has one, gets it afterwards.
  colour.shadow = "makeup/eyelash/color/6b.png";
  c.push_back(std::move(colour));
  c.push_back(_tool("makeup/eyelash/shape/7a.png", 7, 3, _at(380, 105), "makeup/eyelash/shape/7b.png",
                    _handles(std::nullopt, _pt({45, 170}, {27, 373}), -60)));

  c.push_back(_static("makeup/blusher/normal/8.png", 8, 4, _at(10, 110)));
  ToolRecord normal = _tool("makeup/blusher/normal/9.png", 9, 4, _at(160, 100), std::nullopt,
                            silent(_handles(std::nullopt, std::nullopt)));
  normal.z = 2;
  c.push_back(std::move(normal));
  c.push_back(_static("makeup/blusher/starry/11.png", 10, 4, _at(320, 110)));
  ToolRecord starry = _tool("makeup/blusher/starry/12.png", 11, 4, _at(490, 100), std::nullopt,
                            silent(_handles(std::nullopt, _pt({7, 56}, {33, 121}))));
  starry.z = 2;
  c.push_back(std::move(starry));

  c.push_back(_tool("makeup/lipstick/normal/12a.png", 12, 5, _at(170, 110), "makeup/lipstick/normal/12b.png",
                    _handles(std::nullopt, _pt({47, 162}, {44, 343}), -30)));
  c.push_back(_tool("makeup/lipstick/starry/13a.png", 13, 5, _at(380, 105), "makeup/lipstick/starry/13b.png",
                    _handles(std::nullopt, _pt({48, 166}, {37, 375}), -30)));

  c.push_back(_static("makeup/earrings/0.png", 14, 6, _at(50, 110)));
  c.push_back(_static("makeup/headwear/0.png", 15, 6, _at(300, 110)));
  c.push_back(_nextButton(20, 6, _at({571, 116}, {1376, 233})));
  return c;
}

BenchLayerPtr createBenchFunc(const std::vector<ToolRecord>& catalogue) {
  // Every tool made from here to the end of the build takes the bench default touch sound.
  ButtonLayer::classDefaults.defaultTouchSound = _benchDefaultTouchSound;
  const engine::Size size = _benchSize();
  auto bench = BenchLayer::create(size.width, size.height, _benchPages);
  for (const auto& r : catalogue) {
    auto tool = ToolLayer::create(r.image, r.toolOptions);
    // addTool is given a shadow source for each tool; a record without one passes a
    // default-constructed ImageSource.
    ImageSource shadow = r.shadow ? ImageSource(*r.shadow) : ImageSource();
    bench->addTool(tool, r.tag, r.page, r.x, r.y, r.z, shadow, r.shadowX, r.shadowY);
    if (r.pickupStateImage) {
      // The state is registered and then chosen by the same name, so the two strings must stay
      // equal.
      tool->setStateSprite(*r.pickupStateImage, "pickup");
      tool->spriteStateOnPickUp = "pickup";
    }
  }
  // Without this, buttons made later for other layers would take the bench's sound too.
  ButtonLayer::classDefaults.defaultTouchSound.reset();
  return bench;
}

BenchLayerPtr createSpaBench() { return createBenchFunc(_spaBench()); }
BenchLayerPtr createMakeupBench() { return createBenchFunc(_makeupBench()); }

// Lower left corner of the first button, not its centre; createDressBench adds the half sizes.
Vec2 _dressBenchFirstButtonOffset() { return __G__iOSPoints(Vec2(14, 103), Vec2(14, 103), Vec2(12, 231)); }
engine::Size _dressBenchButtonSize() {
  return __G__iOSPoints(engine::Size(97, 97), engine::Size(97, 97), engine::Size(231, 231));
}
float _dressBenchButtonXPadding() { return __G__iOSPoints(14.f, 14.f, 12.f); }

namespace {

// The category pictures run from 19 to 26 and carry tags 1 to 8, so the next button's tag follows
// at 9.
constexpr int _DRESS_FIRST_IMAGE = 19;
constexpr int _DRESS_CATEGORIES = 8;
constexpr int _DRESS_NEXT_TAG = 9;

// A drag along the row must not click the item it started on.
float _dressClickTravel() { return __G__iOSPoints2(20.f, 40.f); }

void _giveDressHandlers(Layer& item, const std::weak_ptr<DressBenchLayer>& bench) {
  struct Travel {
    float distance = 0;
    float lastX = 0;
  };
  // Shared by the three handlers, so it lives as long as any of them. The bench is held weakly,
  // because it owns the items and a strong pointer back would keep both alive for good.
  auto travel = std::make_shared<Travel>();
  item.touchBeganHandler = [travel](Layer& self, float x, float) -> std::optional<bool> {
    platform::Utils::sharedUtils()->setColorDim(&self, true);
    *travel = {0, x};
    return std::nullopt;
  };
  item.touchMovedHandler = [travel](Layer&, float x, float) {
    // Adds up the path, not the net shift: 15 points right and 15 back make 30, over the iPhone's
    // limit of 20, so no click follows although the finger ends where it began. A travel of
    // exactly 20 still clicks.
    travel->distance += std::fabs(x - travel->lastX);
    travel->lastX = x;
  };
  item.touchEndedHandler = [travel, bench](Layer& self, float, float) {
    // Undimmed before the travel test, so an item dragged too far gets its colour back as well.
    platform::Utils::sharedUtils()->setColorDim(&self, false);
    if (travel->distance > _dressClickTravel()) return;
    if (auto b = bench.lock()) b->clickItem(self);
  };
}

}  // namespace

DressBenchLayerPtr createDressBench(float w, float h) {
  ButtonLayer::classDefaults.defaultTouchSound = _benchDefaultTouchSound;
  auto bench = DressBenchLayer::create(w, h);
  const Vec2 offset = _dressBenchFirstButtonOffset();
  const engine::Size button = _dressBenchButtonSize();
  // Distance between the left edges of neighbours: 97 + 14 = 111 on iPhone, 231 + 12 = 243 on
  // iPad.
  const float step = button.width + _dressBenchButtonXPadding();
  // Eight category buttons and the next button.
  bench->containerSize = {(_DRESS_CATEGORIES + 1) * step, h};
  // Must match containerSize, from which scanThroughAnimate works out the row's right end. Nine
  // steps make 999 on iPhone and 2187 on iPad.
  bench->container->setContentSize(bench->containerSize);
  std::weak_ptr<DressBenchLayer> weakBench = bench;

  for (int i = 0; i < _DRESS_CATEGORIES; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "menu/%d.png", _DRESS_FIRST_IMAGE + i);
    auto item = SpriteLayer::create(std::string(path));
    // Positions are centres: on iPhone the first is at (62.5, 151.5) and each further one 111 to
    // the right.
    item->setPosition(offset.x + button.width / 2 + i * step, offset.y + button.height / 2);
    // The tag is the key under which clickItem looks up the handler in onClick.
    bench->container->addChild(item, 1, i + 1);
    bench->container->addToTouchResponders(item);
    _giveDressHandlers(*item, weakBench);
  }

  auto next = ButtonLayer::create("menu/28.png");
  const engine::Size own = next->getContentSize();
  // Takes the ninth slot, its left edge at 14 + 888 = 902 on iPhone. Its own width is used because
  // its picture need not be as wide as a category button, and its centre sits a quarter of its
  // height below theirs.
  next->setPosition(offset.x + own.width / 2 + _DRESS_CATEGORIES * step,
                    offset.y + button.height / 2 - own.height / 4);
  next->minClickInterval = 2;
  bench->container->addChild(next, 1, _DRESS_NEXT_TAG);
  bench->container->addToTouchResponders(next);
  // The next button clicks through onClick like the categories, so a drag that starts on it does
  // not count as a click either.
  _giveDressHandlers(*next, weakBench);

  ButtonLayer::classDefaults.defaultTouchSound.reset();
  return bench;
}

}  // namespace config_bench
