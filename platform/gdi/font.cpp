/*
 * Maps a LOGFONT to a font file, opens it with FreeType and caches both the realised font and its
 * rendered glyphs. RealizeFont looks the request up by a text key, and on a miss sets the metrics
 * and pixel size before measuring widths through GlyphOf. GlyphOf renders a character the first
 * time it is asked for and keeps the result. If no file can be opened, a font is still returned,
 * with stand-by metrics and blank glyphs. One mutex guards the cache and the glyph slots.
 */
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace win::gdi {

namespace {

// The values index kFiles, so the order here and the order of its rows must match.
enum class Kind { Sans, Serif, Mono, System };

struct FaceFiles {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

// One table of faces; the system font is the fixed face whose digits are 8 pixels wide.
const FaceFiles kFiles[] = {
    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
     "LiberationSans-BoldItalic.ttf"},
    {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"},
    {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
    {"DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-BoldOblique.ttf",
     "DejaVuSansMono-BoldOblique.ttf"},
};

struct NameMap {
    const char* name;
    Kind kind;
};
const NameMap kNames[] = {
    {"Arial", Kind::Sans},    {"MS Sans Serif", Kind::Sans},    {"MS Shell Dlg", Kind::Sans},
    {"Helv", Kind::Sans},     {"Helvetica", Kind::Sans},        {"Tahoma", Kind::Sans},
    {"Verdana", Kind::Sans},  {"Times New Roman", Kind::Serif}, {"Times", Kind::Serif},
    {"Tms Rmn", Kind::Serif}, {"MS Serif", Kind::Serif},        {"Courier New", Kind::Mono},
    {"Courier", Kind::Mono},  {"Terminal", Kind::Mono},         {"Fixedsys", Kind::System},
    {"System", Kind::System},
};

// Searched in order, first hit wins. Each entry ends in a slash because FindFile appends the file
// name directly.
const char* kDirs[] = {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/",
                       "/usr/share/fonts/truetype/dejavu/"};

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A directory in WIN_FONTDIR is tried first, but a file absent there is still looked for in kDirs.
// The result is empty when no directory has it.
std::string FindFile(const char* name)
{
    if (const char* dir = std::getenv("WIN_FONTDIR"); dir && *dir) {
        std::string p = std::string(dir) + "/" + name;
        if (Exists(p))
            return p;
    }
    for (const char* dir : kDirs) {
        std::string p = std::string(dir) + name;
        if (Exists(p))
            return p;
    }
    return {};
}

// The name decides before the pitch and family bits. An unknown face with 0x31 (FF_MODERN and
// FIXED_PITCH) becomes Mono, and one with no hints becomes Sans.
Kind KindOf(const LOGFONT& lf, bool system)
{
    if (system)
        return Kind::System;
    for (const NameMap& m : kNames) {
        // The limit stops the comparison at the end of the array if the name fills it. Whole names
        // are compared, so "Arial Black" does not match "Arial".
        if (strncasecmp(lf.lfFaceName, m.name, LF_FACESIZE) == 0)
            return m.kind;
    }
    BYTE family = lf.lfPitchAndFamily & 0xf0;
    if ((lf.lfPitchAndFamily & 0x0f) == FIXED_PITCH || family == FF_MODERN)
        return Kind::Mono;
    if (family == FF_ROMAN)
        return Kind::Serif;
    return Kind::Sans;
}

struct Library {
    FT_Library lib = nullptr;
    Library() { FT_Init_FreeType(&lib); }
    ~Library()
    {
        if (lib)
            FT_Done_FreeType(lib);
    }
};

// The library and the realised fonts live for the whole process: fonts are handed
// out by reference and glyphs are cached in them.
Library& library()
{
    // Never deleted, so ~Library does not run at exit while cached fonts still hold open faces.
    static Library* l = new Library;
    return *l;
}

// Not recursive: GlyphOf and Advance take it, so a thread already holding it must not call them.
std::mutex fontLock;

} // namespace

// Defined here so that font.h needs no FreeType headers. It owns the face and closes it.
struct RealFont::Impl {
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

std::string FontFileFor(const LOGFONT& lf, bool system)
{
    const FaceFiles& f = kFiles[static_cast<int>(KindOf(lf, system))];
    // Weights from 600 up use the bold file, so 500 still gets the regular one.
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    const char* name = bold ? (italic ? f.boldItalic : f.bold) : (italic ? f.italic : f.regular);
    std::string path = FindFile(name);
    if (path.empty())
        path = FindFile(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    return path;
}

const Glyph& RealFont::GlyphOf(unsigned char ch) const
{
    std::lock_guard<std::mutex> g(fontLock);
    auto& slot = glyphs[ch];
    if (slot)
        return *slot;
    // The slot is filled before rendering, so a character that fails to load is cached too and not
    // tried again.
    slot = std::make_unique<Glyph>();
    Glyph& gl = *slot;
    FT_Face face = impl ? impl->face : nullptr;
    // Bytes are taken as Latin-1; control characters draw nothing.
    if (face && ch >= 32 && FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        FT_GlyphSlot s = face->glyph;
        gl.left = s->bitmap_left;
        gl.top = s->bitmap_top;
        gl.width = static_cast<int>(s->bitmap.width);
        gl.height = static_cast<int>(s->bitmap.rows);
        // The advance is in 64ths of a pixel, and adding 32 rounds it: 480 (7.5 pixels) becomes 8.
        gl.advance = static_cast<int>((s->advance.x + 32) >> 6);
        gl.coverage.resize(static_cast<size_t>(gl.width) * static_cast<size_t>(gl.height));
        // Copied row by row because FreeType's rows may be longer than the width, and its glyph
        // slot is reused by the next load.
        for (int y = 0; y < gl.height; ++y)
            std::memcpy(gl.coverage.data() + static_cast<ptrdiff_t>(y) * gl.width,
                        s->bitmap.buffer + static_cast<ptrdiff_t>(y) * s->bitmap.pitch,
                        static_cast<size_t>(gl.width));
    } else if (ch >= 32) {
        // A character that can't be rendered still moves the pen by half an em, 6 pixels for an em
        // of 13.
        gl.advance = std::max(1, em / 2);
    }
    if (fixedAdvance > 0)
        gl.advance = fixedAdvance;
    return gl;
}

const RealFont& RealizeFont(const LOGFONT& lf, int pixelHeight, bool system)
{
    static auto* cache = new std::map<std::string, std::unique_ptr<RealFont>>;
    std::string file = FontFileFor(lf, system);
    // Whatever shapes the result has to be in the key, or two different requests would share a
    // font. The scaled pixelHeight stands in for lfHeight.
    std::string key = file + "|" + std::to_string(pixelHeight) + "|" + std::to_string(lf.lfUnderline) +
                      std::to_string(lf.lfStrikeOut) + "|" + std::to_string(lf.lfWeight) + "|" +
                      std::to_string(lf.lfItalic) + "|" + std::to_string(lf.lfWidth) + "|" +
                      (system ? "s" : "") + lf.lfFaceName;
    std::lock_guard<std::mutex> g(fontLock);
    auto& slot = (*cache)[key];
    if (slot)
        return *slot;
    auto f = std::make_unique<RealFont>();
    f->file = file;
    f->impl = std::make_shared<RealFont::Impl>();
    f->weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    f->italic = lf.lfItalic != 0;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    f->faceName = lf.lfFaceName;
    Kind kind = KindOf(lf, system);
    f->fixedPitch = kind == Kind::Mono || kind == Kind::System;
    f->family = kind == Kind::Serif ? FF_ROMAN : f->fixedPitch ? FF_MODERN : FF_SWISS;
    FT_Face face = nullptr;
    if (!file.empty() && library().lib && FT_New_Face(library().lib, file.c_str(), 0, &face) == 0)
        f->impl->face = face;
    // Font design units. FreeType's descender is normally negative, hence the sign change; the
    // constants serve when no face opened.
    double upem = face ? face->units_per_EM : 2048;
    double asc = face ? face->ascender : 1854;
    double desc = face ? -face->descender : 434;
    if (system) {
        // Fixed metrics: a 16-pixel cell, 8-pixel advances.
        f->em = 13;
        f->ascent = 13;
        f->descent = 3;
        f->fixedAdvance = 8;
    } else {
        int h = pixelHeight == 0 ? 16 : pixelHeight;
        if (h < 0) {
            f->em = -h;
            // The 0.01 keeps a tiny excess from adding a whole pixel. With the stand-by metrics an
            // em of 16 gives 14.48, so ascent 15, and 3.39, so descent 4.
            f->ascent = static_cast<int>(std::ceil(asc * f->em / upem - 0.01));
            f->descent = static_cast<int>(std::ceil(desc * f->em / upem - 0.01));
        } else {
            // A cell height is kept exactly; the face is scaled to fit it.
            f->em = std::max(1, static_cast<int>(std::lround(h * upem / (asc + desc))));
            f->ascent = static_cast<int>(std::lround(h * asc / (asc + desc)));
            // Taking the remainder makes the two add up to h: for 16 with the stand-by metrics,
            // ascent 13 and descent 3.
            f->descent = h - f->ascent;
        }
    }
    f->height = f->ascent + f->descent;
    f->internalLeading = std::max(0, f->height - f->em);
    if (face)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, f->em)));
    slot = std::move(f);
    RealFont& rf = *slot;
    // Measuring calls GlyphOf, which takes this lock itself and would deadlock if it were still
    // held.
    fontLock.unlock();
    // Average width from the lower-case letters and the blank, as the metric is known.
    auto measure = [&rf] {
        int sum = 0, maxw = 0;
        for (unsigned char c = 'a'; c <= 'z'; ++c)
            sum += rf.Advance(c);
        sum += rf.Advance(' ');
        for (int c = 32; c < 256; ++c)
            maxw = std::max(maxw, rf.Advance(static_cast<unsigned char>(c)));
        // Rounded mean of 27 advances, 26 letters and the blank.
        rf.aveCharWidth = rf.fixedAdvance ? rf.fixedAdvance : (sum + 13) / 27;
        rf.maxCharWidth = maxw;
    };
    measure();
    // A width asked for is the average character width: the face is squeezed or
    // stretched sideways to it.
    if (lf.lfWidth > 0 && !rf.fixedAdvance && rf.impl->face && rf.aveCharWidth > 0 &&
        rf.aveCharWidth != lf.lfWidth) {
        // Scales the horizontal size by wanted over measured width: an em of 16 averaging 8, asked
        // for 6, is set 12 wide.
        const auto wide = static_cast<FT_UInt>(
            std::max<long>(1, std::lround(double(rf.em) * lf.lfWidth / rf.aveCharWidth)));
        FT_Set_Pixel_Sizes(rf.impl->face, wide, static_cast<FT_UInt>(std::max(1, rf.em)));
        // These were rendered at the old width, so they are dropped and the averages measured
        // again.
        for (auto& g : rf.glyphs)
            g.reset();
        measure();
    }
    // The guard unlocks on return, so the mutex has to be held again by then.
    fontLock.lock();
    return rf;
}

} // namespace win::gdi
