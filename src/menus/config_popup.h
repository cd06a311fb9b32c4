#pragma once
// The game's popups: rate us, the maker's other games, and saving the finished look. Each factory gets
// the popup's dismiss function and returns the popup's layer; __G__showPopup places, animates and
// removes it.

#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/RenderTexture.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "shell/services.h"

class MoreGamesData;

namespace config_popup {

// A canvas-sized sprite layer with a 60% black veil under everything laid on it. It swallows every touch
// on the canvas once it is a responder, so nothing beneath the popup reacts.
SpriteLayerPtr createFullScreenDarkLayer();

// The rate button waits 0.2 seconds, then rates through the store: the native call on Android, the
// review page on iOS. Only the close button closes it.
LayerPtr createRateUs(PopupDismissFunc dismiss);

// Lists the catalogue's `apps` top to bottom, or "Coming Soon..." for none. The document is read only
// while the popup is built, so a later refresh does not change an open popup.
LayerPtr createMoreGames(PopupDismissFunc dismiss, const nlohmann::json& catalogue);
// The catalogue's document, or an empty list when it has none.
LayerPtr createMoreGames(PopupDismissFunc dismiss, const MoreGamesData& catalogue);

// A reduced preview of the snapshot inside a frame; the save button writes "screenshot.jpg" and hands it
// to the photo album. The popup keeps the snapshot alive while it is open.
LayerPtr createSaveImage(engine::RenderTexturePtr snapshot, PopupDismissFunc dismiss);
// The save-image popup's own pictures, which a scene with a camera decodes ahead of its tap.
std::vector<std::string> saveImagePictures();

}  // namespace config_popup
