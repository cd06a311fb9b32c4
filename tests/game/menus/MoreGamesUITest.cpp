// The cross-promotion button: polling its catalogue, the icons in turn, and what a press opens.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MoreGamesFixture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "layers/ButtonLayer.h"
#include "menus/MoreGamesUI.h"
#include "scenes/scene_home.h"

namespace menus::testing {
namespace {

using MoreGamesUI::MoreGamesButtonLayer;
using nlohmann::json;

// Puts the button on a running scene and steps it frame by frame, sixty to the second, to check
// when it polls its catalogue, which icon it shows and what a press opens. A test prepares the
// catalogue first and then calls onStage, because the button's timing starts when it enters the
// stage. The popup factory is shared by all buttons, so the fixture replaces it with one that
// records its calls and puts the real one back afterwards. Button, frame and icons differ in size,
// so that a scale taken from the wrong one shows.
constexpr int BUTTON_W = 90, BUTTON_H = 100, FRAME_SIDE = 80;
// The lines a poll logs. Counting them tells how many checks ran and how each came out.
const std::string CHECK_FALSE = "check More Games data ready -- false";
const std::string CHECK_TRUE = "check More Games data ready -- true";

class MoreGamesUITest : public MoreGamesTest {
 protected:
  void SetUp() override {
    MoreGamesTest::SetUp();
    writeImage("moregames/mg.png", BUTTON_W, BUTTON_H);
    writeImage("moregames/6.png", FRAME_SIDE, FRAME_SIDE);
    // Kept for TearDown, and for the test that opens the real popup.
    _realPopup = MoreGamesUI::popupFactory;
    // The lambda holds this fixture, so it must not stay installed after the test; TearDown
    // replaces it before anything else. The popup it yields is an empty layer.
    MoreGamesUI::popupFactory = [this](const std::shared_ptr<MoreGamesData>& catalogue) -> PopupCreateFunc {
      popupsFor.push_back(catalogue);
      return [](PopupDismissFunc) { return Layer::create(); };
    };
  }
  void TearDown() override {
    MoreGamesUI::popupFactory = _realPopup;
    MoreGamesTest::TearDown();
  }

  // n games, game i with an icon i * 10 points wide and i * 5 high, so each shows by its own scale.
  void serveGames(int n) {
    json doc = {{"apps", json::array()}};
    // Counts from 1, because shownGame uses 0 for the button's own picture. The number is also the
    // icon's file name, from which shownGame reads it back.
    for (int i = 1; i <= n; ++i) {
      const std::string icon = "/icons/" + std::to_string(i) + ".png";
      serveIcon(icon, i * 10, i * 5);
      doc["apps"].push_back({{"name", "Game " + std::to_string(i)}, {"icon", url(icon)}});
    }
    serve("/catalogue", {200, "application/json", doc.dump()});
  }

  // A running scene whose root holds a plain layer that holds the button, as in the menus.
  std::shared_ptr<MoreGamesButtonLayer> onStage(std::shared_ptr<MoreGamesData> catalogue,
                                                std::optional<bool> hideBanner = std::nullopt) {
    sceneRoot = Layer::create();
    sceneRoot->enableTouchDispatching(true);
    holder = Layer::create();
    sceneRoot->addChild(holder);
    // A touch travels from the root through the holder to the button, so each level has to be
    // registered with the one above it.
    sceneRoot->addToTouchResponders(holder);
    auto button = MoreGamesUI::createButton(std::move(catalogue), hideBanner);
    button->setPosition(300, 300);
    holder->addChild(button);
    holder->addToTouchResponders(button);
    auto scene = engine::Scene::create("test");
    scene->addChild(sceneRoot);
    auto& director = engine::Director::getInstance();
    // A second scene in the same test replaces the first and gets one frame for the change. The
    // first scene gets none, so tests that count frames start from zero.
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      gameFrames(1);
    } else {
      director.runWithScene(scene);
    }
    return button;
  }

  // Which game's icon the button shows: 0 for its own picture.
  static int shownGame(const MoreGamesButtonLayer& button) {
    const std::string path = button.getStateSprite("normal")->imagePath();
    if (path == "moregames/mg.png") return 0;
    // The stem of a cached path such as 3.png is 3. Any other kind of name makes stoi throw and
    // fails the test.
    return std::stoi(std::filesystem::path(path).stem().string());
  }

  void tapButton() { tap(300, 300); }
  long popupCount() const {
    // Popups are recognised by their z order among the root's direct children; one placed inside
    // the holder would not be counted.
    long n = 0;
    for (const auto& child : sceneRoot->getChildren()) n += child->getLocalZOrder() == 1000000;
    return n;
  }

  LayerPtr sceneRoot, holder;
  std::vector<std::shared_ptr<MoreGamesData>> popupsFor;
  MoreGamesUI::PopupFactory _realPopup;
};

// Searches the node and then its descendants, depth first, for one that shows exactly this path.
bool _showsImage(const engine::Node& node, const std::string& path) {
  if (node.imagePath() == path) return true;
  for (const auto& child : node.getChildren())
    if (_showsImage(*child, path)) return true;
  return false;
}

TEST_F(MoreGamesUITest, TheButtonShowsItsPictureAndSoundsItsOwnClick) {
  // A different default is in force while the button is created, so a button that took over the
  // default would be caught.
  ButtonLayer::classDefaults.defaultTouchSound = "sfx/common/menu-item-click.mp3";
  auto button = MoreGamesUI::createButton(MoreGamesData::create("&format=json"));
  // The defaults belong to the class and would reach the buttons of later tests.
  ButtonLayer::classDefaults.defaultTouchSound.reset();
  EXPECT_EQ(button->getStateSprite("normal")->imagePath(), "moregames/mg.png");
  EXPECT_EQ(button->getContentSize(), engine::Size(BUTTON_W, BUTTON_H));
  EXPECT_EQ(button->touchSound, "sfx/common/bottom icon click.m4a") << "not the default of the moment";
  EXPECT_FLOAT_EQ(button->minClickInterval, 1.0f);
  EXPECT_TRUE(button->doClickHandlerOnTouchEnded);
  EXPECT_FLOAT_EQ(button->checkInterval, 3.0f);
  EXPECT_FLOAT_EQ(button->revolveInterval, 5.0f);
  EXPECT_FALSE(button->checkMoreGamesDataAction) << "polling starts on entering the stage";
  EXPECT_EQ(button->getChildByTag(MoreGamesUI::_tagIconFrame), nullptr);
  EXPECT_EQ(button->className(), "ButtonLayer") << "as the game names it in tree dumps";
}

TEST_F(MoreGamesUITest, PollingEveryThreeSecondsRefreshesAFailedCatalogueUntilItIsReady) {
  serve("/catalogue", {503, "application/json", ""});
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->hasError());
  auto button = onStage(catalogue);
  log.clear();

  // Three seconds are 180 frames, so the first check falls on the next one.
  gameFrames(179);
  EXPECT_EQ(logCount(CHECK_FALSE), 0);
  gameFrames(1);
  EXPECT_EQ(logCount(CHECK_FALSE), 1);
  EXPECT_TRUE(catalogue->isRefreshing()) << "the failed catalogue is refreshed by the poll";
  // Lets the failing answer arrive before the server gets a good one. Otherwise the request
  // already sent might meet the new answer.
  platform::waitForRequests(5);
  EXPECT_EQ(hits("/catalogue"), 2);

  serveGames(2);
  gameSeconds(3);
  EXPECT_EQ(logCount(CHECK_FALSE), 2) << "the poll's own refresh had failed too";
  for (int i = 0; i < 10 && catalogue->isRefreshing(); ++i) gameFrames(1);
  ASSERT_TRUE(catalogue->isReady());
  EXPECT_EQ(shownGame(*button), 0) << "icons wait for the next poll";

  // The loop above is counted as three frames, one for the document and one for each icon, so 180
  // - 3 = 177 remain until the next check.
  gameSeconds(3 - 3 / 60.0f);
  EXPECT_EQ(logCount(CHECK_TRUE), 1);
  EXPECT_EQ(shownGame(*button), 1) << "the first icon shows at the successful check";
  EXPECT_FALSE(button->checkMoreGamesDataAction);
  gameSeconds(9);
  // Two failed checks and one successful one.
  EXPECT_EQ(logCount(CHECK_TRUE) + logCount(CHECK_FALSE), 3) << "no checks once ready";
  // The first refresh and one from each of the two failed checks.
  EXPECT_EQ(hits("/catalogue"), 3);
}

TEST_F(MoreGamesUITest, FiveGamesShowInTurnFiveSecondsApart) {
  serveGames(5);
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->isReady());
  auto button = onStage(catalogue);
  // The first check comes three seconds after entering and finds the catalogue ready, so the first
  // icon shows at once.
  gameSeconds(3);
  ASSERT_EQ(logCount(CHECK_TRUE), 1);

  auto frame = button->getChildByTag(MoreGamesUI::_tagIconFrame);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->getLocalZOrder(), 1000);
  EXPECT_EQ(frame->imagePath(), "moregames/6.png");
  EXPECT_EQ(frame->getPosition(), engine::Vec2(BUTTON_W / 2, BUTTON_H / 2));
  for (int game : {1, 2, 3, 4, 5, 1, 2}) {
    SCOPED_TRACE(game);
    EXPECT_EQ(shownGame(*button), game);
    // The index counts from zero and names the game to show next, so it equals the number of the
    // game on show. After game 5 it is 5, one past the end, and the return to the first game
    // happens at the next turn.
    EXPECT_EQ(button->currAppIdx, static_cast<size_t>(game));
    const auto icon = button->getStateSprite("normal");
    // Each icon is stretched to nine tenths of the button in both directions, whatever its own
    // proportions. Game 2 is 20 by 10, which gives 81 / 20 = 4.05 across and 90 / 10 = 9 down.
    EXPECT_FLOAT_EQ(icon->getScaleX(), 0.9f * BUTTON_W / (game * 10));
    EXPECT_FLOAT_EQ(icon->getScaleY(), 0.9f * BUTTON_H / (game * 5));
    // The frame covers the icon's box, not the icon's scales (which would fit only an icon of its size).
    EXPECT_FLOAT_EQ(frame->getScaleX() * FRAME_SIDE, icon->getScaleX() * (game * 10));
    // The frame therefore has the same scale for every game: 81 / 80 across and 90 / 80 down.
    EXPECT_FLOAT_EQ(frame->getScaleY() * FRAME_SIDE, icon->getScaleY() * (game * 5));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(button->getContentSize(), engine::Size(BUTTON_W, BUTTON_H)) << "the button keeps its size";
    // 299 frames and one more make the 300 of five seconds.
    gameFrames(299);
    EXPECT_EQ(shownGame(*button), game) << "not before five seconds";
    gameFrames(1);
  }
}

TEST_F(MoreGamesUITest, AnEmptyListKeepsTheButtonsPictureWithTheFrameHidden) {
  serve("/catalogue", {200, "application/json", R"({"apps": []})"});
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->isReady());
  auto button = onStage(catalogue);
  gameSeconds(3);
  EXPECT_EQ(logCount(CHECK_TRUE), 1);
  // Longer than the five seconds between icons, so a turn through the empty list would have come
  // up.
  gameSeconds(6);
  auto frame = button->getChildByTag(MoreGamesUI::_tagIconFrame);
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(shownGame(*button), 0);
  // Stays unset because no game was ever shown.
  EXPECT_FALSE(button->currAppIdx);
}

TEST_F(MoreGamesUITest, LeavingTheStageStopsPollingAndReturningGoesOnWithTheNextGame) {
  serve("/catalogue", {503, "application/json", ""});
  auto catalogue = refreshed("/catalogue");
  auto button = onStage(catalogue);
  gameSeconds(3);
  ASSERT_EQ(logCount(CHECK_FALSE), 1);

  // Taken off without cleanup, as the same button goes back on stage further down.
  holder->removeChild(button, false);
  gameSeconds(9);
  EXPECT_EQ(logCount(CHECK_FALSE), 1) << "no polls off stage";
  EXPECT_FALSE(button->checkMoreGamesDataAction);

  serveGames(3);
  // Nothing polls while the button is away, so the test refreshes the catalogue itself.
  catalogue->refresh();
  for (int i = 0; i < 10 && catalogue->isRefreshing(); ++i) gameFrames(1);
  ASSERT_TRUE(catalogue->isReady());
  holder->addChild(button);
  gameSeconds(3);
  EXPECT_EQ(shownGame(*button), 1);
  gameSeconds(5);
  EXPECT_EQ(shownGame(*button), 2);

  holder->removeChild(button, false);
  gameSeconds(20);
  // Entering the stage starts a new wait of three seconds, even with a ready catalogue. Until then
  // the last icon stays, and the kept index makes game 3 the next one.
  holder->addChild(button);
  EXPECT_EQ(shownGame(*button), 2);
  gameSeconds(3);
  EXPECT_EQ(shownGame(*button), 3) << "the game after the one last shown";
  gameSeconds(5);
  EXPECT_EQ(shownGame(*button), 1);
}

TEST_F(MoreGamesUITest, APressBeforeTheCatalogueIsReadyOnlySaysItIsDownloading) {
  serve("/catalogue", {503, "application/json", ""});
  // A failed catalogue gets the same message as one still on its way, since the press only asks
  // whether it is ready.
  auto button = onStage(refreshed("/catalogue"));
  trace.clear();
  // The touch is sent in two halves to show that the dialog waits for the finger to lift.
  touch(engine::TouchKind::Began, 300, 300);
  EXPECT_TRUE(traced("dialog").empty()) << "a native dialog would swallow the rest of the touch";
  touch(engine::TouchKind::Ended, 300, 300);
  gameFrames(1);
  EXPECT_EQ(traced("dialog"),
            std::vector<std::string>{"dialog\tMore Games\tDownloading More Games! Please try "
                                     "again later.\tOk\tanswer=Ok"});
  EXPECT_EQ(effectCount("sfx/common/bottom icon click.m4a"), 1);
  EXPECT_TRUE(popupsFor.empty());
  EXPECT_EQ(popupCount(), 0);
}

TEST_F(MoreGamesUITest, APressOnAReadyCatalogueOpensThePopupOnTheTopMostLayer) {
  serveGames(1);
  auto catalogue = refreshed("/catalogue");
  ads->clearCalls();
  for (const std::optional<bool> hideBanner : {std::optional<bool>(false), std::optional<bool>(true)}) {
    SCOPED_TRACE(hideBanner ? *hideBanner : -1);
    popupsFor.clear();
    ads->clearCalls();
    // No three seconds pass before the press, so the popup depends on the catalogue itself and not
    // on a poll having seen it. Each round gets a new root, so the popup of the round before is
    // not counted.
    auto button = onStage(catalogue, hideBanner);
    trace.clear();
    tapButton();
    ASSERT_EQ(popupsFor.size(), 1u);
    EXPECT_EQ(popupsFor[0], catalogue);
    EXPECT_EQ(popupCount(), 1) << "on the scene's root, above the layer that holds the button";
    EXPECT_EQ(adsCount("hideBannerAd"), *hideBanner ? 1 : 0);
    EXPECT_TRUE(traced("dialog").empty());

    tapButton();
    EXPECT_EQ(popupsFor.size(), 1u) << "a second press within a second, and under the popup, does nothing";
  }
}

TEST_F(MoreGamesUITest, ByDefaultAPressOpensTheMoreGamesPopupWithTheCataloguesIcons) {
  // Undoes the recording factory from SetUp for this test; the button then builds the popup the
  // game uses.
  MoreGamesUI::popupFactory = _realPopup;
  serveGames(2);
  auto catalogue = refreshed("/catalogue");
  ASSERT_TRUE(catalogue->isReady());
  onStage(catalogue, false);
  tapButton();
  ASSERT_EQ(popupCount(), 1);
  engine::NodePtr popup;
  for (const auto& child : sceneRoot->getChildren())
    if (child->getLocalZOrder() == 1000000) popup = child;
  for (size_t i = 0; i < 2; ++i) {
    // The popup must show the cached files, not the addresses in the document.
    const std::string icon = (*catalogue->apps())[i]["icon_file"];
    EXPECT_TRUE(_showsImage(*popup, icon)) << icon;
  }
}

TEST_F(MoreGamesUITest, TheHomeScreenHasTheButtonBesideThePlayButton) {
  engine::Director::getInstance().runWithScene(scene_home::create());
  // The home screen's layer is the scene's first child. The cast gives null for any other kind of
  // node, which the assertion below catches.
  auto root = std::dynamic_pointer_cast<Layer>(
      engine::Director::getInstance().getRunningScene()->getChildren().at(0));
  ASSERT_TRUE(root);
  auto button =
      std::dynamic_pointer_cast<MoreGamesButtonLayer>(root->getChildByTag(scene_home::_tagMoreGames));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->catalogue, __G__moreGamesData);
  EXPECT_EQ(button->hideBanner, std::optional<bool>(false));
  EXPECT_EQ(button->getLocalZOrder(), 11);
  EXPECT_EQ(button->getBoundingBox().origin, engine::Vec2(530, 8));
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  EXPECT_EQ(button->touchPriority, 0);
  EXPECT_EQ(button->touchSound, "sfx/common/bottom icon click.m4a");
  const auto responders = root->liveTouchResponders();
  // Being a child is not enough to be pressed: the button must also be among the layer's live
  // responders.
  EXPECT_NE(std::find(responders.begin(), responders.end(), button), responders.end());
}

}  // namespace
}  // namespace menus::testing
