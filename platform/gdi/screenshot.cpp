/*
 * Converts surfaces to PNG bytes and back through libpng, working on memory buffers; only
 * SaveSurfacePng touches a file. Collect and Read are the callbacks that join libpng's stream to a
 * vector, appending when encoding and advancing an offset when decoding. Libpng reports errors by
 * jumping back to the setjmp point, where each function destroys its structures and returns
 * failure. Pixels are 0x00RRGGBB on the surface side and separate bytes in R, G, B order on the
 * PNG side.
 */
#include "platform/gdi/screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace win {

namespace {
void Collect(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory output has nothing to flush.
void NoFlush(png_structp) {}

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
void Read(png_structp png, png_bytep data, png_size_t n)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the input. With 100
    // bytes, 90 already read and 16 requested, 106 > 100 ends the decoding.
    if (r->at + n > r->bytes->size())
        png_error(png, "truncated");
    std::memcpy(data, r->bytes->data() + r->at, n);
    r->at += n;
}
} // namespace

std::vector<uint8_t> EncodePng(const Surface& s)
{
    std::vector<uint8_t> out;
    if (s.width <= 0 || s.height <= 0)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers failure of either creation call, as info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Declared before setjmp, so that a jump back from libpng does not skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(s.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Returns an empty vector, not out, which may already hold part of a PNG.
        return {};
    }
    png_set_write_fn(png, &out, Collect, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* src = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            // Written byte by byte, so the result doesn't depend on the machine's byte order:
            // 0x00112233 is stored as 11, 22, 33.
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(src[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool SaveSurfacePng(const Surface& surface, const std::string& path)
{
    std::vector<uint8_t> bytes = EncodePng(surface);
    // Checked before the file is opened, so a failed encoding does not truncate an existing file.
    if (bytes.empty())
        return false;
    // unique_ptr skips its deleter for a null pointer, so fclose isn't called when opening fails.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

bool LoadPng(const std::vector<uint8_t>& bytes, Surface& out)
{
    // The size test comes first because png_sig_cmp reads eight bytes; it returns 0 on a match.
    // The reader still starts at offset 0, so libpng reads the signature again itself.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reader reader{&bytes};
    std::vector<uint8_t> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, Read);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info);
    // Palette, grey and 16-bit images are refused because the loop below expects three or four
    // 8-bit channels. The size limit also keeps the casts to int within range.
    if (png_get_bit_depth(png, info) != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA) ||
        w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    int channels = type == PNG_COLOR_TYPE_RGB ? 3 : 4;
    // From here on the caller's surface is changed, so a later decoding error returns false with
    // out already resized and perhaps partly filled.
    out.Resize(static_cast<int>(w), static_cast<int>(h));
    row.resize(static_cast<size_t>(w) * static_cast<size_t>(channels));
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        uint32_t* dst = out.Row(static_cast<int>(y));
        for (png_uint_32 x = 0; x < w; ++x) {
            const uint8_t* p = row.data() + static_cast<size_t>(x) * static_cast<size_t>(channels);
            // Alpha is dropped, not blended: an RGBA pixel keeps its stored colour even where it
            // is fully transparent.
            dst[x] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace win
