#pragma once
// Reusable tool behaviours. Each one appends callbacks to a tool's press, move and release chains;
// several, also several of one kind, may be stacked on one tool and run in the order attached. Their
// state lives on the tool (ToolLayer's behaviour members), so behaviours of one kind share it.
// Points and rectangles are world points, like the tool point.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "layers/ScratchLayer.h"
#include "layers/ToolLayer.h"

namespace config_tools {

// A sprite the caller keeps alive, or a function asked for the brush at every pick-up.
using BrushSource = std::variant<engine::SpritePtr, std::function<engine::SpritePtr()>>;
// Receives the scratch layer's transparent fraction at every release.
using PercentageCallback = std::function<void(float percentage)>;
// With the tool and the touch point (x, y).
using AreaAction = ToolLayer::Action;

// Picking up tool1 makes tool2 hop, unless tool2 is already hopping, flying back or disabled.
void bounceAnotherTool(const ToolLayerPtr& tool1, const ToolLayerPtr& tool2);

// Particles emitted while the tool is held. particlePosition is in the tool's own points (default:
// its tool point at the time of the call). Without particleLayer the emitter is the tool's child and
// travels with it; with one, the emitter lives there and is moved to the tool at press and moves.
void withParticleAnimation(const ToolLayerPtr& tool, const std::string& particlePlist,
                           std::optional<engine::Vec2> particlePosition = {}, int particleZ = -1,
                           const engine::NodePtr& particleLayer = nullptr);

// The tool paints on scratch at its tool point: erasing when scratchOutOrNot, painting in otherwise.
// scratchOpacity is a fraction (default 0.9 out, 1.0 in); eraseOnScratch erases before each dab.
void performScratch(const ToolLayerPtr& tool, const ScratchLayerPtr& scratch, bool scratchOutOrNot,
                    BrushSource brushSprite, PercentageCallback percentageCallback = {},
                    std::optional<float> scratchOpacity = {}, bool eraseOnScratch = false);

// At every move, insideAction or outsideAction by whether detectPoint (or else the tool point) lies in
// areaRect. touchBeganAction and touchEndedAction join the press and release chains; the area is not
// tested at press or release.
void actionInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                      std::optional<engine::Vec2> detectPoint, AreaAction insideAction = {},
                      AreaAction outsideAction = {}, AreaAction touchBeganAction = {},
                      AreaAction touchEndedAction = {});

// A looped sound while the point is inside the area.
void playLoopSoundInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                             std::optional<engine::Vec2> detectPoint, const std::string& sound);

// A sound once per stroke when the point first enters the area; with playOnceGlobally, once for the
// tool's life.
void playOneOffSoundInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                               std::optional<engine::Vec2> detectPoint, const std::string& sound,
                               bool playOnceGlobally = false);

// A sound from pick-up to release.
void playSoundOnPickup(const ToolLayerPtr& tool, const std::string& sound, bool isLoop = false);

}  // namespace config_tools
