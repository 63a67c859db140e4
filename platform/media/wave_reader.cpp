/*
 * Turns untrusted WAV bytes into a WaveFormat that describes where the samples lie, or into an
 * error text. ParseWave checks the RIFF header, then walks the chunks until it meets the data
 * chunk, which must come after a valid fmt chunk. No sample is copied: the result holds an offset
 * into the caller's bytes, which must therefore outlive its use. ClaimedWaveSize serves callers
 * that have a pointer but no length.
 */
#include "platform/media/wave_reader.h"

#include <cstring>

namespace win::media {
namespace {

// None of these three readers checks bounds; the caller must first know that `at` plus 2 or 4
// bytes lies inside the span.
uint16_t U16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(std::span<const uint8_t> b, size_t at)
{
    // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a
    // signed int.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool Is(std::span<const uint8_t> b, size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 48000;

WaveError Fail(std::string text)
{
    return WaveError{"WAV: " + std::move(text)};
}

} // namespace

uint32_t WaveFormat::DurationMs() const
{
    if (samplesPerSec == 0)
        return 0;
    uint64_t frames = Frames();
    // Adding one less than the divisor rounds up: 1102 frames at 11025 Hz last 99.95 ms and give
    // 100. The 64-bit frame count keeps the product from wrapping.
    return static_cast<uint32_t>((frames * 1000 + samplesPerSec - 1) / samplesPerSec);
}

size_t ClaimedWaveSize(const uint8_t* first12)
{
    // The caller vouches for 12 readable bytes; nothing here can check that.
    std::span<const uint8_t> b(first12, 12);
    if (!Is(b, 0, "RIFF") || !Is(b, 8, "WAVE"))
        return 0;
    return size_t{U32(b, 4)} + 8;
}

WaveResult ParseWave(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 12)
        return Fail("file too short for a RIFF header");
    if (!Is(bytes, 0, "RIFF") || !Is(bytes, 8, "WAVE"))
        return Fail("not a RIFF/WAVE file");
    // In 32 bits a size field of 0xfffffffc plus 8 would wrap to 4 and pass the next test.
    uint64_t riffEnd = uint64_t{U32(bytes, 4)} + 8;
    if (riffEnd > bytes.size())
        return Fail("RIFF size " + std::to_string(riffEnd) + " exceeds the " + std::to_string(bytes.size()) +
                    " bytes present");
    // Bytes after the claimed end are ignored, and chunks are measured against that end, not the
    // end of the input.
    std::span<const uint8_t> riff = bytes.first(static_cast<size_t>(riffEnd));

    bool haveFmt = false;
    WaveFormat f;
    size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so they end the walk without an error of
    // their own.
    while (at + 8 <= riff.size()) {
        uint64_t size = U32(riff, at + 4);
        size_t body = at + 8;
        if (body + size > riff.size())
            return Fail("chunk at offset " + std::to_string(at) + " runs past the end of the file");
        if (Is(riff, at, "fmt ")) {
            // The fields read below take up 16 bytes; a longer chunk is accepted and its extra
            // bytes are skipped.
            if (size < 16)
                return Fail("fmt chunk shorter than 16 bytes");
            uint16_t tag = U16(riff, body);
            f.channels = U16(riff, body + 2);
            f.samplesPerSec = U32(riff, body + 4);
            f.blockAlign = U16(riff, body + 12);
            f.bitsPerSample = U16(riff, body + 14);
            if (tag != kFormatPcm)
                return Fail("format tag " + std::to_string(tag) + " is not PCM");
            if (f.channels != 1 && f.channels != 2)
                return Fail(std::to_string(f.channels) + " channels (only mono and stereo play)");
            if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
                return Fail(std::to_string(f.bitsPerSample) + " bits per sample (only 8 and 16 play)");
            if (f.samplesPerSec < kMinRate || f.samplesPerSec > kMaxRate)
                return Fail("sample rate " + std::to_string(f.samplesPerSec) + " Hz is out of range");
            // Together with the checks above this leaves only 1, 2 or 4, so the remainder taken in
            // the data branch never divides by zero.
            if (f.blockAlign != f.channels * f.bitsPerSample / 8)
                return Fail("block align " + std::to_string(f.blockAlign) + " does not match the format");
            haveFmt = true;
        } else if (Is(riff, at, "data")) {
            if (!haveFmt)
                return Fail("data chunk before the fmt chunk");
            // `riff` starts at the first byte of the input, so this offset also holds in the
            // caller's span. The first data chunk ends the parse, and later chunks are not looked
            // at.
            f.dataOffset = body;
            // A trailing part frame is not played.
            f.dataSize = static_cast<size_t>(size) - static_cast<size_t>(size) % f.blockAlign;
            return f;
        }
        // Chunks are padded to even sizes.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    return Fail(haveFmt ? "no data chunk" : "no fmt chunk");
}

} // namespace win::media
