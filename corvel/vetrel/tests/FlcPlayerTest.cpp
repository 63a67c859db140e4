/*
 * Plays generated and hand-made animations from memory, then compares the player's pixels, frame
 * counter and painted rows with the source images. Opening decodes the first frame without
 * painting it; Start then allows Step, and each step decodes and paints the next frame. The step
 * that reaches the last frame also goes on to the first, so a loop of n frames takes n - 1 steps.
 * Damaged files check that a bad header or first frame is refused at opening, while a bad later
 * frame stops playing.
 */
#include "corvel/vetrel/FlcPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "assets/Bytes.h"
#include "assets/Flc.h"

namespace {

using assets::Bytes;
using assets::IndexedImage;

// The three channels of a colour differ, so swapped bytes are noticed. Colour 3 is red 3, green 86
// and blue 252; reading blue for red would give 252.
assets::Palette TestPalette()
{
    assets::Palette p;
    p.used = 256;
    for (int i = 0; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x55),
                        static_cast<uint8_t>(255 - i)};
    return p;
}

// Frames that exercise every encoder path: long unchanged gaps (over 254 pixels), runs,
// literal words, the odd last column alone, unchanged lines and an unchanged frame.
std::vector<IndexedImage> TestFrames(int w, int h, int count)
{
    // The fixed seed gives the same images on each run. Starting with only four pixel values makes
    // both short runs and mixed stretches likely.
    std::mt19937 rng(7);
    std::vector<IndexedImage> frames;
    IndexedImage f(w, h);
    for (auto& p : f.pixels)
        p = static_cast<uint8_t>(rng() % 4);
    frames.push_back(f);
    for (int i = 1; i < count; ++i) {
        // Frame 3 repeats frame 2, because the image is kept across rounds and each round only
        // changes parts of it.
        if (i == 3) {
            frames.push_back(f); // no change at all
            continue;
        }
        const int y = static_cast<int>(rng() % h);
        f.At(w - 1, y) = static_cast<uint8_t>(200 + i); // only the last pixel of a line
        for (int k = 0; k < 30; ++k)
            f.At(static_cast<int>(rng() % w), static_cast<int>(rng() % h)) = static_cast<uint8_t>(rng());
        for (int x = 2; x < 40 && x < w; ++x)
            f.At(x, (y + 3) % h) = static_cast<uint8_t>(i);     // a run
        f.At(w - 3, (y + 5) % h) = static_cast<uint8_t>(i + 9); // far from the run on its line
        frames.push_back(f);
    }
    return frames;
}

struct Painted {
    std::vector<std::vector<uint8_t>> frames;
    int width = 0, height = 0, x = 0, y = 0;
};

// The painter keeps a reference, so the capture must outlive the player's painting. It also checks
// the header it is handed: bytes 4 and 5 are the low half of the width and bytes 8 to 11 the
// height, negative for rows stored from the top.
void Capture(CFlcPlayer& p, Painted& out)
{
    p.SetPainter([&out](win::HDC, int x, int y, const CFlcPlayer::BitmapInfo& info,
                        std::span<const uint8_t> rows, int w, int h) {
        out.frames.emplace_back(rows.begin(), rows.end());
        out.width = w;
        out.height = h;
        out.x = x;
        out.y = y;
        EXPECT_EQ(static_cast<int32_t>(info[8] | info[9] << 8 | info[10] << 16 | info[11] << 24), -h)
            << "top-down";
        EXPECT_EQ(info[4] | info[5] << 8, w);
    });
}

// Keeps the left columns of each row and joins the rows without gaps, as the painter receives
// them. The width asked for must not exceed the image's own.
std::vector<uint8_t> Cut(const IndexedImage& f, int width)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < f.height; ++y)
        out.insert(out.end(), f.pixels.begin() + y * f.width, f.pixels.begin() + y * f.width + width);
    return out;
}

TEST(FlcPlayer, PlaysAGeneratedFileFrameForFrameAndLoops)
{
    for (bool frame2Offset : {true, false}) {
        const int w = 601, h = 9, n = 8; // width over 2 x 254 and odd
        const auto frames = TestFrames(w, h, n);
        assets::FlcOptions o;
        o.writeFrame2Offset = frame2Offset;
        CFlcPlayer p;
        Painted painted;
        Capture(p, painted);
        ASSERT_TRUE(p.OpenMemory(nullptr, assets::WriteFlc(frames, TestPalette(), o), 5, 6)) << p.LastError();
        EXPECT_TRUE(painted.frames.empty()) << "the first decode is not painted";
        EXPECT_EQ(p.Pixels(), frames[0].pixels);
        EXPECT_EQ(p.LastFrame(), n - 1);
        // The colour table follows the 40-byte header with four bytes a colour in the order blue,
        // green, red. Colour 3 thus has its red at 40 + 12 + 2 = 54.
        EXPECT_EQ(p.Info()[40 + 3 * 4 + 2], 3) << "red of colour 3";
        p.Start(nullptr);
        // Six steps show frames 1 to 6. The seventh, below, paints frame 7 and then frame 0, which
        // makes eight painted frames in all.
        for (int i = 1; i < n - 1; ++i) {
            ASSERT_TRUE(p.Step(nullptr));
            EXPECT_EQ(p.Pixels(), frames[i].pixels) << "frame " << i;
            EXPECT_EQ(p.FrameCounter(), i);
        }
        ASSERT_TRUE(p.Step(nullptr)); // the last frame, then straight back to the first
        EXPECT_EQ(p.FrameCounter(), 0);
        EXPECT_EQ(p.Pixels(), frames[0].pixels);
        ASSERT_EQ(painted.frames.size(), static_cast<size_t>(n));
        EXPECT_EQ(painted.width, 600) << "rows cut to a multiple of 4";
        EXPECT_EQ(painted.x, 5);
        EXPECT_EQ(painted.y, 6);
        // Painted entry 0 is frame 1, as the frame decoded at opening was never painted.
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(painted.frames[i - 1], Cut(frames[i], 600)) << "painted frame " << i;
        EXPECT_EQ(painted.frames.back(), Cut(frames[0], 600));
        ASSERT_TRUE(p.Step(nullptr)); // second time round
        EXPECT_EQ(p.Pixels(), frames[1].pixels);
    }
}

TEST(FlcPlayer, RefusesBadFilesWithTheirErrorCodes)
{
    const Bytes good = assets::WriteFlc(TestFrames(8, 4, 3), TestPalette());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int error;
    };
    // The file header is 128 bytes, with the magic at 4, frame count at 6, width at 8, height at
    // 10 and the first frame's offset at 80. A 16-byte frame header follows, so the first chunk
    // starts at 144. Its 778 bytes are 6 of header, 4 of counts and 256 * 3 of colours, which puts
    // the next chunk's size at 144 + 778.
    const Case cases[] = {
        {"short header", [](Bytes& b) { b.resize(100); }, CFlcPlayer::kBadHeader},
        {"wrong magic", [](Bytes& b) { b[4] = 0x11; }, CFlcPlayer::kNotFlc},
        {"no frames", [](Bytes& b) { b[6] = b[7] = 0; }, CFlcPlayer::kNotFlc},
        {"wider than a screen", [](Bytes& b) { b[9] = 0xff; }, CFlcPlayer::kNotFlc},
        {"taller than a screen", [](Bytes& b) { b[10] = b[11] = 0xff; }, CFlcPlayer::kNotFlc},
        {"a screen-sized header and no frame",
         [](Bytes& b) {
             // Both sides become 0x1000 = 4096, which the size check accepts. Only 2 bytes remain
             // after the file header, so the failure must come from the missing frame header.
             b[8] = b[10] = 0;
             b[9] = b[11] = 0x10;
             b.resize(130);
         },
         CFlcPlayer::kBadFrameHeader},
        {"frame 1 past the end", [](Bytes& b) { b[82] = 0x40; }, CFlcPlayer::kBadFrameHeader},
        {"wrong frame type", [](Bytes& b) { b[128 + 4] = 0; }, CFlcPlayer::kBadFrameHeader},
        {"frame larger than the file", [](Bytes& b) { b[128 + 2] = 0x10; }, CFlcPlayer::kBadFrameHeader},
        {"chunk larger than its frame", [](Bytes& b) { b[128 + 16 + 2] = 0x10; }, CFlcPlayer::kBadData},
        {"colours past index 255", [](Bytes& b) { b[128 + 16 + 8] = 1; }, CFlcPlayer::kBadData},
        {"byte run cut short", [](Bytes& b) { b[128 + 16 + 778] = 8; }, CFlcPlayer::kBadData},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        c.damage(b);
        CFlcPlayer p;
        EXPECT_FALSE(p.OpenMemory(nullptr, b, 0, 0)) << c.what;
        EXPECT_EQ(p.LastError(), c.error) << c.what;
        EXPECT_FALSE(p.IsLoaded()) << c.what;
        // Starting a player that holds no file must leave it stopped.
        p.Start(nullptr);
        EXPECT_FALSE(p.IsPlaying()) << c.what;
    }
    CFlcPlayer p;
    EXPECT_FALSE(p.Open(nullptr, "/nonexistent/flc/wheel.flc", 0, 0));
    EXPECT_EQ(p.LastError(), CFlcPlayer::kCannotOpen);
    EXPECT_STREQ(CFlcPlayer::ErrorText(p.LastError()),
                 "Could not open the flic file or the file does not exist.");
}

TEST(FlcPlayer, ADamagedLaterFrameStopsThePlayer)
{
    const auto frames = TestFrames(8, 4, 4);
    Bytes b = assets::WriteFlc(frames, TestPalette());
    // Bytes 84 and 85 are the low half of the second frame's offset, enough for a file this small.
    // The line count sits behind the 16-byte frame header and the 6-byte chunk header.
    const size_t frame2 = b[84] | b[85] << 8;
    b[frame2 + 16 + 6] = 0xff; // DELTA_FLC line count far beyond the chunk
    b[frame2 + 16 + 7] = 0x3f;
    CFlcPlayer p;
    // Opening still succeeds, as it decodes only the first frame. The damage is met by the first
    // step.
    ASSERT_TRUE(p.OpenMemory(nullptr, b, 0, 0));
    p.Start(nullptr);
    EXPECT_FALSE(p.Step(nullptr));
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.LastError(), CFlcPlayer::kBadData);
}

// A hand-made file: frame 1 a palette and a copy chunk, frame 2 one delta line that only
// sets the last pixel, and a colour chunk that must change nothing after the first frame.
Bytes HandMade(int w, int h)
{
    assets::ByteWriter f;
    // Writes a frame with a size of 0 and patches it once its chunks are in place. The frame
    // header takes 4 + 2 + 2 + 8 = 16 bytes, and each chunk's size counts its own 6 bytes of
    // header.
    const auto frame = [&f](const std::vector<std::pair<uint16_t, Bytes>>& chunks) {
        const size_t start = f.Size();
        f.U32(0);
        f.U16(0xF1FA);
        f.U16(static_cast<uint32_t>(chunks.size()));
        f.Zeros(8);
        for (auto& [type, body] : chunks) {
            f.U32(static_cast<uint32_t>(6 + body.size()));
            f.U16(type);
            f.Raw(body);
        }
        f.PatchU32(start, static_cast<uint32_t>(f.Size() - start));
    };
    f.U32(0);
    f.U16(0xAF12);
    f.U16(2);
    f.U16(static_cast<uint32_t>(w));
    f.U16(static_cast<uint32_t>(h));
    f.Zeros(128 - 12);
    // Only the first frame's offset is filled in. The field at 84 stays 0, so the player has to
    // find the second frame by itself.
    f.PatchU32(80, 128);
    const Bytes colours = {1, 0, 0, 2, 10, 20, 30, 40, 50, 60}; // 2 colours
    const Bytes otherColours = {1, 0, 0, 1, 99, 99, 99};        // ignored later
    Bytes copy(static_cast<size_t>(w * h), 1);
    // The words are little-endian: 0xfffe is -2, which skips two lines; 0x8000 sets the last pixel
    // to its low byte, 0; the final 0 means no packets on that line.
    Bytes delta = {1, 0, 0xfe, 0xff, 0x00, 0x80, 0, 0}; // 1 line, skip 2, last pixel 0, 0 packets
    frame({{4, colours}, {16, copy}});
    frame({{4, otherColours}, {7, delta}});
    f.PatchU32(0, static_cast<uint32_t>(f.Size()));
    return f.Take();
}

TEST(FlcPlayer, LastPixelOpcodeAndLateColourChunks)
{
    CFlcPlayer p;
    ASSERT_TRUE(p.OpenMemory(nullptr, HandMade(5, 4), 0, 0)) << p.LastError();
    EXPECT_EQ(p.Info()[32], 2) << "colours used: the last colour set";
    EXPECT_EQ(p.Info()[40 + 4 + 2], 40) << "red of colour 1";
    p.Start(nullptr);
    const auto before = p.Info();
    ASSERT_TRUE(p.Step(nullptr)); // frame 2, then rewind (2 frames)
    // A two-frame file rewinds right after frame 2: with three frames it stays on screen.
    Bytes b = HandMade(5, 4);
    // The header now claims three frames although two are present, so the second is no longer the
    // last and a single step does not rewind past it.
    b[6] = 3;
    CFlcPlayer r;
    ASSERT_TRUE(r.OpenMemory(nullptr, b, 0, 0));
    r.Start(nullptr);
    ASSERT_TRUE(r.Step(nullptr));
    std::vector<uint8_t> expect(20, 1);
    expect[2 * 5 + 4] = 0; // line 2, last column
    EXPECT_EQ(r.Pixels(), expect);
    EXPECT_EQ(p.Info(), before) << "a colour chunk after the first frame changed the colours";
    EXPECT_EQ(r.Info()[40 + 4 + 2], 40);
}

TEST(FlcPlayer, OpensAFileThroughThePathLayer)
{
    // The random number keeps test runs at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("flc-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const Bytes b = assets::WriteFlc(TestFrames(16, 8, 3), TestPalette());
    // The stream is a temporary and closes here, so the bytes are on disk before the player opens
    // the file.
    std::ofstream(dir / "wheel.flc", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), b.size());
    CFlcPlayer p;
    EXPECT_TRUE(p.Open(nullptr, (dir / "wheel.flc").c_str(), 0, 0)) << p.LastError();
    EXPECT_EQ(p.Width(), 16);
    p.Close();
    EXPECT_FALSE(p.IsLoaded());
    std::filesystem::remove_all(dir);
}

} // namespace
