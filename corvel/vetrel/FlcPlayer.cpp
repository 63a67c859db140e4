/*
 * Decodes FLC animations held whole in memory and paints them as 8-bit pictures. Open reads a file
 * and passes its bytes to OpenMemory, which checks the header, prepares the bitmap info and
 * decodes the first frame. After Start, each Step decodes the frame at position_ and moves on, and
 * Rewind leads from the last frame back to the first. Chunks change pixels_ in place and delta
 * chunks hold just the differences, so frames must be decoded in file order. Damaged data makes
 * the decoders return false, which ends loading or playing.
 */
#include "corvel/vetrel/FlcPlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "corvel/vetrel/FlcPainter.h"
#include "platform/kernel/path.h"

namespace {

constexpr size_t kHeaderSize = 128, kFrameHeaderSize = 16, kChunkHeaderSize = 6;
constexpr uint16_t kMagic = 0xAF12, kFrameType = 0xF1FA;
// The largest side a frame may have: more than any screen the table is shown on, and
// what a header claims is allocated before a single pixel of it is read.
constexpr int kMaxSide = 4096;
constexpr uint16_t kColour256 = 4, kDeltaFlc = 7, kColour64 = 11, kDeltaFli = 12, kBlack = 13, kByteRun = 15,
                   kCopy = 16;

// Reads n bytes, at most four, lowest first: 12 AF gives 0xAF12. There is no range check of its
// own, so callers make sure that at + n lies within b.
uint32_t Le(std::span<const uint8_t> b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}

// Reads inside one chunk's data; any read past its end marks the reader failed, so a
// damaged chunk stops the decode instead of reading its neighbour or the heap.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> d) : d_(d) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return d_.size() - at_; }
    uint8_t U8()
    {
        // The failure sticks and further reads give 0, so a decoder may read several values and
        // test Ok() once before using them.
        if (at_ >= d_.size()) {
            ok_ = false;
            return 0;
        }
        return d_[at_++];
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    uint16_t U16()
    {
        // The low byte is read in its own statement because the order of two calls within one
        // expression is not fixed.
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }

private:
    std::span<const uint8_t> d_;
    size_t at_ = 0;
    bool ok_ = true;
};

void Put32(CFlcPlayer::BitmapInfo& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

CFlcPlayer::CFlcPlayer() : painter_(&PaintFlcFrame) {}

// The texts are indexed by error code, so their order must match the codes; a code outside 0 to 6
// gets the first text.
const char* CFlcPlayer::ErrorText(int code)
{
    static const char* const texts[] = {
        "There is no error or the error is undefined.",
        "Could not allocate enough memory.",
        "Could not read the flic header.",
        "Could not open the flic file or the file does not exist.",
        "This file is not a standard FLC file format.",
        "Could not read frame header.",
        "Could not read flic data.",
    };
    return code >= 0 && code <= 6 ? texts[code] : texts[0];
}

// Records the code, releases everything and returns FALSE, so a caller can leave in one statement.
// Close does not touch lastError_, so the code outlives it.
win::BOOL CFlcPlayer::Fail(int code)
{
    lastError_ = code;
    Close();
    return win::FALSE;
}

win::BOOL CFlcPlayer::Open(win::HDC dc, const char* fileName, int x, int y)
{
    Close();
    x_ = x;
    y_ = y;
    // The smart pointer closes the file on every way out, including the early returns below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(win::fopen(fileName, "rb"), std::fclose);
    if (!f)
        return Fail(kCannotOpen);
    std::vector<uint8_t> bytes;
    try {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory);
    }
    // fread returns 0 at the end of the file and on an error alike; this test keeps a partly read
    // file from being decoded.
    if (std::ferror(f.get()))
        return Fail(kCannotOpen);
    return OpenMemory(dc, std::move(bytes), x, y);
}

// Takes over the file's bytes and leaves the player loaded with its first frame decoded, but not
// playing. Each failure goes through Fail, so no half-opened state remains.
win::BOOL CFlcPlayer::OpenMemory(win::HDC dc, std::vector<uint8_t> file, int x, int y)
{
    Close();
    x_ = x;
    y_ = y;
    file_ = std::move(file);
    if (file_.size() < kHeaderSize)
        return Fail(kBadHeader);
    const std::span<const uint8_t> h(file_.data(), kHeaderSize);
    if (Le(h, 4, 2) != kMagic)
        return Fail(kNotFlc);
    const int frames = static_cast<int>(Le(h, 6, 2));
    width_ = static_cast<int>(Le(h, 8, 2));
    height_ = static_cast<int>(Le(h, 10, 2));
    // A header without frames or pixels describes nothing to play, one wider or taller
    // than a screen nothing that can be shown.
    if (frames == 0 || width_ == 0 || height_ == 0 || width_ > kMaxSide || height_ > kMaxSide)
        return Fail(kNotFlc);

    bitmapInfo_.fill(0);
    // The offsets are those of BITMAPINFOHEADER, 40 bytes long. The colour table follows at byte
    // 40, where Colours fills it in.
    Put32(bitmapInfo_, 0, 40);
    Put32(bitmapInfo_, 4, static_cast<uint32_t>(width_));
    Put32(bitmapInfo_, 8, static_cast<uint32_t>(-height_)); // negative: rows top-down
    bitmapInfo_[12] = 1;                                    // planes
    bitmapInfo_[14] = 8;                                    // bits per pixel
    Put32(bitmapInfo_, 24, 1000);                           // pixels per metre
    Put32(bitmapInfo_, 28, 1000);
    // Until the palette defines an index, pixels of that colour are stored as 0.
    colourMap_.fill(0);

    frameOffset1_ = Le(h, 80, 4);
    frameOffset2_ = Le(h, 84, 4);
    // The first frame is checked before the frame buffer is allocated.
    if (!FrameAt(frameOffset1_))
        return Fail(kBadFrameHeader);
    // A zero offset means that the second frame follows the first directly: a first frame at 128
    // of 1000 bytes puts it at 1128. FrameAt has already shown that the size field can be read.
    if (frameOffset2_ == 0)
        frameOffset2_ = frameOffset1_ + Le(file_, frameOffset1_, 4);
    try {
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory);
    }
    position_ = frameOffset1_;
    // The palette is taken from the first frame alone; colour chunks met later, also when
    // rewinding, are skipped.
    paletteAllowed_ = true;
    const bool ok = DecodeFrame(dc);
    paletteAllowed_ = false;
    if (!ok)
        return Fail(lastError_);
    position_ = frameOffset2_;
    frameCounter_ = 0;
    loaded_ = true;
    // With 10 frames this is 9: eight steps move forward, and the ninth decodes the tenth frame
    // and goes straight back to the first.
    lastFrame_ = frames - 1;
    return win::TRUE;
}

void CFlcPlayer::Close()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(pixels_);
    std::vector<uint8_t>().swap(file_);
    loaded_ = false;
    playing_ = false;
    position_ = 0;
}

void CFlcPlayer::Start(win::HDC dc)
{
    if (!loaded_)
        return;
    // Standing on the last frame calls for a rewind first. A file of one frame has lastFrame_ 0,
    // so it is rewound on each start.
    if (frameCounter_ == lastFrame_ && !Rewind(dc))
        return;
    playing_ = true;
    visible_ = true;
}

win::BOOL CFlcPlayer::Step(win::HDC dc)
{
    // Not playing is no error, so a timer may go on calling Step after a stop.
    if (!playing_)
        return win::TRUE;
    if (!DecodeFrame(dc)) {
        playing_ = false;
        return win::FALSE;
    }
    ++frameCounter_;
    // Back to the first frame within the same tick; ">=" so a one-frame file loops too.
    if (frameCounter_ >= lastFrame_ && !Rewind(dc))
        return win::FALSE;
    return win::TRUE;
}

// Decodes the first frame again and points position_ at the second. Changing the counter alone
// would not do, as the next deltas expect the first picture in pixels_.
win::BOOL CFlcPlayer::Rewind(win::HDC dc)
{
    if (!loaded_)
        return win::FALSE;
    position_ = frameOffset1_;
    if (!DecodeFrame(dc)) {
        playing_ = false;
        return win::FALSE;
    }
    position_ = frameOffset2_;
    frameCounter_ = 0;
    return win::TRUE;
}

void CFlcPlayer::Redraw(win::HDC dc)
{
    if (loaded_)
        Paint(dc);
}

// Tells whether a whole frame lies at this offset: its header fits, its type is right and its
// stated size stays within the file. DecodeFrame relies on this for its own reads.
bool CFlcPlayer::FrameAt(size_t at) const
{
    // The offset is compared first, because the subtraction would wrap around for one beyond the
    // end.
    if (at > file_.size() || file_.size() - at < kFrameHeaderSize)
        return false;
    const size_t size = Le(file_, at, 4);
    const uint16_t type = static_cast<uint16_t>(Le(file_, at + 4, 2));
    return type == kFrameType && size >= kFrameHeaderSize && size <= file_.size() - at;
}

bool CFlcPlayer::DecodeFrame(win::HDC dc)
{
    if (!FrameAt(position_)) {
        lastError_ = kBadFrameHeader;
        return false;
    }
    const size_t size = Le(file_, position_, 4);
    const uint16_t chunks = static_cast<uint16_t>(Le(file_, position_ + 6, 2));
    const size_t start = position_;
    // The position moves past the frame before any chunk is decoded, so Step needs no advance of
    // its own.
    position_ += size;
    if (size > kFrameHeaderSize) {
        const std::span<const uint8_t> frame(file_.data() + start + kFrameHeaderSize,
                                             size - kFrameHeaderSize);
        size_t at = 0;
        for (int i = 0; i < chunks; ++i) {
            // The offset at never exceeds the frame's size, so the subtraction cannot wrap.
            if (frame.size() - at < kChunkHeaderSize) {
                lastError_ = kBadData;
                return false;
            }
            const size_t chunkSize = Le(frame, at, 4);
            const uint16_t chunkType = static_cast<uint16_t>(Le(frame, at + 4, 2));
            // The size includes the chunk's own 6-byte header. A smaller one would break the
            // subtraction below, and a zero would keep the loop on the same chunk.
            if (chunkSize < kChunkHeaderSize || chunkSize > frame.size() - at) {
                lastError_ = kBadData;
                return false;
            }
            if (!DecodeChunk(chunkType, frame.subspan(at + kChunkHeaderSize, chunkSize - kChunkHeaderSize))) {
                lastError_ = kBadData;
                return false;
            }
            at += chunkSize;
        }
    }
    // Painting waits until all chunks are in. A frame without chunks repeats the previous picture.
    if (visible_)
        Paint(dc);
    return true;
}

bool CFlcPlayer::DecodeChunk(uint16_t type, std::span<const uint8_t> data)
{
    switch (type) {
    case kColour256:
        // A palette that is not wanted counts as decoded without being looked at, so playing goes
        // on.
        return !paletteAllowed_ || Colours(data, false);
    case kColour64:
        return !paletteAllowed_ || Colours(data, true);
    case kDeltaFlc:
        return DeltaFlc(data);
    case kDeltaFli:
        return DeltaFli(data);
    case kBlack:
        std::fill(pixels_.begin(), pixels_.end(), colourMap_[0]);
        return true;
    case kByteRun:
        return ByteRun(data);
    case kCopy:
        return Copy(data);
    default:
        return true; // thumbnails and other chunks are not ours
    }
}

// Pixels outside the picture are dropped, so the line decoders can follow any skip or run without
// checks. The 64-bit coordinates keep long sums of skips from overflowing.
void CFlcPlayer::Put(int64_t x, int64_t y, uint8_t colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
        colourMap_[colour];
}

bool CFlcPlayer::Colours(std::span<const uint8_t> data, bool sixBit)
{
    Reader r(data);
    const uint16_t packets = r.U16();
    int index = 0;
    for (int p = 0; p < packets && r.Ok(); ++p) {
        // A packet first skips some indices and then gives a count, where 0 stands for 256. Skip 0
        // with count 0 fills the whole table; skip 16 with count 0 would end at 272 and is
        // refused.
        index += r.U8();
        int count = r.U8();
        if (count == 0)
            count = 256;
        // Every colour index stays inside the 256-entry table.
        if (index + count > 256)
            return false;
        for (int i = 0; i < count; ++i) {
            // Values in braces are read from left to right, so red, green and blue arrive in file
            // order.
            uint8_t rgb[3] = {r.U8(), r.U8(), r.U8()};
            if (!r.Ok())
                return false;
            if (sixBit)
                for (uint8_t& c : rgb)
                    c = static_cast<uint8_t>((c & 0x3f) << 2 | (c & 0x3f) >> 4);
            // A table entry is four bytes in the order blue, green, red, zero; index 2 starts at
            // byte 48.
            const size_t at = 40 + static_cast<size_t>(index) * 4;
            bitmapInfo_[at] = rgb[2];
            bitmapInfo_[at + 1] = rgb[1];
            bitmapInfo_[at + 2] = rgb[0];
            bitmapInfo_[at + 3] = 0;
            colourMap_[index] = static_cast<uint8_t>(index);
            ++index;
        }
    }
    if (!r.Ok())
        return false;
    // This is the header's count of colours used. For a full table it stays 0, which a DIB takes
    // as all 256.
    if (index < 256)
        Put32(bitmapInfo_, 32, static_cast<uint32_t>(index));
    return true;
}

// Applies word-aligned differences to the picture. The line count covers encoded lines; skipped
// ones are not part of it.
bool CFlcPlayer::DeltaFlc(std::span<const uint8_t> data)
{
    Reader r(data);
    const uint16_t lines = r.U16();
    int64_t y = 0;
    for (int l = 0; l < lines && r.Ok(); ++l) {
        uint16_t word = r.U16();
        // Opcodes before the packet count: line skips and the odd last pixel.
        while (r.Ok() && (word & 0xC000) == 0xC000) {
            // Read as a signed number the word is minus the lines to skip: 0xFFFD is -3, so y
            // grows by 3.
            y += -static_cast<int16_t>(word);
            word = r.U16();
        }
        if ((word & 0xC000) == 0x8000) {
            // Packets write pixels in pairs, so the last pixel of an odd width comes in the low
            // byte here, and the packet count follows in the next word.
            Put(width_ - 1, y, static_cast<uint8_t>(word & 0xff));
            word = r.U16();
        }
        int64_t x = 0;
        for (int p = 0; p < word && r.Ok(); ++p) {
            x += r.U8();
            // A positive count is followed by that many pixel pairs; a negative one repeats a
            // single pair, so -3 paints six pixels. Zero makes the packet a mere skip.
            const int count = r.S8();
            if (count > 0) {
                for (int i = 0; i < count; ++i) {
                    const uint8_t a = r.U8(), b = r.U8();
                    if (!r.Ok())
                        break;
                    Put(x++, y, a);
                    Put(x++, y, b);
                }
            } else if (count < 0) {
                const uint8_t a = r.U8(), b = r.U8();
                for (int i = 0; i < -count && r.Ok(); ++i) {
                    Put(x++, y, a);
                    Put(x++, y, b);
                }
            }
        }
        ++y;
    }
    return r.Ok();
}

// The byte-wise delta: it names its first line and then changes consecutive lines. Positive counts
// copy single pixels, negative ones repeat one, so -5 paints five alike.
bool CFlcPlayer::DeltaFli(std::span<const uint8_t> data)
{
    Reader r(data);
    int64_t y = r.U16();
    const uint16_t lines = r.U16();
    for (int l = 0; l < lines && r.Ok(); ++l, ++y) {
        const uint8_t packets = r.U8();
        int64_t x = 0;
        for (int p = 0; p < packets && r.Ok(); ++p) {
            x += r.U8();
            const int count = r.S8();
            if (count > 0) {
                for (int i = 0; i < count && r.Ok(); ++i) {
                    const uint8_t v = r.U8();
                    if (r.Ok())
                        Put(x++, y, v);
                }
            } else {
                const uint8_t v = r.U8();
                for (int i = 0; i < -count && r.Ok(); ++i)
                    Put(x++, y, v);
            }
        }
    }
    return r.Ok();
}

// Fills the picture line by line. The sign works the other way round than in the deltas: negative
// counts copy pixels, positive ones repeat one.
bool CFlcPlayer::ByteRun(std::span<const uint8_t> data)
{
    Reader r(data);
    for (int y = 0; y < height_ && r.Ok(); ++y) {
        r.U8(); // the packet count: only a hint, lines are filled by width
        int x = 0;
        // Each round reads at least one byte, so even zero counts end when the data does. A run
        // beyond the width is clipped by Put and does not spill into the next line.
        while (x < width_ && r.Ok()) {
            const int count = r.S8();
            if (count < 0) {
                for (int i = 0; i < -count && r.Ok(); ++i) {
                    const uint8_t v = r.U8();
                    if (r.Ok())
                        Put(x++, y, v);
                }
            } else {
                const uint8_t v = r.U8();
                for (int i = 0; i < count && r.Ok(); ++i)
                    Put(x++, y, v);
            }
        }
    }
    return r.Ok();
}

bool CFlcPlayer::Copy(std::span<const uint8_t> data)
{
    // Short data is refused before a pixel changes; bytes beyond the picture are ignored.
    if (data.size() < pixels_.size())
        return false;
    for (size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = colourMap_[data[i]];
    return true;
}

void CFlcPlayer::Paint(win::HDC dc)
{
    if (!painter_ || pixels_.empty())
        return;
    // Rows are cut to a multiple of 4 pixels; the last width mod 4 columns are not shown.
    const int paintWidth = width_ & ~3;
    if (paintWidth == 0)
        return;
    // The cut width goes into a copy, so bitmapInfo_ keeps the true one.
    BitmapInfo info = bitmapInfo_;
    Put32(info, 4, static_cast<uint32_t>(paintWidth));
    if (paintWidth == width_) {
        painter_(dc, x_, y_, info, pixels_, paintWidth, height_);
        return;
    }
    // DIB rows must start at multiples of four bytes. A width of 10 is shown as 8, so the first 8
    // bytes of each row are packed together.
    std::vector<uint8_t> packed(static_cast<size_t>(paintWidth) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + static_cast<long>(y) * width_, paintWidth,
                    packed.begin() + static_cast<long>(y) * paintWidth);
    painter_(dc, x_, y_, info, packed, paintWidth, height_);
}
