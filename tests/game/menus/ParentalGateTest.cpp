// The parental gate: what it asks, what a wrong digit, the close button and the right digits do, that
// it comes before the whole of every way out, and that its digits shift no other random draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Keyboard.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/scenes/ScenesFixture.h"
#include "layers/ButtonLayer.h"
#include "menus/MenuLayer.h"
#include "menus/ParentalGateLayer.h"
#include "menus/config_popup.h"
#include "menus/parental_gate.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "shell/services.h"

namespace menus::testing {
namespace {

using scenes::testing::ScenesTest;
using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
using shell::testing::Device;

constexpr const char* STORE_URL =
    "url\titms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
    "?type=Purple+Software&id=123456789\trefused";

class ParentalGateTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    platform::install({});
    platform::Dialogs::reset();
  }

  void TearDown() override {
    platform::Dialogs::reset();
    ScenesTest::TearDown();
  }

  // The gate's and the rate-us popup's pictures at the content's sizes, and a scene whose root takes
  // the touches.
  void start(const Device& device = DESKTOP_IPHONE5, bool landscape = false) {
    setUpOn(device, landscape);
    const bool ipad = device.pixelsPerPoint > 1;
    engine::Size design(ipad ? 768 : 640, ipad ? 1024 : device.frame.height);
    if (landscape) design = {design.height, design.width};
    __G__setDesignResolutionSize(design.width, design.height);
    __G__AppStoreID = "123456789";
    engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
    ads = installScriptedAds();
    writeImage("gate/bg.png", 560, 820);
    for (int digit = 0; digit <= 9; ++digit) writeImage("gate/" + std::to_string(digit) + ".png", 130, 130);
    writeImage("gate/close.png", 88, 88);
    writeImage("menu/rateus/ZUM/bg.png", 520, 680);
    writeImage("menu/rateus/ZUM/close.png", 72, 72);
    writeImage("menu/rateus/ZUM/rate.png", 204, 76);
    auto scene = engine::Scene::create("gate");
    rootLayer = Layer::create();
    scene->addChild(rootLayer);
    rootLayer->enableTouchDispatching(true);
    engine::Director::getInstance().runWithScene(scene);
    frames(1);
  }

  std::shared_ptr<ParentalGateLayer> gate() const {
    for (const auto& child : rootLayer->getChildren())
      if (auto gate = std::dynamic_pointer_cast<ParentalGateLayer>(child)) return gate;
    return nullptr;
  }
  // A key of the open gate: 0 to 9, or 10 for the close button.
  engine::NodePtr key(int tag) const {
    auto open = gate();
    if (!open) return nullptr;
    if (auto close = open->getChildByTag(tag); close && std::dynamic_pointer_cast<ButtonLayer>(close))
      return close;
    for (const auto& child : open->getChildren())
      if (auto found = child->getChildByTag(tag); found && std::dynamic_pointer_cast<ButtonLayer>(found))
        return found;
    return nullptr;
  }
  static engine::Vec2 centre(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  void tapNode(const engine::Node& node) {
    const engine::Vec2 at = centre(node);
    tap(at.x, at.y);
  }
  void tapKey(int tag) {
    auto found = key(tag);
    ASSERT_TRUE(found) << "key " << tag;
    tapNode(*found);
  }
  // The digits the open gate asks for, from its trace line.
  std::string asked() const {
    const auto shown = traced("gate");
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
      if (it->rfind("gate\tshown\t", 0) == 0) return it->substr(11);
    return "";
  }
  void tapAsked() {
    for (char digit : asked()) tapKey(digit - '0');
  }
  int wrongDigit() const { return (asked().at(0) - '0' + 1) % 10; }

  // The rate-us popup, its entry animation over.
  LayerPtr showRateUs() {
    __G__showPopup([](PopupDismissFunc dismiss) { return config_popup::createRateUs(dismiss); }, rootLayer,
                   false);
    seconds(0.3f);
    for (const auto& child : rootLayer->getChildren())
      if (child->getLocalZOrder() == 1000000) return std::dynamic_pointer_cast<Layer>(child);
    return nullptr;
  }
  static ButtonLayerPtr rateButton(const Layer& popup) {
    for (const auto& bg : popup.getChildren())
      for (const auto& child : bg->getChildren())
        if (auto button = std::dynamic_pointer_cast<ButtonLayer>(child);
            button && button->getLocalZOrder() == 3)
          return button;
    return nullptr;
  }

  LayerPtr rootLayer;
};

TEST_F(ParentalGateTest, OnlyTheAskedDigitsLetTheRateButtonReachTheStore) {
  start();
  ASSERT_TRUE(parental_gate::isOn()) << "on by default";
  auto popup = showRateUs();
  ASSERT_TRUE(popup);
  trace.clear();

  tapNode(*rateButton(*popup));
  seconds(0.3f);  // the button's pop, then the gate
  ASSERT_TRUE(gate());
  ASSERT_EQ(asked().size(), 3u);
  EXPECT_EQ(gate()->getLocalZOrder(), parental_gate::Z_GATE);

  // A wrong first digit: the gate ends and nothing leaves, however long one waits.
  tapKey(wrongDigit());
  EXPECT_EQ(gate(), nullptr);
  seconds(1);
  EXPECT_TRUE(traced("url").empty());
  EXPECT_EQ(traced("gate").back(), "gate\tfailed");

  // Again, with the right digits: the rating runs as it would without a gate, 0.2 seconds later.
  tapNode(*rateButton(*popup));
  seconds(0.3f);
  ASSERT_TRUE(gate());
  tapAsked();
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(traced("gate").back(), "gate\tpassed");
  EXPECT_TRUE(traced("url").empty());
  seconds(0.25f);
  EXPECT_EQ(traced("url"), std::vector<std::string>{STORE_URL});
  EXPECT_TRUE(popup->getParent()) << "the rate-us popup stays open";

  // The trace tells the whole story in order.
  std::vector<std::string> story;
  for (const auto& line : trace) {
    const std::string event = line.substr(line.find('\t') + 1);
    if (event.rfind("gate\t", 0) == 0 || event.rfind("url\t", 0) == 0) story.push_back(event.substr(0, 11));
  }
  EXPECT_EQ(story, (std::vector<std::string>{"gate\tshown\t", "gate\tfailed", "gate\tshown\t", "gate\tpassed",
                                             "url\titms-ap"}));
}

TEST_F(ParentalGateTest, TheCloseButtonEndsTheGateWhichTookEveryTouchWhileOpen) {
  start();
  int clicks = 0, left = 0;
  auto under = ButtonLayer::create(engine::Sprite::create("gate/close.png"));
  under->setPosition(40, 40);
  under->clickHandler = [&](ButtonLayer&) { ++clicks; };
  rootLayer->addChild(under);
  rootLayer->addToTouchResponders(under);

  parental_gate::guard(*under, [&] { ++left; });
  ASSERT_TRUE(parental_gate::isOpen());
  tap(40, 40);
  seconds(0.5f);
  EXPECT_EQ(clicks, 0) << "the veil holds the game beneath";
  ASSERT_TRUE(gate());

  tapKey(10);
  EXPECT_FALSE(parental_gate::isOpen());
  EXPECT_EQ(traced("gate").back(), "gate\tfailed");
  EXPECT_EQ(left, 0);

  // Escape presses the close button, before the escape of a popup beneath the gate.
  auto popup = showRateUs();
  parental_gate::guard(*under, [&] { ++left; });
  EXPECT_EQ(engine::Keyboard::getInstance().dispatchKey("escape"), "gate closed");
  seconds(0.5f);
  EXPECT_FALSE(parental_gate::isOpen());
  EXPECT_EQ(traced("gate").back(), "gate\tfailed");
  EXPECT_TRUE(popup->getParent()) << "the popup stays";
  EXPECT_EQ(engine::Keyboard::getInstance().dispatchKey("escape"), "popup closed");
  seconds(0.5f);
  EXPECT_EQ(left, 0);
  tap(40, 40);
  seconds(0.5f);
  EXPECT_EQ(clicks, 1) << "the game is touchable again";
}

TEST_F(ParentalGateTest, GatesNeverStackAndAnOffGateLetsTheActionRunAtOnce) {
  start();
  int left = 0;
  parental_gate::guard(*rootLayer, [&] { ++left; });
  parental_gate::guard(*rootLayer, [&] { left += 10; });
  EXPECT_EQ(traced("gate").size(), 1u);
  int gates = 0;
  for (const auto& child : rootLayer->getChildren())
    gates += std::dynamic_pointer_cast<ParentalGateLayer>(child) != nullptr;
  EXPECT_EQ(gates, 1);
  tapAsked();
  EXPECT_EQ(left, 1) << "only the first request was kept";

  parental_gate::setOn(false);
  parental_gate::guard(*rootLayer, [&] { left += 100; });
  EXPECT_EQ(left, 101);
  EXPECT_EQ(traced("gate").size(), 2u) << "no gate, no trace";
}

TEST_F(ParentalGateTest, TheAboutPageWaitsBehindTheGate) {
  start();
  auto menu = MenuLayer::create();
  rootLayer->addChild(menu);
  menu->onMorePage(*menu);
  frames(2);
  EXPECT_TRUE(traced("dialog").empty());
  ASSERT_TRUE(gate()) << "over the menu's scene";
  tapAsked();
  frames(2);
  EXPECT_EQ(traced("dialog").size(), 1u);
}

// Its own stream: the shared source's draws are the same with and without gates, and a seed gives the
// same digits in every run.
TEST_F(ParentalGateTest, TheDigitsComeFromAStreamOfTheGatesOwn) {
  start();
  engine::setRandomSeed(42);
  const uint32_t sharedFirst = engine::randomInt();
  engine::setRandomSeed(42);
  std::vector<std::string> digits;
  for (int i = 0; i < 4; ++i) {
    parental_gate::guard(*rootLayer, [] {});
    digits.push_back(asked());
    tapKey(10);
  }
  EXPECT_EQ(engine::randomInt(), sharedFirst);
  EXPECT_NE(digits[0] + digits[1], digits[2] + digits[3]) << "each gate asks anew";

  parental_gate::resetRunState();
  engine::setRandomSeed(42);
  parental_gate::guard(*rootLayer, [] {});
  EXPECT_EQ(asked(), digits[0]);
  tapKey(10);
  EXPECT_EQ(ParentalGateLayer::instructionFor({7, 2, 5}), "Tap seven, two, five");
}

// Every key is at least 88 frame pixels across and the card stays on the canvas, on every device class
// and orientation.
TEST_F(ParentalGateTest, KeysAreLargeEnoughAndTheCardFitsOnEveryDevice) {
  struct Case {
    Device device;
    bool landscape;
  };
  const Case cases[] = {{DESKTOP_IPHONE4, false}, {DESKTOP_IPHONE4, true}, {DESKTOP_IPHONE5, false},
                        {DESKTOP_IPHONE5, true},  {DESKTOP_IPAD, false},   {DESKTOP_IPAD, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.device.frame.height) + (c.landscape ? " landscape" : ""));
    TearDown();
    SetUp();
    start(c.device, c.landscape);
    parental_gate::guard(*rootLayer, [] {});
    seconds(0.3f);
    for (int tag = 0; tag <= 10; ++tag) {
      const engine::Rect box = key(tag)->worldBoundingBox();
      EXPECT_GE(box.size.width * c.device.pixelsPerPoint, 88 - 0.01f) << tag;
      EXPECT_GE(box.size.height * c.device.pixelsPerPoint, 88 - 0.01f) << tag;
    }
    const engine::Rect card = key(5)->getParent()->worldBoundingBox();
    EXPECT_GE(card.origin.x, 0);
    EXPECT_GE(card.origin.y, 0);
    EXPECT_LE(card.origin.x + card.size.width, __G__canvasSize.width);
    EXPECT_LE(card.origin.y + card.size.height, __G__canvasSize.height);
  }
}

}  // namespace
}  // namespace menus::testing
