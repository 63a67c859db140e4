// BMP files: the 14-byte file header, a 40-byte (or larger) or 12-byte core information
// header, the colour table and uncompressed rows of 1, 4, 8, 24 or 32 bits, bottom-up
// or top-down. Every field is checked against the file before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

struct BmpImage {
    // A 40-byte information header followed by its colour table (4-byte entries), as
    // one block for CreateDIBitmap and friends; the core form is converted to it.
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits; // stride x height bytes
    int width = 0;
    int height = 0; // as stored: negative for top-down
    int bitCount = 0;
    int colorCount = 0;

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// The image, or nullopt with the reason in *why.
std::optional<BmpImage> ParseBmp(std::span<const uint8_t> file, std::string* why = nullptr);
// Reads a file through the layer's path mapping and parses it.
std::optional<BmpImage> LoadBmpFile(const std::string& path, std::string* why = nullptr);

} // namespace win::gdi
