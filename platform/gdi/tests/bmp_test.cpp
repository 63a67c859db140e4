/*
 * Builds tiny BMP files byte by byte and checks how they are read back. Well-formed pictures go to
 * disk, through LoadImage and into a memory DC, where pixels are compared; damaged ones are handed
 * to gdi::ParseBmp in memory and must be refused. MakeBmp supplies the starting bytes for both
 * routes, so a change to its layout also moves the offsets that the damaging tests patch.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/gdi/bmp_file.h"
#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

// Stores the low 16 bits, low byte first as BMP fields are laid out; v must already reach past at
// + 1, since nothing is resized here.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}

// A 2x2 picture: red, green on the top row, blue, white below; in every bit count.
std::vector<uint8_t> MakeBmp(int bits, bool core, bool topDown)
{
    const uint32_t px[2][2] = {{0xff0000, 0x00ff00}, {0x0000ff, 0xffffff}};
    // A core header always carries 2^bits colours.
    int colors = bits <= 8 ? (bits == 1 ? 2 : core ? 1 << bits : 4) : 0;
    // Core tables use three-byte entries after a 12-byte header, info tables four-byte entries
    // after a 40-byte one.
    int entry = core ? 3 : 4;
    int infoSize = core ? 12 : 40;
    // Rows are padded to four bytes: two 24-bit pixels need 6 bytes and get (48 + 31) / 32 * 4 =
    // 8.
    int stride = (2 * bits + 31) / 32 * 4;
    // 14 is the size of the file header, so the 8-bit info form starts its pixels at 14 + 40 + 4 *
    // 4 = 70 and ends at 78.
    size_t offset = 14 + static_cast<size_t>(infoSize + colors * entry);
    std::vector<uint8_t> f(offset + static_cast<size_t>(stride * 2), 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    Put32(f, 10, static_cast<uint32_t>(offset));
    Put32(f, 14, static_cast<uint32_t>(infoSize));
    if (core) {
        Put16(f, 18, 2);
        Put16(f, 20, 2);
        Put16(f, 22, 1);
        Put16(f, 24, static_cast<uint32_t>(bits));
    } else {
        Put32(f, 18, 2);
        Put32(f, 22, topDown ? static_cast<uint32_t>(-2) : 2);
        Put16(f, 26, 1);
        Put16(f, 28, static_cast<uint32_t>(bits));
        Put32(f, 46, bits == 1 ? 2 : static_cast<uint32_t>(colors));
    }
    // 1-bit pictures are black and white only.
    const uint32_t table[4] = {bits == 1 ? 0x000000u : 0xff0000u, bits == 1 ? 0xffffffu : 0x00ff00u, 0x0000ff,
                               0xffffff};
    // Table entries are stored blue, green, red; in a 256-entry core table those after the fourth
    // stay zero.
    for (int i = 0; i < std::min(colors, 4); ++i) {
        size_t at = 14 + static_cast<size_t>(infoSize + i * entry);
        f[at] = static_cast<uint8_t>(table[i]);
        f[at + 1] = static_cast<uint8_t>(table[i] >> 8);
        f[at + 2] = static_cast<uint8_t>(table[i] >> 16);
    }
    for (int y = 0; y < 2; ++y) {
        // Bottom-up files store the last row first, so picture row 0 goes to stored row 1.
        int stored = topDown ? y : 1 - y;
        size_t row = offset + static_cast<size_t>(stored * stride);
        for (int x = 0; x < 2; ++x) {
            // Numbers the pixels 0 to 3 in reading order, matching the table, so 4-bit rows become
            // 0x01 and 0x23. In a 1-bit byte the leftmost pixel is the top bit, and index 3 alone
            // sets a bit, giving 0x40.
            int index = y * 2 + x;
            if (bits == 1)
                f[row] |= static_cast<uint8_t>((index == 3 ? 1 : 0) << (7 - x));
            else if (bits == 4)
                f[row] |= static_cast<uint8_t>(index << (x ? 0 : 4));
            else if (bits == 8)
                f[row + static_cast<size_t>(x)] = static_cast<uint8_t>(index);
            else
                for (int c = 0; c < 3; ++c)
                    f[row + static_cast<size_t>(x * bits / 8 + c)] =
                        static_cast<uint8_t>(px[y][x] >> (8 * c));
        }
    }
    return f;
}

// Gives each test a temporary directory named after it, which is removed with its contents
// afterwards.
class BmpFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("gdi_bmp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Reuses one file name, so a later call in the same test replaces the earlier picture.
    std::string Write(const std::vector<uint8_t>& bytes)
    {
        std::string p = (dir / "pic.bmp").string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    }
};

TEST_F(BmpFiles, LoadsEveryBitCountAndHeaderForm)
{
    struct Case {
        int bits;
        bool core, topDown;
    };
    const Case cases[] = {{1, false, false},  {4, false, false}, {8, false, false}, {8, true, false},
                          {24, false, false}, {24, false, true}, {8, false, true},  {32, false, false}};
    for (const Case& c : cases) {
        std::string path = Write(MakeBmp(c.bits, c.core, c.topDown));
        for (UINT flags : {LR_LOADFROMFILE, LR_LOADFROMFILE | LR_CREATEDIBSECTION}) {
            auto bm = reinterpret_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, flags));
            ASSERT_NE(bm, nullptr) << c.bits << " core " << c.core;
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bm);
            // One bit cannot hold the four colours, so just the black and white corners are
            // compared.
            if (c.bits == 1) {
                EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
                EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
            } else {
                EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0))
                    << c.bits << " " << c.core << c.topDown << flags;
                EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0)) << c.bits;
                EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255)) << c.bits;
                EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255)) << c.bits;
            }
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(bm);
        }
    }
}

TEST(Bmp, RefusesMalformedFilesWithAReason)
{
    std::vector<uint8_t> good = MakeBmp(8, false, false);
    ASSERT_TRUE(gdi::ParseBmp(good));
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width; // bytes written: 1, 2 or 4
    };
    // Offsets follow the info-header layout in MakeBmp. A colour count of 257 exceeds 2^8, and a
    // height of 100000 at stride 4 would need 400000 pixel bytes where the file has 8.
    const Case cases[] = {
        {"signature", 0, 'X', 1},
        {"bit count", 28, 7, 2},
        {"compression", 30, BI_RLE8, 4},
        {"zero width", 18, 0, 4},
        {"negative width", 18, 0xfffffff0, 4},
        {"zero height", 22, 0, 4},
        {"colours above 2^bits", 46, 257, 4},
        {"info size", 14, 20, 4},
        {"huge height", 22, 100000, 4},
        {"bits offset past end", 10, 100000, 4},
        {"planes", 26, 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < c.width; ++i)
            bad[c.at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        std::string why;
        EXPECT_FALSE(gdi::ParseBmp(bad, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The byte removed is row padding, so padding counts towards the required size too.
    std::vector<uint8_t> shortBits(good.begin(), good.end() - 1);
    EXPECT_FALSE(gdi::ParseBmp(shortBits)) << "fewer pixel bytes than stride x height";
    std::vector<uint8_t> bits1 = MakeBmp(1, false, false);
    bits1[46] = 3; // three colours for one bit
    EXPECT_FALSE(gdi::ParseBmp(bits1));
}

TEST(Bmp, ColoursUsedSetsTheTableLength)
{
    std::vector<uint8_t> f = MakeBmp(8, false, false);
    auto img = gdi::ParseBmp(f);
    ASSERT_TRUE(img);
    // An 8-bit file may have 256 colours, but the header's count of 4 decides.
    EXPECT_EQ(img->colorCount, 4);
    EXPECT_EQ(img->width, 2);
}

} // namespace
