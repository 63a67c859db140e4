// The contact sheet: one HTML page over the run-time tree showing every generated
// picture at twice its size with name and size, every distinct palette, and links to
// every sound, tune, animation and text.
#pragma once

#include <filesystem>
#include <string>

namespace assets {

// Writes <dist>/assets.html; returns the number of files listed. A picture whose header
// is not one a picture can have is left out; a failed write throws AssetError.
int WriteContactSheet(const std::filesystem::path& dist);

} // namespace assets
