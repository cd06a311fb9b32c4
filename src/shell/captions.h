#pragma once
// Captions: while a voice line plays, its words show in a rounded label at the top of the canvas, below
// the menu row, above the scene and below popups, for as long as the line lasts; a new line replaces
// the one showing. The words and durations come from the content's caption table, "captions.tsv"
// (PATH<TAB>SECONDS<TAB>WORDS a row, '#' for comments), written by the sound generator from the same
// recipes it spoke the lines from, so that a headless run without an audio device knows their length.

#include <map>
#include <string>
#include <string_view>

namespace captions {

inline constexpr const char* TABLE = "captions.tsv";
inline constexpr const char* LABEL_IMAGE = "captions/bg.png";
inline constexpr int Z_CAPTION = 999999;  // popups stand at 1000000
inline constexpr int TAG_CAPTION = 70707;

struct Line {
  float seconds = 0;
  std::string words;
};
// The rows that hold a sound path, a length of more than 0 and at most 60 seconds, and words; the others
// are reported on standard error with their line number and left out.
std::map<std::string, Line> parseTable(std::string_view text);

bool isOn();
// Turning them off takes the label down at once; turning them on shows the next line that plays.
void setOn(bool on);

// Follows the audio engine's effects for the rest of the run, and gives the C key its toggle; part of
// the shell's set-up.
void install();
// Off, no table read, no label.
void resetRunState();

}  // namespace captions
