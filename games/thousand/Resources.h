// The resources of the 1000 program: the frame template 128 (its strings, its one empty
// menu entry and the standard accelerators) and the files of its bitmaps, cursors and
// waves in its res folder, all by numeric id.
#pragma once

#include <string>

#include "games/thousand/ResourceFiles.h"
#include "platform/ui/resources.h"

namespace thousand {

inline constexpr unsigned kFrameResource = 128;

// Every resource id the program loads, with the files in `folder` (relative to the
// program's own folder, or absolute).
win::ResourceTable MakeResourceTable(const std::string& folder);
// Installs the table the program uses (folder "res"); a later call changes nothing.
void InstallResources();

} // namespace thousand
