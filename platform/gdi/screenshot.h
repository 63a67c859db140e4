// A window's retained surface as a PNG file: what automation and tests look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/win/surface.h"

namespace win {

// PNG bytes of the surface (8-bit RGB), empty on failure.
std::vector<uint8_t> EncodePng(const Surface& surface);
bool SaveSurfacePng(const Surface& surface, const std::string& path);
// Decodes an RGB or RGBA PNG into a surface (for tests and automation checks).
bool LoadPng(const std::vector<uint8_t>& bytes, Surface& out);

} // namespace win
