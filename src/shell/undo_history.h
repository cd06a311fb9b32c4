#pragma once
// Undo (Ctrl+Z): the last strokes on the running scene's scratch and paint layers and the last garment
// choices, up to MAX_STEPS back. A stroke keeps only the rectangle it changed of each render texture it
// painted, with the pixels from before it, so that an undo puts them back exactly, whatever the brush
// painter did, and memory stays bounded. The history belongs to one scene: it is empty again when
// another scene runs, and the scenes clear it on their reset.
//
// Painting is watched through the brush painter's observer: a stroke begins with its first dab and ends
// when its painters are freed (at the touch's end). A texture that something else has changed since a
// stroke (a reset, a page that repaints the mask) is left as it is by that stroke's undo.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace undo_history {

inline constexpr size_t MAX_STEPS = 20;

// Part of the shell's set-up: watches the brush painter from now on, and gives Ctrl+Z its undo.
void install();

// A choice that can be taken back; `undo` puts back the state from before it. `what` names it in the
// trace.
void pushChoice(std::string what, std::function<void()> undo);
// Runs after the newest stroke is undone (the cream goes back to idle with it). Ignored when the newest
// step is not a stroke.
void onUndoOfLastStroke(std::function<void()> afterUndo);

// Undoes the newest step that still applies and traces `undo WHAT`; what it undid, or nothing when
// there was nothing to undo. A stroke in progress is ended first, so it is the one undone.
std::optional<std::string> undo();
void clear();
size_t steps();

void resetRunState();

}  // namespace undo_history
