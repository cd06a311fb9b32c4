#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageWriter.h"
#include "engine/Label.h"
#include "engine/LayerNode.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "game/scenes/ScenesFixture.h"
#include "layers/ButtonLayer.h"
#include "layers/ScrollLayer.h"
#include "layers/SpriteLayer.h"
#include "menus/MoreGamesData.h"
#include "menus/SidebarLayer.h"
#include "menus/config_popup.h"
#include "menus/parental_gate.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "shell/services.h"

namespace {

using scenes::testing::ScenesTest;
using shell::testing::ANDROID_PHONE;
using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
using shell::testing::Device;
using shell::testing::IOS_IPAD;
using shell::testing::IOS_IPHONE5;

constexpr int Z_POPUP = 1000000;

struct Image {
  const char* path;
  int width, height;  // points; written at twice the size for the iPad
};

// The popups' artwork at the sizes of the content manifest.
const Image IMAGES[] = {
    {"menu/rateus/QEV/bg.png", 470, 650},  {"menu/rateus/QEV/Lbg.png", 620, 500},
    {"menu/rateus/QEV/close.png", 72, 72}, {"menu/rateus/QEV/rate.png", 200, 72},
    {"menu/rateus/ZUM/bg.png", 520, 680},  {"menu/rateus/ZUM/Lbg.png", 870, 520},
    {"menu/rateus/ZUM/close.png", 72, 72}, {"menu/rateus/ZUM/rate.png", 204, 76},
    {"moregames/6.png", 84, 84},           {"moregames/close.png", 72, 72},
    {"menu/share/1.png", 64, 64},          {"menu/share/2.png", 160, 58},
    {"menu/share/3.png", 190, 56},         {"menu/share/i4.png", 592, 912},
    {"menu/share/i5.png", 534, 960},       {"menu/share/bg.png", 707, 950},
};

class ConfigPopupTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    platform::Options options;
    options.picturesDir = (root() / "pictures").string();
    platform::install(options);
    platform::Dialogs::reset();
    // These cases follow the popups' own roads out; the gate before them has tests of its own.
    parental_gate::setOn(false);
  }

  void TearDown() override {
    platform::Dialogs::reset();
    platform::install({});
    ScenesTest::TearDown();
  }

  // The design resolution of the device class and orientation, the artwork, and a running scene whose
  // root takes the touches.
  void start(const Device& device, bool landscape = false, const std::string& appStoreId = "123456789") {
    // A table's next case: a fresh run.
    if (started) {
      TearDown();
      SetUp();
      trace.clear();
      log.clear();
    }
    started = true;
    setUpOn(device, landscape);
    const shell::DeviceClass cls = shell::deviceClass();
    engine::Size design = cls == shell::DeviceClass::IPad      ? engine::Size(768, 1024)
                          : cls == shell::DeviceClass::IPhone5 ? engine::Size(640, 1136)
                                                               : engine::Size(640, 960);
    if (landscape) design = {design.height, design.width};
    __G__setDesignResolutionSize(design.width, design.height);
    __G__AppStoreID = appStoreId;
    engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
    ads = installScriptedAds();
    scale = device.pixelsPerPoint;
    // Only this run's brand, orientation and class: writing every picture would slow each case down.
    const std::string brand = __G__isAndroid ? "QEV" : "ZUM";
    const std::string otherBrand = __G__isAndroid ? "/ZUM/" : "/QEV/";
    const std::string frame = __G__iOSValue("menu/share/i4.png", "menu/share/i5.png", "menu/share/bg.png");
    // The pictures shared by every class hold one pixel a point; the iPad's own two.
    for (const Image& image : IMAGES) {
      const std::string path = image.path;
      if (path.find(otherBrand) != std::string::npos) continue;
      if (path.rfind("menu/share/", 0) == 0 && image.height > 100 && path != frame) continue;
      const float density = path == "menu/share/bg.png" ? scale : 1;
      writeImage(path, image.width * density, image.height * density);
    }
    const std::string base =
        "moregames/" + brand + "/" + (landscape ? "landscape/" : "") + __G__iOSValue2("iphone/", "ipad/");
    writeImage(base + "bg.png", (landscape ? 720 : 580) * scale, (landscape ? 530 : 860) * scale);
    writeImage(base + "entry.png", (landscape ? 620 : 500) * scale, 150 * scale);
    writeImage(base + "free.png", 120 * scale, 50 * scale);
    if (scale > 1) writeDensityTable({"menu/share/bg.png", base + "bg.png", base + "entry.png", base + "free.png"});
    auto scene = engine::Scene::create("popups");
    rootLayer = Layer::create();
    scene->addChild(rootLayer);
    rootLayer->enableTouchDispatching(true);
    engine::Director::getInstance().runWithScene(scene);
    frames(1);
  }

  // Presents the popup and lets its entry animation end.
  LayerPtr show(const PopupCreateFunc& create, std::optional<bool> hideBanner = false) {
    __G__showPopup(create, rootLayer, hideBanner);
    seconds(0.3f);
    return popup();
  }

  LayerPtr popup() const {
    for (const auto& child : rootLayer->getChildren()) {
      if (child->getLocalZOrder() == Z_POPUP) return std::dynamic_pointer_cast<Layer>(child);
    }
    return nullptr;
  }

  // A solid image; the iPad's at its own pixel size.
  std::string writeIcon(const std::string& name, int size) {
    auto texture = engine::Texture::create(size, size);
    std::fill(texture->data(), texture->data() + size * size, 0xffc04080u);
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(texture->savePNG(path));
    return path;
  }

  static engine::Vec2 corner(const engine::Node& node) { return node.getBoundingBox().origin; }
  static engine::Vec2 worldCenter(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  void tapAt(engine::Vec2 p) { tap(p.x, p.y); }

  // HTTP answers and dialog answers, as the host delivers them each frame.
  void deliver() {
    for (int i = 0; i < 50 && platform::hasRequestsInFlight(); ++i) platform::waitForRequests(0.2);
    platform::deliverPendingCallbacks();
    frames(1);
  }

  std::vector<std::string> urls() const { return traced("url"); }

  // The children of a node that are of class T, in drawing order.
  template <class T>
  static std::vector<std::shared_ptr<T>> childrenOf(const engine::Node& node) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& child : node.getChildren())
      if (auto typed = std::dynamic_pointer_cast<T>(child)) out.push_back(typed);
    return out;
  }

  // The rate-us popup's buttons, told apart by their z order.
  static ButtonLayerPtr rateUsButton(const Layer& popup, int z) {
    auto bg = childrenOf<SpriteLayer>(popup).at(0);
    for (const auto& button : childrenOf<ButtonLayer>(*bg))
      if (button->getLocalZOrder() == z) return button;
    return nullptr;
  }
  static constexpr int CLOSE_Z = 2, RATE_Z = 3;

  LayerPtr rootLayer;
  float scale = 1;
  bool started = false;
};

// --- the dark layer -----------------------------------------------------------------------------------

TEST_F(ConfigPopupTest, DarkLayerVeilsTheCanvasAndSwallowsEveryTouchBeneathThePopup) {
  start(DESKTOP_IPHONE5);
  auto dark = config_popup::createFullScreenDarkLayer();
  EXPECT_EQ(dark->getContentSize(), engine::Size(640, 1136));
  auto veils = childrenOf<engine::ColorLayer>(*dark);
  ASSERT_EQ(veils.size(), 1u);
  EXPECT_EQ(veils[0]->getLocalZOrder(), -100);
  EXPECT_EQ(veils[0]->getOpacity(), 153);
  EXPECT_EQ(veils[0]->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(veils[0]->getBoundingBox(), engine::Rect(0, 0, 640, 1136));

  // A button under the popup, in a corner that the popup's background leaves free.
  int clicks = 0;
  auto under = ButtonLayer::create(engine::Sprite::create("menu/share/1.png"));
  under->setPosition(40, 40);
  under->clickHandler = [&](ButtonLayer&) { ++clicks; };
  rootLayer->addChild(under);
  rootLayer->addToTouchResponders(under);
  show([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); });
  tap(40, 40);
  seconds(0.5f);
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(popup(), nullptr);
}

// --- rate us ------------------------------------------------------------------------------------------

TEST_F(ConfigPopupTest, RateUsLayoutPerOrientationAndBrand) {
  struct Case {
    Device device;
    bool landscape;
    const char* background;
    engine::Vec2 close, rate;
  };
  const Case cases[] = {
      {ANDROID_PHONE, false, "menu/rateus/QEV/bg.png", {0, 590}, {135, 23}},
      {IOS_IPHONE5, false, "menu/rateus/ZUM/bg.png", {-24, 612}, {158, 27}},
      {ANDROID_PHONE, true, "menu/rateus/QEV/Lbg.png", {0, 440}, {210, 29}},
      {IOS_IPHONE5, true, "menu/rateus/ZUM/Lbg.png", {-21, 455}, {335, 60}},
      {IOS_IPAD, false, "menu/rateus/ZUM/bg.png", {-24, 612}, {158, 27}},  // the same on every class
      {DESKTOP_IPHONE4, true, "menu/rateus/ZUM/Lbg.png", {-21, 455}, {335, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.background) + (c.landscape ? " landscape" : " portrait"));
    start(c.device, c.landscape);
    auto popup = config_popup::createRateUs([] {});
    auto backgrounds = childrenOf<SpriteLayer>(*popup);
    ASSERT_EQ(backgrounds.size(), 1u);
    auto bg = backgrounds[0];
    EXPECT_EQ(bg->getSprite()->imagePath(), c.background);
    EXPECT_EQ(bg->getLocalZOrder(), 2);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(__G__canvasSize.width / 2, __G__canvasSize.height / 2));
    ASSERT_EQ(popup->liveTouchResponders(), std::vector<LayerPtr>{bg});

    auto buttons = childrenOf<ButtonLayer>(*bg);
    ASSERT_EQ(buttons.size(), 2u);
    auto close = rateUsButton(*popup, CLOSE_Z), rate = rateUsButton(*popup, RATE_Z);
    ASSERT_TRUE(close && rate);
    const std::string folder = __G__isAndroid ? "menu/rateus/QEV/" : "menu/rateus/ZUM/";
    EXPECT_EQ(close->getSprite()->imagePath(), folder + "close.png");
    EXPECT_EQ(rate->getSprite()->imagePath(), folder + "rate.png");
    EXPECT_EQ(corner(*close), c.close);
    EXPECT_EQ(corner(*rate), c.rate);
    for (const auto& button : buttons) {
      EXPECT_EQ(button->getTag(), 0);
      EXPECT_EQ(button->getTouchPriority(), 1);
    }
    EXPECT_EQ(close->touchSound, "sfx/common/share close.mp3");
    EXPECT_EQ(rate->touchSound, "sfx/common/bottom icon click.mp3");
  }
}

TEST_F(ConfigPopupTest, CloseButtonClosesThePopupOnceAndBringsTheBannerBackOnce) {
  start(DESKTOP_IPHONE5);
  auto popup = show([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); }, true);
  ASSERT_NE(popup, nullptr);
  std::weak_ptr<Layer> weak = popup;
  const engine::Vec2 at = worldCenter(*rateUsButton(*popup, CLOSE_Z));
  popup.reset();

  tapAt(at);
  seconds(0.21f);  // the pop has ended and clicked; the removal is 0.1 seconds away
  tapAt(at);       // a second press in that time
  seconds(0.5f);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(this->popup(), nullptr);
  EXPECT_EQ(adsCount("hideBannerAd"), 1);
  EXPECT_EQ(adsCount("showBannerAd"), 1);
  EXPECT_EQ(effectCount("sfx/common/share close.mp3"), 2);
}

// The rate button: 0.2 seconds after its click (itself at the end of the 0.2-second pop), the store.
TEST_F(ConfigPopupTest, RateButtonWaitsThenRatesThroughTheStoreAndLeavesThePopupOpen) {
  struct Case {
    Device device;
    const char* url;
  };
  const Case cases[] = {
      // The desktop's stand-in for the native rating call refuses the store's scheme.
      {ANDROID_PHONE, "url\tmarket://details?id=salon\trefused"},
      {IOS_IPHONE5,
       "url\titms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
       "?type=Purple+Software&id=123456789\trefused"},
      {DESKTOP_IPAD,
       "url\titms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
       "?type=Purple+Software&id=123456789\trefused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    start(c.device);
    trace.clear();
    auto popup = show([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); });
    tapAt(worldCenter(*rateUsButton(*popup, RATE_Z)));
    seconds(0.35f);  // the click came at 0.2 seconds; the wait is not over
    EXPECT_TRUE(urls().empty());
    seconds(0.1f);
    EXPECT_EQ(urls(), std::vector<std::string>{c.url});
    seconds(1);
    EXPECT_EQ(urls().size(), 1u);
    EXPECT_EQ(this->popup(), popup);
    EXPECT_EQ(effectCount("sfx/common/bottom icon click.mp3"), 1);
  }
}

// The configured id is the only part of the address from outside: anything but digits opens nothing.
TEST_F(ConfigPopupTest, RateButtonOpensNoAddressForAStoreIdThatIsNotANumber) {
  for (const char* id : {"", "12a4", "1&id=2", "1/../2", "1#top", "12 34"}) {
    SCOPED_TRACE(id);
    start(IOS_IPHONE5, false, id);
    trace.clear();
    auto popup = show([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); });
    tapAt(worldCenter(*rateUsButton(*popup, RATE_Z)));
    seconds(1);
    EXPECT_TRUE(urls().empty());
  }
}

// --- more games ---------------------------------------------------------------------------------------

nlohmann::json appsOf(std::vector<nlohmann::json> apps) { return {{"apps", apps}}; }

TEST_F(ConfigPopupTest, MoreGamesLayoutPerOrientationAndDeviceClass) {
  struct Case {
    Device device;
    bool landscape;
    const char* background;
    engine::Vec2 close;
    engine::Size list;
    engine::Vec2 listOffset;
  };
  const Case cases[] = {
      {IOS_IPHONE5, false, "moregames/ZUM/iphone/bg.png", {-8, 804}, {520, 700}, {0, 10}},
      // The iPad's numbers are frame pixels, two a point.
      {IOS_IPAD, false, "moregames/ZUM/ipad/bg.png", {25, 467.5f}, {294, 415}, {0, 10}},
      {ANDROID_PHONE, true, "moregames/QEV/landscape/iphone/bg.png", {18, 485}, {639, 430}, {0, 0}},
      {DESKTOP_IPAD, true, "moregames/ZUM/landscape/ipad/bg.png", {-6.5f, 250}, {358.5f, 250}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    start(c.device, c.landscape);
    const std::string icon = writeIcon("icon.png", 100 * scale);
    auto popup = config_popup::createMoreGames([] {}, appsOf({{{"name", "One"}, {"icon_file", icon}}}));
    auto bg = std::dynamic_pointer_cast<SpriteLayer>(popup->getChildByTag(1));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getSprite()->imagePath(), c.background);
    EXPECT_EQ(bg->getLocalZOrder(), 1);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(__G__canvasSize.width / 2, __G__canvasSize.height / 2));
    EXPECT_EQ(popup->liveTouchResponders(), std::vector<LayerPtr>{bg});

    auto close = std::dynamic_pointer_cast<ButtonLayer>(bg->getChildByTag(2));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getSprite()->imagePath(), "moregames/close.png");
    EXPECT_EQ(corner(*close), c.close);
    EXPECT_EQ(close->getLocalZOrder(), 2);
    EXPECT_EQ(close->getTouchPriority(), 10);
    EXPECT_EQ(close->touchSound, "sfx/common/share close.mp3");

    auto lists = childrenOf<ScrollLayer>(*bg);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->getContentSize(), c.list);
    const engine::Size bgSize = bg->getContentSize();
    EXPECT_EQ(lists[0]->getPosition(),
              engine::Vec2(bgSize.width / 2 + c.listOffset.x, bgSize.height / 2 + c.listOffset.y));
    EXPECT_FALSE(lists[0]->paginated);
    EXPECT_EQ(lists[0]->direction, SCROLL_DIRECTION_VERTICAL);
    // The item sidebar's list, without its enlarging and its sound.
    auto sidebar = std::dynamic_pointer_cast<SidebarLayer>(lists[0]);
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->centerXOffset, 0);
    EXPECT_EQ(sidebar->buttonYPadding, 30);
    EXPECT_TRUE(sidebar->noScaleOnClick);
    EXPECT_TRUE(sidebar->noSoundOnClick);
    auto responders = bg->liveTouchResponders();
    EXPECT_NE(std::find(responders.begin(), responders.end(), lists[0]), responders.end());
  }
}

TEST_F(ConfigPopupTest, MoreGamesListsTheAppsTopToBottomInCatalogueOrder) {
  start(IOS_IPHONE5);
  const std::string icon = writeIcon("icons/a.png", 100);
  const char* names[] = {"Salon One", "Salon Two", "Salon Three"};
  std::vector<nlohmann::json> apps;
  for (const char* name : names)
    apps.push_back({{"name", name}, {"icon_file", icon}, {"url", "https://x.test/"}});
  auto popup = config_popup::createMoreGames([] {}, appsOf(apps));
  auto bg = std::dynamic_pointer_cast<SpriteLayer>(popup->getChildByTag(1));
  auto list = childrenOf<ScrollLayer>(*bg).at(0);

  ASSERT_EQ(list->container->getChildrenCount(), 3u);
  float above = 1e9f;
  for (int tag = 1; tag <= 3; ++tag) {
    SCOPED_TRACE(tag);
    auto cell = std::dynamic_pointer_cast<SpriteLayer>(list->container->getChildByTag(tag));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getSprite()->imagePath(), "moregames/ZUM/iphone/entry.png");
    // Below the one before, 30 points apart.
    const float y = cell->getPosition().y;
    if (tag > 1) EXPECT_FLOAT_EQ(above - y, 150 + 30);
    above = y;
    EXPECT_FLOAT_EQ(cell->getPosition().x, 520.0f / 2);

    // The icon 20 points in from the top-left corner, the name level with its top, the button 20 in
    // from the bottom-right corner.
    auto sprites = childrenOf<engine::Sprite>(*cell);
    std::shared_ptr<engine::Sprite> iconSprite;
    for (const auto& s : sprites)
      if (s->imagePath() == icon) iconSprite = s;
    ASSERT_NE(iconSprite, nullptr);
    EXPECT_EQ(corner(*iconSprite), engine::Vec2(20, 150 - 100 - 20));
    auto frames = childrenOf<engine::Sprite>(*iconSprite);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->imagePath(), "moregames/6.png");
    EXPECT_EQ(frames[0]->getPosition(), engine::Vec2(50, 50));

    auto labels = childrenOf<engine::Label>(*cell);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), names[tag - 1]);
    EXPECT_EQ(labels[0]->getBoundingBox(), engine::Rect(20 + 100 + 20, 30 + 100 - 96, 500 - 100 - 60, 96));

    auto gets = childrenOf<ButtonLayer>(*cell);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0]->getSprite()->imagePath(), "moregames/ZUM/iphone/free.png");
    EXPECT_EQ(corner(*gets[0]), engine::Vec2(500 - 120 - 20, 20));
    EXPECT_EQ(gets[0]->touchSound, "sfx/common/bottom icon click.mp3");
    EXPECT_FALSE(gets[0]->isTouchEnabled);
    EXPECT_TRUE(gets[0]->touchDispatcher.expired());
  }
  // The window opens on the top of the list.
  EXPECT_EQ(list->scrollView->getContentOffset(), engine::Vec2(0, 700 - 3 * 180));
}

// A long name wraps onto the lines below the first and stays within its box beside the icon.
TEST_F(ConfigPopupTest, MoreGamesWrapsALongNameInsideItsBox) {
  start(IOS_IPHONE5);
  const std::string icon = writeIcon("a.png", 100);
  auto popup = config_popup::createMoreGames(
      [] {}, appsOf({{{"name", "Short"}, {"icon_file", icon}},
                     {{"name", "A very long name of a game about a princess and her salon of beauty"},
                      {"icon_file", icon}}}));
  auto list = childrenOf<ScrollLayer>(*popup->getChildByTag(1)).at(0);
  // Rows of the label's texture that hold ink below the first line.
  auto inkBelowFirstLine = [&](int tag) {
    auto label = childrenOf<engine::Label>(*list->container->getChildByTag(tag)).at(0);
    const engine::Texture& texture = *label->getTexture();
    EXPECT_EQ(texture.getPixelsWide(), 340);
    int rows = 0;
    for (int y = 44; y < texture.getPixelsHigh(); ++y) {
      for (int x = 0; x < texture.getPixelsWide(); ++x) {
        if (texture.pixelAt(x, y).a > 128) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  };
  EXPECT_EQ(inkBelowFirstLine(1), 0);
  EXPECT_GT(inkBelowFirstLine(2), 10);
}

// A game whose icon failed to download keeps its place: the empty frame stands where the icon would.
TEST_F(ConfigPopupTest, MoreGamesShowsTheEmptyFrameForAGameWithoutItsIcon) {
  start(IOS_IPHONE5);
  auto popup = config_popup::createMoreGames([] {}, appsOf({{{"name", "No icon"}}}));
  auto list = childrenOf<ScrollLayer>(*popup->getChildByTag(1)).at(0);
  auto cell = list->container->getChildByTag(1);
  ASSERT_NE(cell, nullptr);
  std::shared_ptr<engine::Sprite> frame;
  for (const auto& child : cell->getChildren())
    for (const auto& s : childrenOf<engine::Sprite>(*child))
      if (s->imagePath() == "moregames/6.png") frame = s;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->worldBoundingBox().origin - cell->worldBoundingBox().origin,
            engine::Vec2(20, 150 - 84 - 20));
  auto labels = childrenOf<engine::Label>(*cell);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(corner(*labels[0]).x, 20 + 84 + 20);
}

TEST_F(ConfigPopupTest, MoreGamesSaysComingSoonWithoutGames) {
  struct Case {
    Device device;
    nlohmann::json document;
  };
  const Case cases[] = {
      {IOS_IPHONE5, appsOf({})},
      {IOS_IPAD, appsOf({})},
      {IOS_IPHONE5, nlohmann::json::object()},       // no list at all
      {IOS_IPHONE5, {{"apps", "none"}}},             // not a list
      {IOS_IPHONE5, nlohmann::json::array({1, 2})},  // not an object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document.dump());
    start(c.device);
    auto popup = config_popup::createMoreGames([] {}, c.document);
    auto bg = std::dynamic_pointer_cast<SpriteLayer>(popup->getChildByTag(1));
    EXPECT_TRUE(childrenOf<ScrollLayer>(*bg).empty());
    auto labels = childrenOf<engine::Label>(*bg);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "Coming Soon...");
    const engine::Size size = bg->getContentSize();
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_NE(bg->getChildByTag(2), nullptr);  // the close button still there
  }
}

// The catalogue object gives its document; one without a document yet lists nothing.
TEST_F(ConfigPopupTest, MoreGamesTakesTheCatalogueObject) {
  start(IOS_IPHONE5);
  auto catalogue = MoreGamesData::create("http://127.0.0.1:9/none?&format=json");
  auto popup = config_popup::createMoreGames([] {}, *catalogue);
  auto labels = childrenOf<engine::Label>(*popup->getChildByTag(1));
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "Coming Soon...");
}

class MoreGamesTakingTest : public ConfigPopupTest {
 protected:
  void SetUp() override {
    ConfigPopupTest::SetUp();
    start(IOS_IPHONE5);
    const std::string icon = writeIcon("a.png", 100);
    // Port 9 refuses at once: the request is made and answered without a server.
    catalogue = appsOf({
        {{"name", "One"}, {"icon_file", icon}, {"url", "https://one.test/"}},
        {{"name", "Two"},
         {"icon_file", icon},
         {"url", "https://two.test/app"},
         {"click_callback", "http://127.0.0.1:9/click?game=2"}},
        {{"name", "Three"}, {"icon_file", icon}},
    });
    popup =
        show([this](PopupDismissFunc dismiss) { return config_popup::createMoreGames(dismiss, catalogue); });
    list = childrenOf<ScrollLayer>(*popup->getChildByTag(1)).at(0);
    trace.clear();
    log.clear();
  }

  std::shared_ptr<ButtonLayer> getButton(int tag) const {
    return childrenOf<ButtonLayer>(*list->container->getChildByTag(tag)).at(0);
  }

  nlohmann::json catalogue;
  LayerPtr popup;
  ScrollLayerPtr list;
};

TEST_F(MoreGamesTakingTest, TheGetButtonCallsBackOnceAndOpensTheStorePageAMomentLater) {
  const engine::Vec2 at = worldCenter(*getButton(2));
  tapAt(at);
  EXPECT_EQ(effectCount("sfx/common/bottom icon click.mp3"), 1);
  EXPECT_EQ(logCount("button 2 clicked"), 0);  // the click waits for the pop
  seconds(0.2f);
  EXPECT_EQ(logCount("button 2 clicked"), 1);
  deliver();
  EXPECT_EQ(traced("http"), std::vector<std::string>{"http\thttp://127.0.0.1:9/click?game=2\tstatus=0"});
  EXPECT_TRUE(urls().empty());
  seconds(0.2f);
  EXPECT_EQ(urls(), std::vector<std::string>{"url\thttps://two.test/app\topened"});
  seconds(1);
  deliver();
  EXPECT_EQ(traced("http").size(), 1u);
  EXPECT_EQ(urls().size(), 1u);
  EXPECT_EQ(this->popup, ConfigPopupTest::popup());  // taking a game leaves the list open
}

TEST_F(MoreGamesTakingTest, AGameWithoutAddressesOnlyLogsItsClick) {
  // The third game is out of the window at first: scroll to the bottom.
  drag(320, 300, 320, 900);
  seconds(1);
  tapAt(worldCenter(*getButton(3)));
  seconds(1);
  deliver();
  EXPECT_EQ(logCount("button 3 clicked"), 1);
  EXPECT_TRUE(traced("http").empty());
  EXPECT_TRUE(urls().empty());
}

// Only a touch that did not scroll takes a game, and only on its get button.
TEST_F(MoreGamesTakingTest, OnlyAStillTouchOnTheGetButtonTakesTheGame) {
  const engine::Vec2 button = worldCenter(*getButton(1));
  const engine::Rect cell = list->container->getChildByTag(1)->worldBoundingBox();

  tap(cell.origin.x + 60, cell.origin.y + 40);  // on the cell, beside the button
  seconds(1);
  EXPECT_EQ(logCount("button 1 clicked"), 0);
  EXPECT_EQ(effectCount("sfx/common/bottom icon click.mp3"), 0);

  drag(button.x, button.y, button.x, button.y + 60);  // a scroll
  seconds(1);
  EXPECT_EQ(logCount("button 1 clicked"), 0);

  const engine::Vec2 again = worldCenter(*getButton(1));
  drag(again.x, again.y, again.x, again.y + 4, 2);  // within the scroll layer's threshold
  seconds(1);
  EXPECT_EQ(logCount("button 1 clicked"), 1);
  EXPECT_EQ(urls(), std::vector<std::string>{"url\thttps://one.test/\topened"});
}

// A finger that comes into a cell from the side holds it for the rest of the gesture; it clicks only if
// it then travelled little along the list.
TEST_F(MoreGamesTakingTest, ASidewaysSwipeOntoACellClicksOnlyIfItStaysLevel) {
  using engine::TouchKind;
  const engine::Rect window = list->worldBoundingBox();
  for (float rise : {0.0f, 15.0f}) {
    SCOPED_TRACE(rise);
    log.clear();
    const engine::Vec2 button = worldCenter(*getButton(1));
    const float beside = window.origin.x + 4;  // left of the cells
    touch(TouchKind::Began, beside, button.y);
    touch(TouchKind::Moved, beside + 40, button.y);  // lifts the gesture onto the cell
    touch(TouchKind::Moved, button.x, button.y + rise);
    touch(TouchKind::Moved, button.x, button.y);
    touch(TouchKind::Ended, button.x, button.y);
    seconds(1);
    EXPECT_EQ(logCount("button 1 clicked"), rise == 0 ? 1 : 0);
  }
}

TEST_F(MoreGamesTakingTest, TheCloseButtonClosesTheList) {
  tapAt(worldCenter(*popup->getChildByTag(1)->getChildByTag(2)));
  seconds(0.5f);
  EXPECT_EQ(ConfigPopupTest::popup(), nullptr);
}

// --- save image ---------------------------------------------------------------------------------------

engine::RenderTexturePtr snapshotOfCanvas() {
  auto snapshot = engine::RenderTexture::create(__G__canvasSize.width, __G__canvasSize.height);
  snapshot->clear(0.2f, 0.6f, 0.9f, 1.0f);
  return snapshot;
}

struct SaveImageParts {
  SpriteLayerPtr frame;
  ButtonLayerPtr save, close;
  LayerPtr preview, picture;
};

SaveImageParts partsOf(const Layer& popup) {
  SaveImageParts parts;
  for (const auto& child : popup.getChildren()) {
    if (auto button = std::dynamic_pointer_cast<ButtonLayer>(child)) {
      (button->getSprite()->imagePath() == "menu/share/2.png" ? parts.save : parts.close) = button;
    } else if (auto sprite = std::dynamic_pointer_cast<SpriteLayer>(child)) {
      parts.frame = sprite;
    } else if (auto layer = std::dynamic_pointer_cast<Layer>(child)) {
      parts.preview = layer;
      parts.picture = std::dynamic_pointer_cast<Layer>(layer->getChildren().at(0));
    }
  }
  return parts;
}

TEST_F(ConfigPopupTest, SaveImageLayoutPerDeviceClass) {
  struct Case {
    Device device;
    const char* frameImage;
    engine::Vec2 frame, save, close, watermark;
    float previewScale;
  };
  // The iPad's numbers are frame pixels, two a point.
  const Case cases[] = {
      {DESKTOP_IPHONE4, "menu/share/i4.png", {24, 23}, {457, 41}, {8, 905}, {433, 18}, 0.84375f},
      {DESKTOP_IPHONE5, "menu/share/i5.png", {53, 83}, {405, 100}, {23, 1014}, {435, 12}, 0.7453125f},
      {ANDROID_PHONE, "menu/share/i5.png", {53, 83}, {405, 100}, {23, 1014}, {435, 12}, 0.7453125f},
      {DESKTOP_IPAD,
       "menu/share/bg.png",
       {30.5f, 25.5f},
       {544.5f, 34.5f},
       {5, 957},
       {479, 19},
       1247.0f / 1536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameImage);
    start(c.device);
    auto snapshot = snapshotOfCanvas();
    auto popup = config_popup::createSaveImage(snapshot, [] {});
    const SaveImageParts parts = partsOf(*popup);
    ASSERT_TRUE(parts.frame && parts.save && parts.close && parts.picture);
    EXPECT_EQ(parts.frame->getSprite()->imagePath(), c.frameImage);
    EXPECT_EQ(corner(*parts.frame), c.frame);
    EXPECT_EQ(corner(*parts.save), c.save);
    // The close button keeps its corner's x and comes down into the frame where its corner's y would
    // cut its top off (the game's 88-point button on the iPhone 4 and the iPad).
    const float closeTop = __G__canvasSize.height - parts.close->getBoundingBox().size.height;
    EXPECT_EQ(corner(*parts.close), engine::Vec2(c.close.x, std::min(c.close.y, closeTop)));
    EXPECT_EQ(parts.frame->getLocalZOrder(), 1);
    EXPECT_EQ(parts.save->getLocalZOrder(), 2);
    EXPECT_EQ(parts.close->getLocalZOrder(), 2);
    EXPECT_TRUE(parts.frame->touchDispatcher.expired());
    EXPECT_EQ(parts.save->getTouchPriority(), 1);
    EXPECT_EQ(parts.close->getTouchPriority(), 1);
    EXPECT_EQ(parts.save->touchSound, "sfx/common/bottom icon click.mp3");
    EXPECT_EQ(parts.close->touchSound, "sfx/common/share close.mp3");
    for (const auto& part : {LayerPtr(parts.frame), LayerPtr(parts.save), LayerPtr(parts.close)})
      EXPECT_EQ(part->getTag(), 0);

    // The preview: the picture reduced about the popup's centre raised by 20.5 points, above the frame.
    const engine::Size canvas = __G__canvasSize;
    EXPECT_EQ(parts.preview->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(parts.preview->getScale(), c.previewScale);
    EXPECT_EQ(parts.preview->getPosition(), engine::Vec2(canvas.width / 2, canvas.height / 2 + 20.5f));
    EXPECT_EQ(parts.picture->getContentSize(), canvas);
    EXPECT_EQ(snapshot->getParent(), parts.picture.get());
    EXPECT_EQ(snapshot->getBoundingBox(), engine::Rect(0, 0, canvas.width, canvas.height));
    auto marks = childrenOf<SpriteLayer>(*parts.picture);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->getSprite()->imagePath(), "menu/share/3.png");
    EXPECT_EQ(corner(*marks[0]), c.watermark);
    EXPECT_GT(marks[0]->getLocalZOrder(), snapshot->getLocalZOrder());
  }
}

TEST_F(ConfigPopupTest, SaveButtonSavesTheScreenshotToTheAlbumAndClosesAfterTheMessage) {
  start(DESKTOP_IPHONE5);
  auto snapshot = snapshotOfCanvas();
  auto popup =
      show([&](PopupDismissFunc dismiss) { return config_popup::createSaveImage(snapshot, dismiss); });
  const SaveImageParts parts = partsOf(*popup);
  const engine::Vec2 save = worldCenter(*parts.save);
  std::weak_ptr<Layer> weak = popup;
  popup.reset();
  snapshot.reset();  // the popup holds it

  tapAt(save);
  seconds(0.2f);
  const std::string path = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
  EXPECT_TRUE(std::filesystem::exists(path));
  deliver();  // the album's answer opens the message; its "Ok" comes at the next delivery
  EXPECT_EQ(traced("photo"), std::vector<std::string>{"photo\t" + path + "\tsaved"});
  EXPECT_FALSE(weak.expired());
  deliver();
  EXPECT_EQ(traced("dialog"),
            std::vector<std::string>{
                "dialog\tPhoto Saved!\tYour image was saved to your Camera Roll!\tOk\tanswer=Ok"});
  seconds(0.2f);
  EXPECT_TRUE(weak.expired());
}

// With the photo encoded off the game thread, the player and the trace see what they saw with it encoded
// on the tap: the photo saved, then the message, at the same frames; the file whole, and the album's
// copy the same bytes.
TEST_F(ConfigPopupTest, APhotoWrittenInTheBackgroundIsSavedAndAnsweredAsOneWrittenOnTheTap) {
  struct Run {
    std::vector<std::string> events;  // photo and dialog lines with their frames, rebased on the tap's
    std::string file, album;
  };
  auto saveOnce = [&](bool background) {
    start(DESKTOP_IPHONE5);
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
    std::filesystem::remove_all(root() / "pictures");
    std::filesystem::remove(path);
    engine::ImageWriter::getInstance().setBackground(background);
    auto popup = show(
        [](PopupDismissFunc dismiss) { return config_popup::createSaveImage(snapshotOfCanvas(), dismiss); });
    const uint64_t tapped = engine::Director::getInstance().getTotalFrames();
    tapAt(worldCenter(*partsOf(*popup).save));
    seconds(0.2f);
    deliver();
    deliver();
    engine::ImageWriter::getInstance().setBackground(false);
    Run run;
    for (const auto& line : trace) {
      const auto tab = line.find('\t');
      const std::string event = line.substr(tab + 1);
      if (event.rfind("photo\t", 0) == 0 || event.rfind("dialog\t", 0) == 0)
        run.events.push_back(std::to_string(std::stoull(line.substr(0, tab)) - tapped) + "\t" + event);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    auto bytes = [](const std::filesystem::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.file = bytes(path);
    run.album = bytes(root() / "pictures" / "screenshot-1.jpg");
    return run;
  };
  const Run onTap = saveOnce(false), behind = saveOnce(true);
  ASSERT_EQ(onTap.events.size(), 2u);
  EXPECT_NE(onTap.events[0].find("\tphoto\t"), std::string::npos);
  EXPECT_EQ(behind.events, onTap.events);
  EXPECT_FALSE(behind.file.empty());
  EXPECT_EQ(behind.file, onTap.file);
  EXPECT_EQ(behind.album, behind.file);
}

TEST_F(ConfigPopupTest, AFailedSaveShowsNothingAndLeavesThePopupOpen) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "written in the background" : "written on the tap");
    start(DESKTOP_IPHONE5);
    engine::ImageWriter::getInstance().setBackground(background);
    // The album's folder cannot be made: a file stands in its way.
    std::filesystem::remove_all(root() / "pictures");
    std::ofstream(root() / "pictures") << "not a folder";
    auto popup = show(
        [](PopupDismissFunc dismiss) { return config_popup::createSaveImage(snapshotOfCanvas(), dismiss); });
    tapAt(worldCenter(*partsOf(*popup).save));
    seconds(0.2f);
    deliver();
    deliver();
    seconds(0.5f);
    engine::ImageWriter::getInstance().setBackground(false);
    ASSERT_EQ(traced("photo").size(), 1u);
    EXPECT_NE(traced("photo")[0].find("\tfailed"), std::string::npos);
    EXPECT_TRUE(traced("dialog").empty());
    EXPECT_EQ(ConfigPopupTest::popup(), popup);
  }
}

// Laid out for portrait only: in a landscape frame its buttons are moved into the canvas, so the close
// button still closes it.
TEST_F(ConfigPopupTest, InLandscapeTheSaveImagePopupsButtonsStayInsideTheFrameAndItCloses) {
  for (const Device& device : {DESKTOP_IPHONE4, DESKTOP_IPHONE5, DESKTOP_IPAD}) {
    SCOPED_TRACE(device.frame.width);
    start(device, true);
    auto popup = show(
        [](PopupDismissFunc dismiss) { return config_popup::createSaveImage(snapshotOfCanvas(), dismiss); });
    const SaveImageParts parts = partsOf(*popup);
    const engine::Rect canvas({}, __G__canvasSize);
    for (const auto& button : {parts.save, parts.close}) {
      const engine::Rect box = button->worldBoundingBox();
      EXPECT_TRUE(canvas.containsPoint(box.origin) &&
                  canvas.containsPoint({box.maxX(), box.maxY()}))
          << box.origin.x << ", " << box.origin.y << " " << box.size.width << " x " << box.size.height;
    }
    std::weak_ptr<Layer> weak = popup;
    const engine::Vec2 close = worldCenter(*parts.close);
    popup.reset();
    tapAt(close);
    seconds(0.5f);
    EXPECT_TRUE(weak.expired());
  }
}

}  // namespace
