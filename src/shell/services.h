#pragma once
// Services every scene uses: sound muting, popups over a layer, a node's rectangle, and saving a node
// as a JPEG in the writable directory.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

class Layer;

// Mutes by volume only: music keeps playing silently, so unmuting is heard at once.
void __G__soundMute(bool mute);

// Builds a popup with its dismiss function and presents it over the parent. hideBanner absent: hide
// the banner only if it is showing. Dismissing removes the popup 0.1 seconds later, once however often
// it is called.
using PopupDismissFunc = std::function<void()>;
using PopupCreateFunc = std::function<std::shared_ptr<Layer>(PopupDismissFunc dismiss)>;
void __G__showPopup(const PopupCreateFunc& create, const std::shared_ptr<Layer>& parent,
                    std::optional<bool> hideBanner = std::nullopt);

// The node's rectangle in its parent's space, taking the node as placed by its centre; scale, rotation
// and anchor point are not taken into account.
engine::Rect __G__nodeRect(const engine::Node& node);

// Draws the node over the canvas in screen pixels and saves it as a JPEG under the name in the writable
// directory; its full path, or nothing when the save failed or the name is not a bare file name.
std::optional<std::string> __G__saveImageFile(engine::Node& node, const std::string& fileName);
