// FLC animations from rendered frame sequences: 128-byte header (magic 0xAF12), the
// first frame as a COLOR_256 palette chunk and a BYTE_RUN picture, every later frame as a
// DELTA_FLC against the one before, and a ring frame back to the first.
#pragma once

#include <vector>

#include "assets/Bytes.h"
#include "assets/Image.h"

namespace assets {

namespace flc {
inline constexpr uint16_t kMagic = 0xAF12;
inline constexpr uint16_t kFrameType = 0xF1FA;
inline constexpr uint16_t kColour256 = 4, kDeltaFlc = 7, kColour64 = 11, kDeltaFli = 12, kBlack = 13,
                          kByteRun = 15, kCopy = 16;
inline constexpr size_t kHeaderSize = 128, kFrameHeaderSize = 16, kChunkHeaderSize = 6;
} // namespace flc

struct FlcOptions {
    uint32_t speedMs = 40;
    bool ringFrame = true;
    bool writeFrame2Offset = true; // false leaves offset 84 at 0, as some writers do
};

// Every frame the same size (at most 65535 square); throws AssetError otherwise.
Bytes WriteFlc(const std::vector<IndexedImage>& frames, const Palette& palette,
               const FlcOptions& options = {});

// The chunk bodies, exposed for tests of the player's decoders.
Bytes EncodeByteRun(const IndexedImage& frame);
Bytes EncodeDeltaFlc(const IndexedImage& previous, const IndexedImage& current, int& lines);

} // namespace assets
