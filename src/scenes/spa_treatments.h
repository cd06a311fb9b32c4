#pragma once
// What every tool of the spa bench does to the queen of the running spa: face masks painted on and
// washed off, dirt and pimples wiped away, eyebrow hairs plucked, steam, cucumber slices on the eyes,
// BB cream and powder, each with its sounds, particles and voice lines. Built from the tool behaviours
// of config_tools on the parts that scene_spa keeps (its stage), so it runs after the scratch layers
// and the brushes exist.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "layers/ToolLayer.h"

namespace spa_treatments {

// Called at every stroke's end with the painted layer's transparent fraction.
using Report = std::function<void(float percentage)>;

inline constexpr const char* SHOWER_SOUND = "sfx/spa/p1_p2_p4_shower.mp3";
inline constexpr const char* SPONGE_SOUND = "sfx/spa/p1_bubble on face.mp3";
inline constexpr const char* SCRUB_SOUND = "sfx/spa/p2_facial scrub on face.mp3";
inline constexpr const char* FACIAL_MASK_SOUND = "sfx/spa/p4_facial mask on face.mp3";
inline constexpr const char* STEAM_SOUND = "sfx/spa/p3_steam face.mp3";
inline constexpr const char* FORCEPS_SOUND = "sfx/spa/p3_forcep sound on eyebrow.mp3";
inline constexpr const char* CUCUMBER_SOUND = "sfx/spa/p4_cucumber eye mask on & off eyes.mp3";
inline constexpr const char* BOTTLE_SOUND = "sfx/common/menu-item-click.mp3";
inline constexpr const char* POWDER_SPONGE_SOUND = "sfx/spa/p6_powder on face 3.mp3";
inline constexpr const char* POWDER_TOOL_SOUND = "sfx/spa/p6_powder on face 4.mp3";
inline constexpr const char* FORCEPS_OPEN = "spa/tools/8a.png";
inline constexpr const char* FORCEPS_SHUT = "spa/tools/8c.png";
inline constexpr const char* BOTTLE_IMAGE = "spa/tools/14b.png";
inline constexpr const char* BOTTLE_PRESSED_IMAGE = "spa/tools/14c.png";

inline constexpr float PIMPLES_CLEAR_FRACTION = 0.9f;  // voice line 5 at or above
inline constexpr float CREAM_BARE_FRACTION = 0.8f;     // voice line 8 below
inline constexpr float SNAP_SECONDS = 0.2f;
inline constexpr int SNAP_ACTION_TAG = 0x5a2;
inline constexpr int FORCEPS_EMITTER_Z = -100;
inline constexpr int STEAM_EMITTER_Z = 10086;

// Fixed areas in scene points.
engine::Rect leftEyeArea();
engine::Rect rightEyeArea();
engine::Rect eyebrowBandArea();

// The report every stroke here logs.
void logMaskFraction(float percentage);

// Every tool of the running spa's bench; once per entry.
void configTools();
// The tool paints the face mask in with the medium brush, its loop sound playing over the mask.
void configMaskScratchInTool(const ToolLayerPtr& tool, const std::string& loopSound, const Report& report);
// The tool washes the face mask and the dirt off, with its spray and sound while held.
void configShower(const ToolLayerPtr& tool, const Report& report);
// A cucumber slice lies on the first bare eye the tool point enters.
void eyeMaskConfig(const ToolLayerPtr& slice);
// The tube, the bottle and the two cream layers: one stroke of cream for every press of the bottle.
void bbCreamConfig(const ToolLayerPtr& tube);

}  // namespace spa_treatments
