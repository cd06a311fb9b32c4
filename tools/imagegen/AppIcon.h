#pragma once
// The program's icon for the desktop menus: a crown on a rounded pink tile, drawn at each size the
// icon theme asks for, so that small sizes stay sharp.

#include <string>

namespace content {

// Writes OUTDIR/NxN/apps/salon.png for every size of the hicolor theme the program installs.
int writeAppIcons(const std::string& outDir);

}  // namespace content
