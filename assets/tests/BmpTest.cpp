/*
 * Checks the bitmap writers against the BMP layout at the level of single bytes. ReadBmp8 decodes
 * the 8-bit form without the writers' help and tests the header fields on its way, while the other
 * depths are probed at fixed offsets. Pattern and Ramp supply indices and colours that give away
 * swapped rows, columns or channels. ImageMagick and the file tool serve as outside readers where
 * they are installed.
 */
#include "assets/Bmp.h"

#include "assets/tests/TestTools.h"

namespace assets {
namespace {

using test::Le;

// A reader of our own for the 8-bit form: the fields a Lumbra loader relies on.
struct Read8 {
    int width, height;
    Palette palette;
    IndexedImage image;
};
Read8 ReadBmp8(const Bytes& b)
{
    Read8 r{};
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 2, 4), b.size()) << "bfSize";
    // 14 bytes of file header, 40 of info header and 256 entries of 4 bytes make 1078.
    EXPECT_EQ(Le(b, 10, 4), 1078u) << "bfOffBits";
    EXPECT_EQ(Le(b, 14, 4), 40u) << "info header size";
    r.width = static_cast<int>(Le(b, 18, 4));
    r.height = static_cast<int>(Le(b, 22, 4));
    EXPECT_EQ(Le(b, 26, 2), 1u);
    EXPECT_EQ(Le(b, 28, 2), 8u);
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8, a width of 640 stays 640.
    const uint32_t stride = (static_cast<uint32_t>(r.width) + 3) & ~3u;
    EXPECT_EQ(Le(b, 34, 4), stride * static_cast<uint32_t>(r.height)) << "biSizeImage";
    EXPECT_EQ(b.size(), 1078u + stride * r.height);
    for (int i = 0; i < 256; ++i)
        r.palette.colours[i] = {b[54 + i * 4 + 2], b[54 + i * 4 + 1], b[54 + i * 4]};
    r.image = IndexedImage(r.width, r.height);
    // A positive height means the bottom row is stored first, so with three rows the picture's row
    // 0 is stored row 2.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.image.At(x, y) = b[1078 + (r.height - 1 - y) * stride + x];
    return r;
}

IndexedImage Pattern(int w, int h)
{
    IndexedImage img(w, h);
    // One step right adds 7 and one step down adds 13, so a picture that is shifted or has its
    // axes swapped does not match.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) & 0xff);
    return img;
}

Palette Ramp()
{
    Palette p;
    p.used = 256;
    // Green falls as red rises, and blue wraps at 256: entry 100 is (100, 155, 44). A swap of
    // channels changes the colours.
    for (int i = 0; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
    return p;
}

TEST(Bmp8, RoundTripsEveryRowPadding)
{
    // Widths 1 to 4 need 3, 2, 1 and 0 bytes of padding; 5 starts the cycle again and 640 is a
    // full-size row.
    for (int w : {1, 2, 3, 4, 5, 640}) {
        const IndexedImage img = Pattern(w, 3);
        const Bytes b = WriteBmp8(img, Ramp());
        EXPECT_EQ(Le(b, 46, 4), 256u) << "biClrUsed";
        const Read8 r = ReadBmp8(b);
        EXPECT_EQ(r.image.pixels, img.pixels) << "width " << w;
        EXPECT_EQ(r.palette.colours, Ramp().colours);
        // Padding bytes are zero, so two builds give the same bytes.
        const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
        for (uint32_t x = w; x < stride; ++x)
            EXPECT_EQ(b[1078 + x], 0);
    }
    // A biClrUsed of 0 is the format's other way to say that the table is full, 256 entries at 8
    // bits.
    EXPECT_EQ(Le(WriteBmp8(Pattern(2, 2), Ramp(), ColoursUsed::Zero), 46, 4), 0u);
}

TEST(Bmp, OtherDepthsHaveTheirTablesAndStrides)
{
    IndexedImage small(5, 2);
    for (int x = 0; x < 5; ++x)
        small.At(x, 0) = static_cast<uint8_t>(x);
    struct Case {
        Bytes file;
        uint32_t bits, offBits, stride;
    };
    Image rgb(5, 2, 0xff102030u);
    // The tables hold 16, 2 and no entries of 4 bytes. Five pixels take 20 bits, 5 bits and 15
    // bytes, which pad to strides of 4, 4 and 16.
    const Case cases[] = {
        {WriteBmp4(small, Ramp()), 4, 54 + 64, 4},
        {WriteBmp1(small, Ramp()), 1, 54 + 8, 4},
        {WriteBmp24(rgb), 24, 54, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Le(c.file, 2, 4), c.file.size());
        EXPECT_EQ(Le(c.file, 10, 4), c.offBits);
        EXPECT_EQ(Le(c.file, 28, 2), c.bits);
        EXPECT_EQ(Le(c.file, 34, 4), c.stride * 2);
        EXPECT_EQ(c.file.size(), c.offBits + c.stride * 2);
    }
    // Top row (stored last) of the 4-bit picture: 0 1 | 2 3 | 4 _
    const Bytes& b4 = cases[0].file;
    // The pixels start at 118 and the bottom row fills the first 4 bytes. The left pixel of a pair
    // sits in the high half of its byte.
    EXPECT_EQ(b4[118 + 4], 0x01);
    EXPECT_EQ(b4[118 + 5], 0x23);
    EXPECT_EQ(b4[118 + 6], 0x40);
    // 24-bit pixel order blue, green, red.
    EXPECT_EQ(cases[2].file[54], 0x30);
    EXPECT_EQ(cases[2].file[56], 0x10);
    small.At(0, 1) = 16;
    // Index 16 does not fit in four bits, and the writer has to refuse it rather than store
    // another colour.
    EXPECT_THROW(WriteBmp4(small, Ramp()), std::exception);
    // The resource form is the same bitmap without the 14-byte file header.
    EXPECT_EQ(ResourceForm(cases[0].file).size(), cases[0].file.size() - 14);
}

TEST(Bmp, IndependentReadersAgree)
{
    test::TempDir dir;
    const auto p8 = dir.Save("a.bmp", WriteBmp8(Pattern(13, 7), Ramp()));
    const auto p24 = dir.Save("b.bmp", WriteBmp24(Image(6, 3, 0xffff0000u)));
    bool any = false;
    if (test::HaveTool("identify")) {
        any = true;
        EXPECT_NE(test::Run("identify -format '%w %h %z' '" + p8.string() + "'").find("13 7 8"),
                  std::string::npos);
        EXPECT_NE(test::Run("identify -format '%w %h' '" + p24.string() + "'").find("6 3"),
                  std::string::npos);
        // Decoded pixels: the top-left pixel is index 0, colour (0, 255, 0).
        EXPECT_NE(
            test::Run("convert '" + p8.string() + "' -format '%[pixel:p{0,0}]' info:").find("(0,255,0)"),
            std::string::npos);
    }
    if (test::HaveTool("file")) {
        any = true;
        const std::string out = test::Run("file -b '" + p8.string() + "'");
        EXPECT_NE(out.find("PC bitmap"), std::string::npos) << out;
        EXPECT_NE(out.find("13 x 7 x 8"), std::string::npos) << out;
    }
    // One outside reader is enough; the test counts as skipped when neither tool could run.
    if (!any)
        GTEST_SKIP() << "neither identify (imagemagick) nor file is installed";
}

} // namespace
} // namespace assets
