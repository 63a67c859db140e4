// The generated files read back by the platform's own loaders, the ones the programs
// use: the drawing layer's BMP parser and LoadImage, the media layer's WAV and MIDI
// readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "assets/Bmp.h"
#include "assets/Midi.h"
#include "assets/Synth.h"
#include "assets/Wav.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/gdi.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

namespace {

using assets::Bytes;

assets::Palette RampPalette()
{
    assets::Palette p;
    p.used = 256;
    // Red differs in each entry, so no two colours are equal and a table shifted by one entry is
    // caught.
    for (int i = 0; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
    return p;
}

assets::IndexedImage Pattern(int w, int h, int levels)
{
    assets::IndexedImage img(w, h);
    // The remainder keeps each index within the depth under test: at 16 levels pixel (12, 6) is
    // 162 % 16 = 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) % levels);
    return img;
}

// The colour index of pixel (x, y) of a parsed 8- or 4-bit image, rows bottom-up.
int IndexAt(const win::gdi::BmpImage& b, int x, int y)
{
    const int h = b.height < 0 ? -b.height : b.height;
    // Bits are rounded up to whole 32-bit words: 13 pixels take 104 bits or 16 bytes at 8 bits,
    // and 52 bits or 8 bytes at 4.
    const size_t stride = (static_cast<size_t>(b.width) * b.bitCount + 31) / 32 * 4;
    // A negative height marks rows stored top-down, which need no flip.
    const size_t row = static_cast<size_t>(b.height < 0 ? y : h - 1 - y);
    // At 4 bits two pixels share a byte: x = 5 lands in byte 2 and, being odd, takes the low half.
    const uint8_t byte = b.bits[row * stride + static_cast<size_t>(x) * b.bitCount / 8];
    return b.bitCount == 8 ? byte : (x % 2 ? byte & 0x0f : byte >> 4);
}

// One row per writer. The lambdas capture nothing and so convert to a plain function pointer,
// which lets writers with different extra arguments share one signature.
struct BmpCase {
    const char* what;
    int bits, levels;
    Bytes (*write)(const assets::IndexedImage&, const assets::Palette&);
};

TEST(PlatformReaders, BmpWritersRoundTripThroughTheCheckedParser)
{
    const BmpCase cases[] = {
        {"8-bit", 8, 256, [](const auto& i, const auto& p) { return assets::WriteBmp8(i, p); }},
        {"8-bit, biClrUsed 0", 8, 256,
         [](const auto& i, const auto& p) { return assets::WriteBmp8(i, p, assets::ColoursUsed::Zero); }},
        {"4-bit", 4, 16, [](const auto& i, const auto& p) { return assets::WriteBmp4(i, p); }},
    };
    const assets::Palette pal = RampPalette();
    for (const BmpCase& c : cases) {
        const auto img = Pattern(13, 7, c.levels); // odd width: padded rows
        const Bytes file = c.write(img, pal);
        std::string why;
        auto b = win::gdi::ParseBmp(file, &why);
        ASSERT_TRUE(b) << c.what << ": " << why;
        EXPECT_EQ(b->width, 13) << c.what;
        EXPECT_EQ(b->height, 7) << c.what << " (bottom-up)";
        EXPECT_EQ(b->bitCount, c.bits) << c.what;
        // The parser has to report the full table, 256 or 16 entries, even for the case whose
        // header says 0 colours used.
        EXPECT_EQ(b->colorCount, 1 << c.bits) << c.what;
        for (int i = 0; i < b->colorCount; ++i) {
            // Table entries are stored blue, green, red after the 40-byte header, hence the
            // reversed order in the comparison.
            const uint8_t* e = b->info.data() + 40 + 4 * i;
            ASSERT_EQ((assets::Rgb{e[2], e[1], e[0]}), pal.colours[i]) << c.what << " entry " << i;
        }
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(IndexAt(*b, x, y), img.At(x, y)) << c.what << " at " << x << "," << y;
        // And the resource form (no file header) is refused as a file, cleanly.
        EXPECT_FALSE(win::gdi::ParseBmp(assets::ResourceForm(file)));
    }
}

TEST(PlatformReaders, GeneratedBmpsLoadThroughLoadImage)
{
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("assets-rt-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const assets::Palette pal = RampPalette();
    const auto img8 = Pattern(9, 5, 256);
    // Six pixels of 3 bytes take 18 bytes, so these rows are padded to 20; red follows x and green
    // follows y, which exposes a flip.
    assets::Image img24(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            img24.At(x, y) = assets::Argb({static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 77});
    struct File {
        std::string name;
        Bytes bytes;
        int w, h;
    };
    const File files[] = {{"eight.bmp", assets::WriteBmp8(img8, pal), 9, 5},
                          {"true.bmp", assets::WriteBmp24(img24), 6, 4}};
    for (const File& f : files) {
        const auto path = dir / f.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()),
                   static_cast<std::streamsize>(f.bytes.size()));
        // Zero for both sizes, without a default-size flag, asks for the picture's own dimensions.
        // The DIB section flag keeps the file's pixel format instead of converting it to the
        // display's.
        auto bm = reinterpret_cast<win::HBITMAP>(win::LoadImage(
            nullptr, path.c_str(), win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE | win::LR_CREATEDIBSECTION));
        ASSERT_TRUE(bm) << f.name;
        win::BITMAP info{};
        ASSERT_EQ(win::GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info)) << f.name;
        EXPECT_EQ(info.bmWidth, f.w) << f.name;
        EXPECT_EQ(info.bmHeight, f.h) << f.name;
        win::HDC dc = win::CreateCompatibleDC(nullptr);
        win::HGDIOBJ old = win::SelectObject(dc, bm);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                // The width tells the two files apart, 9 for the palette picture and 6 for the
                // true-colour one; a change to either size has to be carried over to this test.
                assets::Rgb want =
                    f.w == 9 ? pal.colours[img8.At(x, y)]
                             : assets::Rgb{static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 77};
                ASSERT_EQ(win::GetPixel(dc, x, y), win::RGB(want.r, want.g, want.b))
                    << f.name << " at " << x << "," << y;
            }
        // The order matters: GDI does not delete a bitmap that is still selected into a device
        // context, so the old one goes back first.
        win::SelectObject(dc, old);
        win::DeleteDC(dc);
        win::DeleteObject(bm);
    }
    std::filesystem::remove_all(dir);
}

TEST(PlatformReaders, WavWritersRoundTripThroughTheMediaReader)
{
    const assets::Samples click = assets::StockSound("click");
    for (int bits : {8, 16}) {
        const Bytes file = assets::WriteWav(click, bits);
        // The result holds either a format or an error. The message after the assertion is
        // evaluated on failure alone, so the error is not asked for while a format is held.
        auto r = win::media::ParseWave(file);
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r))
            << bits << ": " << std::get<win::media::WaveError>(r).text;
        const auto& f = std::get<win::media::WaveFormat>(r);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.samplesPerSec, static_cast<uint32_t>(assets::kSampleRate));
        EXPECT_EQ(f.bitsPerSample, bits);
        EXPECT_EQ(f.Frames(), click.size()) << bits;
        // The data has to run to the last byte of the file, with no chunk after it.
        EXPECT_EQ(f.dataOffset + f.dataSize, file.size()) << bits;
        // This call gets a pointer without a length, so it has to go by the size written in the
        // header, which must therefore be exact.
        EXPECT_EQ(win::media::ClaimedWaveSize(file.data()), file.size()) << bits;
    }
    // A file cut to an exact size a program requires still reads, at that size.
    const Bytes sized = assets::WriteWavOfSize(click, 8, 5000);
    ASSERT_EQ(sized.size(), 5000u);
    auto r = win::media::ParseWave(sized);
    ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r));
    EXPECT_EQ(std::get<win::media::WaveFormat>(r).dataOffset + std::get<win::media::WaveFormat>(r).dataSize,
              5000u);
}

TEST(PlatformReaders, TunesRoundTripThroughTheMediaMidiReader)
{
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(assets::TuneNames().empty());
    for (const std::string& name : assets::TuneNames()) {
        const Bytes file = assets::Tune(name);
        auto r = win::media::ParseMidi(file);
        ASSERT_TRUE(std::holds_alternative<win::media::MidiInfo>(r))
            << name << ": " << std::get<win::media::MidiError>(r).text;
        const auto& m = std::get<win::media::MidiInfo>(r);
        EXPECT_GE(m.tracks, 1) << name;
        // A single track is format 0; several tracks played together are format 1.
        EXPECT_EQ(m.format, m.tracks == 1 ? 0 : 1) << name;
        EXPECT_GT(m.lengthMs, 2000u) << name << ": a tune, not a blip";
        EXPECT_LT(m.lengthMs, 120000u) << name;
    }
    // The length the sequencer will report is the one the writer meant: one bar of
    // 4/4 at 120 beats a minute is two seconds.
    assets::MidiTrack t;
    // The note stops after one beat, but the file is 4 * 96 = 384 ticks long. At 96 ticks a beat
    // and 500 ms a beat that is 4 * 500 = 2000 ms, so the silence at the end has to count.
    t.Tempo(0, 120);
    t.Note(0, 96, 0, 60, 100);
    auto r = win::media::ParseMidi(assets::WriteMidi({t}, 96, 4 * 96));
    ASSERT_TRUE(std::holds_alternative<win::media::MidiInfo>(r));
    EXPECT_EQ(std::get<win::media::MidiInfo>(r).lengthMs, 2000u);
}

} // namespace
