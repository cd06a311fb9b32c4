#include "menus/config_popup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/LayerNode.h"
#include "engine/Sprite.h"
#include "layers/ButtonLayer.h"
#include "menus/MoreGamesData.h"
#include "menus/config_sidebar.h"
#include "menus/parental_gate.h"
#include "platform/Utils.h"
#include "shell/common.h"

// The store's host of the review page; an iOS build may give another one.
#ifndef SALON_APP_STORE_HOST
#define SALON_APP_STORE_HOST "itunes.apple.com"
#endif

namespace config_popup {
namespace {

constexpr int _Z_DARK = -100;
constexpr uint8_t _DARK_ALPHA = 153;  // 60%
constexpr int _Z_RATE_BG = 2;
constexpr float _RATE_DELAY = 0.2f;  // the pressed button would jitter on Android without it

constexpr const char* _CLOSE_SOUND = "sfx/common/share close.mp3";
constexpr const char* _CLICK_SOUND = "sfx/common/bottom icon click.mp3";

struct RateUsLayout {
  engine::Vec2 close, rate;
};

// By orientation, then brand (QEV, ZUM); the same on every device class.
constexpr RateUsLayout _RATE_US[2][2] = {
    {{{0, 590}, {135, 23}}, {{-24, 612}, {158, 27}}},
    {{{0, 440}, {210, 29}}, {{-21, 455}, {335, 60}}},
};

bool _isStoreId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

void _openReviewPage() {
  // The id comes from the configuration table: only digits, so it cannot change the address's shape.
  const std::string id = __G__AppStoreID.value_or("");
  if (!_isStoreId(id)) {
    std::fprintf(stderr, "rate us: no review page for the app store id \"%s\"\n", id.c_str());
    return;
  }
  const std::string url = std::string("itms-apps") + "://" + SALON_APP_STORE_HOST +
                          "/WebObjects/MZStore.woa/wa/viewContentsUserReviews" + "?" +
                          "type=Purple+Software&id=" + id;
  platform::Utils::sharedUtils()->openURL(url);
}

LayoutEntry _button(engine::Vec2 at, int z, int touch, std::string image, std::string sound,
                    ButtonLayer::ClickHandler click, int tag = 0) {
  LayoutEntry entry;
  entry.x = at.x;
  entry.y = at.y;
  entry.z = z;
  entry.tag = tag;
  entry.touch = touch;
  entry.layerClass = classOf<ButtonLayer>();
  entry.image = std::move(image);
  entry.attributes =
      configure<ButtonLayer>([sound = std::move(sound), click = std::move(click)](ButtonLayer& b) {
        b.touchSound = sound;
        b.clickHandler = click;
      });
  return entry;
}

// The popup's close button; Escape on the desktop presses it, so the popup closes with its own sound.
LayoutEntry _closeButton(engine::Vec2 at, int z, int touch, std::string image, PopupDismissFunc dismiss,
                         int tag = 0) {
  LayoutEntry entry = _button(
      at, z, touch, std::move(image), _CLOSE_SOUND,
      [dismiss = std::move(dismiss)](ButtonLayer&) { dismiss(); }, tag);
  entry.attributes = [configureButton = entry.attributes](Layer& layer) {
    configureButton(layer);
    static_cast<ButtonLayer&>(layer).pressOnKey("escape", "popup closed", true);
  };
  return entry;
}

// --- more games ----------------------------------------------------------------------------------------

constexpr int _Z_MG_BG = 1;
constexpr int _TAG_MG_BG = 1;
constexpr int _TAG_MG_CLOSE = 2;
constexpr float _MG_ITEM_GAP = 30;
constexpr float _MG_INSET = 20;        // of the icon and the get button from the cell's edges
constexpr float _MG_NAME_HEIGHT = 96;  // three lines of the name
constexpr float _MG_OPEN_DELAY = 0.2f;

struct MoreGamesLayout {
  const char* folder;
  engine::Vec2 close;
  engine::Size list;
  engine::Vec2 listOffset;
};

MoreGamesLayout _moreGamesLayout() {
  if (__G__isOrientationLandscape) {
    return {"moregames/%s/landscape/",
            __G__iOSPoints2(engine::Vec2(18, 485), engine::Vec2(-13, 500)),
            __G__iOSPoints2(engine::Size(639, 430), engine::Size(717, 500)),
            {0, 0}};
  }
  return {"moregames/%s/",
          __G__iOSPoints2(engine::Vec2(-8, 804), engine::Vec2(50, 935)),
          __G__iOSPoints2(engine::Size(520, 700), engine::Size(588, 830)),
          {0, 10}};
}

std::string _text(const nlohmann::json& entry, const char* key) {
  auto found = entry.find(key);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The get button: a one-off request to the game's click address, then its store page a moment later.
// Both addresses come from the catalogue and go only to the http/https-only operations of the platform.
void _takeGamePassed(engine::Node& button, int number, const std::string& clickCallback,
                     const std::string& url) {
  cclog("button %d clicked", number);
  if (!clickCallback.empty()) {
    auto requester = platform::Utils::create();
    // The pending request keeps the requester alive; the answer only frees it.
    std::weak_ptr<platform::Utils> weak = requester;
    requester->httpGet(clickCallback, [weak](int, const std::string&, const std::string&) {
      if (auto r = weak.lock()) r->release();
    });
  }
  if (!url.empty()) {
    button.performWithDelay([url] { platform::Utils::sharedUtils()->openURL(url); }, _MG_OPEN_DELAY);
  }
}

// The whole of it waits behind the parental gate: the log line, the request and the store page.
void _takeGame(ButtonLayer& button, int number, const std::string& clickCallback, const std::string& url) {
  std::weak_ptr<engine::Node> weakButton = button.shared_from_this();
  parental_gate::guard(button, [weakButton, number, clickCallback, url] {
    if (auto button = weakButton.lock()) _takeGamePassed(*button, number, clickCallback, url);
  });
}

struct GameCell {
  SpriteLayerPtr cell;
  ButtonLayerPtr get;
};

GameCell _gameCell(const std::string& folder, const nlohmann::json& app, int number) {
  auto cell = SpriteLayer::create(folder + __G__iOSValue2("iphone/entry.png", "ipad/entry.png"));
  const engine::Size cellSize = cell->getContentSize();
  const float w = cellSize.width, h = cellSize.height;

  // An entry whose icon never arrived shows the empty frame in the icon's place.
  const std::string iconFile = _text(app, "icon_file");
  engine::NodePtr icon =
      iconFile.empty() ? engine::Node::create() : engine::NodePtr(engine::Sprite::create(iconFile));
  auto frame = engine::Sprite::create("moregames/6.png");
  if (iconFile.empty()) icon->setContentSize(frame->getContentSize());
  const engine::Size iconSize = icon->getContentSize();
  icon->setAnchorPoint({0, 0});
  icon->setPosition(_MG_INSET, h - iconSize.height - _MG_INSET);
  frame->setPosition(iconSize.width / 2, iconSize.height / 2);
  icon->addChild(frame);
  cell->addChild(icon);

  auto name =
      engine::Label::create(_text(app, "name"), "Helvetica", 32, {w - iconSize.width - 60, _MG_NAME_HEIGHT},
                            engine::TextHAlignment::Left, engine::TextVAlignment::Top);
  name->setTextColor({0, 0, 0, 255});
  name->setAnchorPoint({0, 0});
  name->setPosition(icon->getPosition().x + iconSize.width + 20,
                    icon->getPosition().y + iconSize.height - _MG_NAME_HEIGHT);
  cell->addChild(name);

  auto get = ButtonLayer::create(folder + __G__iOSValue2("iphone/free.png", "ipad/free.png"));
  get->touchSound = _CLICK_SOUND;
  const engine::Size getSize = get->getContentSize();
  // Placed by its centre so that its press pops about the middle.
  get->setPosition(w - getSize.width - _MG_INSET + getSize.width / 2, _MG_INSET + getSize.height / 2);
  get->clickHandler = [number, clickCallback = _text(app, "click_callback"), url = _text(app, "url")](
                          ButtonLayer& button) { _takeGame(button, number, clickCallback, url); };
  cell->addChild(get);
  return {cell, get};
}

// --- save image ----------------------------------------------------------------------------------------

constexpr float _PREVIEW_RAISE = 20.5f;
constexpr int _Z_PREVIEW = 10;
constexpr const char* _SAVE_WATERMARK = "menu/share/3.png";
constexpr const char* _SAVE_BUTTON = "menu/share/2.png";
constexpr const char* _SAVE_CLOSE_BUTTON = "menu/share/1.png";

struct SaveImageLayout {
  engine::Vec2 frame, save, close, watermark;  // points
  const char* frameImage;
  float previewScale;
};

SaveImageLayout _saveImageLayout() {
  using engine::Vec2;
  return {__G__iOSPoints(Vec2(24, 23), Vec2(53, 83), Vec2(61, 51)),
          __G__iOSPoints(Vec2(457, 41), Vec2(405, 100), Vec2(1089, 69)),
          __G__iOSPoints(Vec2(8, 905), Vec2(23, 1014), Vec2(10, 1914)),
          __G__iOSPoints(Vec2(433, 18), Vec2(435, 12), Vec2(958, 38)),
          __G__iOSValue("menu/share/i4.png", "menu/share/i5.png", "menu/share/bg.png"),
          __G__iOSValue(540.0f / 640, 477.0f / 640, 1247.0f / 1536)};
}

// The save-image popup is laid out for portrait only; in a landscape frame its buttons would stand
// beyond the top edge, and the popup could not be closed. Each is moved the least way into the canvas.
// So is the close button in portrait: at a child's 88 points its corner on the iPhone 4 and the iPad
// (905 and 957) puts its top 33 and 21 points above the frame.
float _shiftInto(float low, float high, float limit) {
  if (low < 0) return -low;
  if (high > limit) return std::max(limit - high, -low);
  return 0;
}

void _keepInsideCanvas(engine::Node& node) {
  const engine::Rect box = node.getBoundingBox();
  node.setPosition(node.getPosition() +
                   engine::Vec2(_shiftInto(box.minX(), box.maxX(), __G__canvasSize.width),
                                _shiftInto(box.minY(), box.maxY(), __G__canvasSize.height)));
}

// A transparent layer of the canvas's size, placed by its centre (so the save draws it about the
// texture's centre).
LayerPtr _canvasLayer() {
  auto layer = Layer::create();
  layer->setContentSize(__G__canvasSize);
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint({0.5f, 0.5f});
  return layer;
}

void _savePicture(const std::weak_ptr<Layer>& weakPicture, const PopupDismissFunc& dismiss) {
  auto picture = weakPicture.lock();
  if (!picture) return;
  // Nothing is shown when the file or the album fails: the popup stays for another try or the close.
  auto path = __G__saveImageFile(*picture, "screenshot.jpg");
  if (!path) return;
  platform::Utils::sharedUtils()->saveToPhotosAlbum(*path, [dismiss](const std::string& event) {
    if (event != "saveToPhotosAlbumSuccess") return;
    platform::Utils::sharedUtils()->messageBox("Photo Saved!", "Your image was saved to your Camera Roll!",
                                               "Ok", [dismiss] { dismiss(); });
  });
}

std::string _brandPath(const char* form) {
  const char* brand = __G__isAndroid ? "QEV" : "ZUM";
  char path[256];
  std::snprintf(path, sizeof path, form, brand);
  return path;
}

}  // namespace

SpriteLayerPtr createFullScreenDarkLayer() {
  auto layer = SpriteLayer::create(__G__canvasSize.width, __G__canvasSize.height);
  // Of the layer's own size, so its corner at the layer's corner centres it.
  auto veil =
      engine::ColorLayer::create({0, 0, 0, _DARK_ALPHA}, __G__canvasSize.width, __G__canvasSize.height);
  veil->setPosition(0, 0);
  layer->addChild(veil, _Z_DARK);
  return layer;
}

LayerPtr createRateUs(PopupDismissFunc dismiss) {
  auto popup = createFullScreenDarkLayer();
  const bool landscape = __G__isOrientationLandscape;
  auto bg = SpriteLayer::create(landscape ? _brandPath("menu/rateus/%s/Lbg.png")
                                          : _brandPath("menu/rateus/%s/bg.png"));
  bg->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
  popup->addChild(bg, _Z_RATE_BG);
  popup->addToTouchResponders(bg);

  const RateUsLayout& at = _RATE_US[landscape ? 1 : 0][__G__isAndroid ? 0 : 1];
  // The parental gate comes before the whole of rating, its pause included.
  auto rate = [](ButtonLayer& button) {
    std::weak_ptr<engine::Node> weakButton = button.shared_from_this();
    parental_gate::guard(button, [weakButton] {
      auto button = weakButton.lock();
      if (!button) return;
      button->performWithDelay(
          [] {
            if (__G__isAndroid) {
              platform::Utils::rateUsGP();
            } else {
              _openReviewPage();
            }
          },
          _RATE_DELAY);
    });
  };
  bg->layout({
      _closeButton(at.close, 2, 1, _brandPath("menu/rateus/%s/close.png"), dismiss),
      _button(at.rate, 3, 1, _brandPath("menu/rateus/%s/rate.png"), _CLICK_SOUND, rate),
  });
  return popup;
}

LayerPtr createMoreGames(PopupDismissFunc dismiss, const nlohmann::json& catalogue) {
  auto popup = createFullScreenDarkLayer();
  const MoreGamesLayout at = _moreGamesLayout();
  const std::string folder = _brandPath(at.folder);
  auto bg = SpriteLayer::create(folder + __G__iOSValue2("iphone/bg.png", "ipad/bg.png"));
  bg->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
  popup->addChild(bg, _Z_MG_BG, _TAG_MG_BG);
  popup->addToTouchResponders(bg);
  bg->layout({_closeButton(at.close, 2, 10, "moregames/close.png", dismiss, _TAG_MG_CLOSE)});

  const engine::Size bgSize = bg->getContentSize();
  const nlohmann::json* apps = nullptr;
  if (catalogue.is_object()) {
    if (auto found = catalogue.find("apps"); found != catalogue.end() && found->is_array()) apps = &*found;
  }
  if (!apps || apps->empty()) {
    auto soon = engine::Label::create("Coming Soon...", "Marker Felt", __G__iOSPoints2(70, 90));
    soon->setTextColor({255, 255, 255, 255});
    soon->setPosition(bgSize.width / 2, bgSize.height / 2);
    bg->addChild(soon);
    return popup;
  }

  // The item sidebar, with neither the enlarging nor the sound of a chosen item.
  auto list = config_sidebar::createSidebar(at.list.width, at.list.height, 0, _MG_ITEM_GAP, true, true);
  // Each new item stacks above the others, so the last game goes in first and the first ends on top.
  for (int number = static_cast<int>(apps->size()); number >= 1; --number) {
    const nlohmann::json& app = (*apps)[number - 1];
    if (!app.is_object()) continue;
    const GameCell game = _gameCell(folder, app, number);
    std::weak_ptr<ButtonLayer> get = game.get;
    // The get button answers only through its cell, which the list clicks after a touch that did not
    // scroll; it then gets the whole press, sound and pop included, and clicks when the pop ends.
    list->addSubLayer(game.cell, number, [get](Layer&, float x, float y) {
      auto button = get.lock();
      if (!button) return;
      button->isTouchEnabled = true;
      if (!button->touchHit(x, y)) return;
      button->onTouch("began", x, y);
      button->onTouch("ended", x, y);
    });
  }
  list->setPosition(bgSize.width / 2 + at.listOffset.x, bgSize.height / 2 + at.listOffset.y);
  bg->addChild(list);
  bg->addToTouchResponders(list);
  return popup;
}

LayerPtr createMoreGames(PopupDismissFunc dismiss, const MoreGamesData& catalogue) {
  const auto& document = catalogue.getData();
  return createMoreGames(std::move(dismiss), document ? *document : nlohmann::json::object());
}

LayerPtr createSaveImage(engine::RenderTexturePtr snapshot, PopupDismissFunc dismiss) {
  auto popup = createFullScreenDarkLayer();
  const SaveImageLayout at = _saveImageLayout();
  const engine::Size canvas = __G__canvasSize;

  auto picture = _canvasLayer();
  if (snapshot) {
    // The renderer always filters transformed images bilinearly, so the reduced preview is smooth.
    snapshot->setIgnoreAnchorPointForPosition(false);
    snapshot->setAnchorPoint({0.5f, 0.5f});
    snapshot->setPosition(canvas.width / 2, canvas.height / 2);
    picture->addChild(snapshot, 1);
  }
  LayoutEntry watermark;
  watermark.x = at.watermark.x;
  watermark.y = at.watermark.y;
  watermark.z = 2;
  watermark.layerClass = classOf<SpriteLayer>();
  watermark.image = _SAVE_WATERMARK;
  picture->layout({watermark});

  auto preview = _canvasLayer();
  picture->setPosition(canvas.width / 2, canvas.height / 2);
  preview->addChild(picture);
  preview->setScale(at.previewScale);
  preview->setPosition(canvas.width / 2, canvas.height / 2 + _PREVIEW_RAISE);
  popup->addChild(preview, _Z_PREVIEW);

  LayoutEntry frame;
  frame.x = at.frame.x;
  frame.y = at.frame.y;
  frame.z = 1;
  frame.tag = 0;
  frame.layerClass = classOf<SpriteLayer>();
  frame.image = at.frameImage;
  std::weak_ptr<Layer> weakPicture = picture;
  popup->layout({
      frame,
      _button(at.save, 2, 1, _SAVE_BUTTON, _CLICK_SOUND,
              [weakPicture, dismiss](ButtonLayer&) { _savePicture(weakPicture, dismiss); }),
      _closeButton(at.close, 2, 1, _SAVE_CLOSE_BUTTON, dismiss),
  });
  for (const auto& child : popup->getChildren())
    if (std::dynamic_pointer_cast<ButtonLayer>(child)) _keepInsideCanvas(*child);
  return popup;
}

std::vector<std::string> saveImagePictures() {
  return {_saveImageLayout().frameImage, _SAVE_WATERMARK, _SAVE_BUTTON, _SAVE_CLOSE_BUTTON};
}

}  // namespace config_popup
