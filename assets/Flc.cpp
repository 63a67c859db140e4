/*
 * Encodes equally sized indexed frames as one FLC byte stream. WriteFlc checks the frames, then
 * builds each one through Frame and Chunk: the first whole and run-length coded, the later ones as
 * differences from their predecessor, so they only decode correctly in sequence. Sizes and counts
 * that are known late are written as zero and patched once the data behind them exists.
 */
#include "assets/Flc.h"

#include "assets/Error.h"

namespace assets {
namespace {

// Writes one row as packets: a positive count repeats the next byte, a negative one copies that
// many bytes. The row 5 5 5 5 1 2 2 becomes 04 05, then FD 01 02 02, after a packet count of 2.
void ByteRunLine(ByteWriter& w, const uint8_t* row, int width)
{
    ByteWriter line;
    int packets = 0;
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 127 && row[x + run] == row[x])
            ++run;
        // A run of two is left to the literals unless it ends the row. Reaching the literal branch
        // means no run of three starts at x, so at least one byte is taken and the loop advances.
        if (run >= 3 || x + run == width) {
            line.U8(static_cast<uint32_t>(run));
            line.U8(row[x]);
            x += run;
        } else {
            // Literal bytes up to the next run of three.
            int lit = 0;
            while (x + lit < width && lit < 127) {
                if (x + lit + 2 < width && row[x + lit] == row[x + lit + 1] &&
                    row[x + lit] == row[x + lit + 2])
                    break;
                ++lit;
            }
            line.U8(static_cast<uint32_t>(static_cast<uint8_t>(-lit)));
            line.Raw({row + x, static_cast<size_t>(lit)});
            x += lit;
        }
        ++packets;
    }
    // The packet count is only a hint (a line can need more than 255 packets).
    w.U8(static_cast<uint32_t>(packets > 255 ? 0 : packets));
    w.Raw(line.Data());
}

// Packs two neighbouring pixels, the left one in the low byte.
uint16_t Word(const uint8_t* row, int wordIndex)
{
    return static_cast<uint16_t>(row[2 * wordIndex] | (row[2 * wordIndex + 1] << 8));
}

// The stored size covers the header and the padding byte that keeps chunks even: a 7-byte body
// gives 6 + 7 + 1 = 14.
void Chunk(ByteWriter& frame, uint16_t type, const Bytes& body)
{
    const size_t size = flc::kChunkHeaderSize + body.size() + (body.size() & 1);
    frame.U32(static_cast<uint32_t>(size));
    frame.U16(type);
    frame.Raw(body);
    if (body.size() & 1)
        frame.U8(0);
}

// An empty chunk list is valid and gives a bare 16-byte header, which WriteFlc uses for a frame
// that changes nothing.
Bytes Frame(const std::vector<std::pair<uint16_t, Bytes>>& chunks)
{
    ByteWriter w;
    w.U32(0);
    w.U16(flc::kFrameType);
    w.U16(static_cast<uint32_t>(chunks.size()));
    w.Zeros(8);
    for (const auto& [type, body] : chunks)
        Chunk(w, type, body);
    w.PatchU32(0, static_cast<uint32_t>(w.Size()));
    return w.Take();
}

} // namespace

Bytes EncodeByteRun(const IndexedImage& frame)
{
    ByteWriter w;
    for (int y = 0; y < frame.height; ++y)
        ByteRunLine(w, &frame.pixels[static_cast<size_t>(y) * frame.width], frame.width);
    return w.Take();
}

// Both pictures must have the same size, since the current width also indexes the previous rows.
// `lines` returns the number of changed rows; 0 tells the caller that no delta chunk is needed.
Bytes EncodeDeltaFlc(const IndexedImage& previous, const IndexedImage& current, int& lines)
{
    const int width = current.width, words = width / 2;
    ByteWriter w;
    w.U16(0); // line count, patched
    lines = 0;
    int skip = 0;
    for (int y = 0; y < current.height; ++y) {
        const uint8_t* p = &previous.pixels[static_cast<size_t>(y) * width];
        const uint8_t* c = &current.pixels[static_cast<size_t>(y) * width];
        bool same = true;
        for (int x = 0; x < width && same; ++x)
            same = p[x] == c[x];
        if (same) {
            ++skip;
            continue;
        }
        // Skipped rows are written only ahead of a changed one, so unchanged rows at the bottom
        // cost nothing. Three skipped rows give 0xFFFD and do not add to the line count.
        if (skip)
            w.U16(static_cast<uint16_t>(-skip)); // top bits 11: lines to skip
        skip = 0;
        // Words cover pixel pairs only: at width 7 they reach pixels 0 to 5, and pixel 6 travels
        // here. If it alone changed, the row still counts, with zero packets.
        if ((width & 1) && p[width - 1] != c[width - 1])
            w.U16(0x8000u | c[width - 1]); // top bits 10: the odd last pixel
        // Packets are buffered because their count has to precede them.
        ByteWriter packets;
        int count = 0, pos = 0; // pos in words
        while (true) {
            int next = pos;
            while (next < words && Word(p, next) == Word(c, next))
                ++next;
            if (next >= words)
                break;
            int gap = next - pos;
            // A skip byte counts pixels: gaps beyond 254 are bridged by copying unchanged words.
            if (gap > 127) {
                // Skips 127 words and copies none, then measures the gap again. A gap of 300 words
                // takes two of these packets and a final skip of 92 pixels.
                packets.U8(254);
                packets.U8(0);
                ++count;
                pos += 127;
                continue;
            }
            // Only the current row is compared here, so a run may also cover words that did not
            // change.
            int run = 1;
            while (next + run < words && run < 127 && Word(c, next + run) == Word(c, next))
                ++run;
            packets.U8(static_cast<uint32_t>(gap * 2));
            if (run >= 2) {
                packets.U8(static_cast<uint32_t>(static_cast<uint8_t>(-run)));
                packets.U16(Word(c, next));
                pos = next + run;
            } else {
                // Copying stops at two unchanged words in a row, or at one that ends the row. A
                // lone unchanged word is copied along, since a new packet's skip and count bytes
                // would take the same two bytes.
                int lit = 0;
                while (next + lit < words && lit < 127) {
                    if (Word(p, next + lit) == Word(c, next + lit) &&
                        (next + lit + 1 >= words || Word(p, next + lit + 1) == Word(c, next + lit + 1)))
                        break;
                    ++lit;
                }
                packets.U8(static_cast<uint32_t>(lit));
                for (int i = 0; i < lit; ++i)
                    packets.U16(Word(c, next + i));
                pos = next + lit;
            }
            ++count;
        }
        w.U16(static_cast<uint32_t>(count));
        w.Raw(packets.Data());
        ++lines;
    }
    w.PatchU16(0, static_cast<uint32_t>(lines));
    return w.Take();
}

Bytes WriteFlc(const std::vector<IndexedImage>& frames, const Palette& palette, const FlcOptions& options)
{
    if (frames.empty())
        throw AssetError("FLC: no frames");
    const int width = frames[0].width, height = frames[0].height;
    // Width, height and frame count are stored in 16-bit header fields.
    if (width <= 0 || height <= 0 || width > 0xffff || height > 0xffff || frames.size() > 0xffff)
        throw AssetError("FLC: frame size or count out of range");
    for (const auto& f : frames)
        if (f.width != width || f.height != height)
            throw AssetError("FLC: frames differ in size");

    Bytes colours;
    {
        ByteWriter c;
        c.U16(1);
        c.U8(0);
        c.U8(0); // 0 means 256 colours
        for (const Rgb& rgb : palette.colours) {
            c.U8(rgb.r);
            c.U8(rgb.g);
            c.U8(rgb.b);
        }
        colours = c.Take();
    }
    std::vector<Bytes> out;
    out.push_back(Frame({{flc::kColour256, colours}, {flc::kByteRun, EncodeByteRun(frames[0])}}));
    const auto delta = [](const IndexedImage& a, const IndexedImage& b) {
        int lines = 0;
        Bytes d = EncodeDeltaFlc(a, b, lines);
        return lines ? Frame({{flc::kDeltaFlc, d}}) : Frame({});
    };
    // Each delta builds on the frame before it, so the order of `out` is the playing order.
    for (size_t i = 1; i < frames.size(); ++i)
        out.push_back(delta(frames[i - 1], frames[i]));
    // Leads from the last picture back to the first, so a loop can go on with the second frame
    // without decoding the first again.
    if (options.ringFrame)
        out.push_back(delta(frames.back(), frames.front()));

    ByteWriter w;
    w.U32(0); // size, patched
    w.U16(flc::kMagic);
    w.U16(static_cast<uint32_t>(frames.size())); // the ring frame is not counted
    w.U16(static_cast<uint32_t>(width));
    w.U16(static_cast<uint32_t>(height));
    w.U16(8); // depth
    w.U16(3); // flags: written completely
    w.U32(options.speedMs);
    w.U16(0);
    w.Zeros(16); // created, creator, updated, updater: no time stamps, so builds repeat
    w.U16(1);    // aspect
    w.U16(1);
    w.Zeros(38);
    const uint32_t frame1 = flc::kHeaderSize;
    w.U32(frame1);
    // The second frame directly follows the first: a first frame of 1000 bytes puts it at 1128.
    w.U32(options.writeFrame2Offset ? frame1 + static_cast<uint32_t>(out[0].size()) : 0);
    w.Zeros(40);
    for (const auto& f : out)
        w.Raw(f);
    w.PatchU32(0, static_cast<uint32_t>(w.Size()));
    return w.Take();
}

} // namespace assets
