/*
 * Converts between float samples and the bytes of PCM WAV files. WriteWav produces a fixed 44-byte
 * header and one channel; WriteWavOfSize works out the sample count for a wanted file size and
 * hands over to it. ReadWav walks the chunks of a file until the first data chunk and mixes its
 * channels into one.
 */
#include "assets/Wav.h"

#include <algorithm>
#include <cmath>

#include "assets/Error.h"

namespace assets {

Bytes WriteWav(std::span<const float> samples, int bits, int rate)
{
    if (bits != 8 && bits != 16)
        throw AssetError("WAV: " + std::to_string(bits) + " bits per sample is not written");
    const uint32_t bytesPer = static_cast<uint32_t>(bits / 8);
    const uint32_t data = static_cast<uint32_t>(samples.size()) * bytesPer;
    ByteWriter w;
    w.Text("RIFF");
    // Counts everything after these first 8 bytes, padding included. Three 8-bit samples give 36 +
    // 3 + 1 = 40 in a file of 48 bytes, while the data chunk's own size stays 3.
    w.U32(36 + data + (data & 1));
    w.Text("WAVE");
    w.Text("fmt ");
    w.U32(16);
    w.U16(1); // PCM
    w.U16(1); // mono
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate) * bytesPer);
    w.U16(bytesPer);
    w.U16(static_cast<uint32_t>(bits));
    w.Text("data");
    w.U32(data);
    for (float s : samples) {
        const float v = std::clamp(s, -1.0f, 1.0f);
        // Full scale is 127 or 32767 steps both ways, so -1, 0 and 1 become 1, 128 and 255 in 8
        // bits.
        if (bits == 8)
            w.U8(static_cast<uint32_t>(std::lround(128 + v * 127)));
        else
            w.U16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)))));
    }
    if (data & 1)
        w.U8(0); // RIFF chunks are padded to even length
    return w.Take();
}

Bytes WriteWavOfSize(std::span<const float> samples, int bits, size_t fileBytes, int rate)
{
    const size_t bytesPer = static_cast<size_t>(bits / 8);
    // An odd count of 8-bit samples gets a padding byte, so 47 bytes cannot be had: 3 samples make
    // 48.
    if (fileBytes < 44 || (fileBytes - 44) % bytesPer != 0 || (bits == 8 && (fileBytes - 44) % 2 != 0))
        throw AssetError("WAV: no " + std::to_string(bits) + "-bit file is exactly " +
                         std::to_string(fileBytes) + " bytes");
    std::vector<float> s(samples.begin(), samples.end());
    s.resize((fileBytes - 44) / bytesPer, 0.0f);
    return WriteWav(s, bits, rate);
}

namespace {
// Does no bounds check; callers must make sure that at + n lies within b.
uint32_t Le(std::span<const uint8_t> b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}
} // namespace

std::optional<PcmSound> ReadWav(std::span<const uint8_t> file, std::string& error)
{
    // Ids are compared as little-endian numbers, so their letters appear reversed: "RIFF" reads as
    // 0x46464952.
    if (file.size() < 12 || Le(file, 0, 4) != 0x46464952u || Le(file, 8, 4) != 0x45564157u) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    PcmSound out;
    size_t at = 12;
    bool haveFmt = false;
    while (at + 8 <= file.size()) {
        const uint32_t id = Le(file, at, 4);
        uint64_t size = Le(file, at + 4, 4);
        at += 8;
        const uint64_t avail = file.size() - at;
        // Streamed files leave the data size at 0 or all ones: the data runs to the end.
        if (id == 0x61746164u && (size == 0 || size > avail))
            size = avail;
        // A data chunk was cut to fit just above, so only other chunks can fail here.
        if (size > avail) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        if (id == 0x20746d66u) { // "fmt "
            // The size test comes first because the fields read below reach up to byte 16 of the
            // chunk.
            if (size < 16 || Le(file, at, 2) != 1) {
                error = "not PCM";
                return std::nullopt;
            }
            out.channels = static_cast<int>(Le(file, at + 2, 2));
            out.rate = static_cast<int>(Le(file, at + 4, 4));
            out.bits = static_cast<int>(Le(file, at + 14, 2));
            if (out.channels < 1 || (out.bits != 8 && out.bits != 16)) {
                error = "unsupported sample format";
                return std::nullopt;
            }
            haveFmt = true;
        } else if (id == 0x61746164u) { // "data"
            if (!haveFmt) {
                error = "data before fmt";
                return std::nullopt;
            }
            const size_t frame = static_cast<size_t>(out.channels) * (out.bits / 8);
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo hold two frames of 4.
            for (size_t f = 0; f + frame <= size; f += frame) {
                float sum = 0;
                for (int ch = 0; ch < out.channels; ++ch) {
                    const size_t p = at + f + static_cast<size_t>(ch) * (out.bits / 8);
                    sum += out.bits == 8 ? (file[p] - 128) / 128.0f
                                         : static_cast<int16_t>(Le(file, p, 2)) / 32768.0f;
                }
                out.samples.push_back(sum / out.channels);
            }
            return out;
        }
        // Skips the padding byte that the size leaves out; a 5-byte chunk takes up 6.
        at += size + (size & 1);
    }
    error = "no data chunk";
    return std::nullopt;
}

} // namespace assets
