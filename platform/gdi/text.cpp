/*
 * Measures, lays out and draws text for a device context. The drawing and measuring calls take the
 * GDI lock, look up the context, and have FontOf turn its selected font into a RealFont sized in
 * device pixels; Width sums the advances and DrawRun blends the glyphs into the canvas. DrawText
 * first sends its text through Layout, which resolves prefixes and line breaks, while ExtTextOut
 * places its text from the alignment flags. Positions are worked out in device pixels, and
 * ToLogical converts the lengths handed back to the caller. The attribute setters change state in
 * the context that later drawing calls read.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

namespace win::gdi {
namespace {

// Falls back to the stock system font when the selected handle no longer names a font, and to a
// default FontObj if that is missing too, so callers get a usable font without a null check.
const RealFont& FontOf(const DcState& dc)
{
    FontObj* f = Find<FontObj>(dc.a.font);
    static const FontObj fallback{};
    if (!f)
        f = Find<FontObj>(GetStockObject(SYSTEM_FONT));
    const FontObj& font = f ? *f : fallback;
    int h = font.lf.lfHeight;
    // The sign carries meaning: positive is the cell height, negative the character height. The
    // magnitude is scaled on its own and the sign put back afterwards.
    int px = h < 0 ? -ToDeviceLength(dc, -h) : ToDeviceLength(dc, h);
    return RealizeFont(font.lf, px, font.system);
}

// Sums the advances in device pixels. With n of 0 the text is not read, so a null pointer is fine
// then.
int Width(const RealFont& f, const char* text, int n)
{
    int w = 0;
    // The cast keeps bytes from 128 up from turning into negative character codes where char is
    // signed.
    for (int i = 0; i < n; ++i)
        w += f.Advance(static_cast<unsigned char>(text[i]));
    return w;
}

// Device lengths back to logical ones (the mapping mode's inverse scale).
int ToLogical(const DcState& dc, int length)
{
    if (dc.a.mapMode != MM_LOMETRIC)
        return length;
    // The mode counts in tenths of a millimetre, 254 to the inch: at 96 dpi, 16 pixels become
    // 42.33 and round to 42.
    return static_cast<int>(std::lround(length * 254.0 / DcDpi(dc)));
}

// Puts one glyph pixel on the canvas with coverage from 0 to 255. The clip test comes first
// because it is the only bounds check before the row is written. The colour comes in two forms:
// `stored` is the value an 8-bit surface keeps, `color` the one that can be mixed by channel.
void Blend(const Canvas& c, int x, int y, uint32_t color, uint32_t stored, int cov)
{
    if (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom || cov == 0)
        return;
    if (c.bits == 8) {
        // Stored 8-bit values are not mixed; a pixel at least half covered takes the text value
        // and a fainter one stays as it is.
        if (cov >= 128)
            c.Row8(y)[x] = static_cast<uint8_t>(stored);
        return;
    }
    uint32_t& d = c.Row32(y)[x];
    if (cov == 255) {
        d = color;
        return;
    }
    auto mix = [cov](uint32_t a, uint32_t b) {
        // Adding 127 rounds the division to nearest. Black over white at coverage 128 gives (0 *
        // 128 + 255 * 127 + 127) / 255 = 127.
        return (a * static_cast<uint32_t>(cov) + b * (255u - cov) + 127) / 255;
    };
    d = mix(color >> 16 & 0xff, d >> 16 & 0xff) << 16 | mix(color >> 8 & 0xff, d >> 8 & 0xff) << 8 |
        mix(color & 0xff, d & 0xff);
}

// A row one pixel high; x1 is exclusive, as in a RECT.
void HLine(const Canvas& c, int x0, int x1, int y, uint32_t stored)
{
    BrushPaint b;
    b.fore = stored;
    FillBrush(c, RECT{x0, y, x1, y + 1}, b);
}

// Draws a run with its left edge at x and its baseline at y (target pixels);
// `underlined` marks single characters (the "&" prefix).
void DrawRun(const Canvas& c, const DcState& dc, const RealFont& f, int x, int baseline, const char* text,
             int n, const std::vector<bool>* underlined)
{
    uint32_t stored = StoreValue(c, dc, dc.a.text);
    uint32_t color = ColorOf(c, stored);
    int width = Width(f, text, n);
    // The background of the whole run is filled before its first glyph, so a glyph that reaches
    // into its neighbour's cell is not wiped out by that neighbour's background.
    if (dc.a.bkMode == OPAQUE) {
        BrushPaint b;
        b.fore = StoreValue(c, dc, dc.a.bk);
        FillBrush(c, RECT{x, baseline - f.ascent, x + width, baseline + f.descent}, b);
    }
    int pen = x;
    // Line thickness grows with the font: one pixel up to an em of 27, two from 28.
    int thick = std::max(1, f.em / 14);
    // What the run covers: its cell, and glyphs that reach out of it (italics, accents).
    RECT box{x, baseline - f.ascent, x + width, baseline + f.descent + 1 + 2 * thick};
    for (int i = 0; i < n; ++i) {
        const Glyph& g = f.GlyphOf(static_cast<unsigned char>(text[i]));
        box.left = std::min<LONG>(box.left, pen + g.left);
        box.right = std::max<LONG>(box.right, pen + std::max(g.left + g.width, g.advance));
        box.top = std::min<LONG>(box.top, baseline - g.top);
        box.bottom = std::max<LONG>(box.bottom, baseline - g.top + g.height);
        for (int gy = 0; gy < g.height; ++gy) {
            int y = baseline - g.top + gy;
            for (int gx = 0; gx < g.width; ++gx)
                Blend(c, pen + g.left + gx, y, color, stored,
                      g.coverage[static_cast<size_t>(gy) * static_cast<size_t>(g.width) +
                                 static_cast<size_t>(gx)]);
        }
        // The flags are indexed like the text, so the vector must hold at least n entries.
        if (underlined && (*underlined)[static_cast<size_t>(i)])
            for (int t = 0; t < thick; ++t)
                HLine(c, pen, pen + g.advance, baseline + 1 + t, stored);
        pen += g.advance;
    }
    for (int t = 0; t < thick; ++t) {
        if (f.underline)
            HLine(c, x, x + width, baseline + 1 + t, stored);
        if (f.strikeOut)
            HLine(c, x, x + width, baseline - f.ascent / 3 + t, stored);
    }
    // Reports the area including overhanging glyphs and the underline rows, which can lie outside
    // the filled cell.
    Touched(c, box);
}

// One output line. `underline` holds one flag for each byte of `text`, and code that lengthens or
// shortens one must do the same to the other.
struct Line {
    std::string text;
    std::vector<bool> underline;
};

// Splits DrawText's text into lines: the "&" prefix, line breaks and word wrap.
std::vector<Line> Layout(const RealFont& f, const char* text, int count, UINT format, int width)
{
    // Starts with one empty paragraph, so back() is valid from the beginning and empty text still
    // yields one line. Each break adds another, so text that ends in a newline gets an empty last
    // line.
    std::vector<Line> paragraphs(1);
    for (int i = 0; i < count; ++i) {
        char ch = text[i];
        if (!(format & DT_SINGLELINE) && (ch == '\r' || ch == '\n')) {
            // A CR LF pair counts as one break.
            if (ch == '\r' && i + 1 < count && text[i + 1] == '\n')
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        // Single-line text drops the break characters without putting a blank in their place:
        // "a\nb" becomes "ab".
        if ((format & DT_SINGLELINE) && (ch == '\r' || ch == '\n'))
            continue;
        if (!(format & DT_NOPREFIX) && ch == '&') {
            // "&&" skips the first ampersand and falls through to add the second as a plain
            // character; "&x" adds a flagged "x"; a lone "&" at the end vanishes.
            if (i + 1 < count && text[i + 1] == '&') {
                ++i;
            } else if (i + 1 < count) {
                paragraphs.back().text += text[++i];
                paragraphs.back().underline.push_back(true);
                continue;
            } else {
                continue;
            }
        }
        paragraphs.back().text += text[i];
        paragraphs.back().underline.push_back(false);
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE))
        return paragraphs;
    std::vector<Line> lines;
    for (const Line& p : paragraphs) {
        size_t start = 0;
        const std::string& s = p.text;
        // The loop below makes no line from an empty paragraph, so blank lines are kept here.
        if (s.empty()) {
            lines.push_back(p);
            continue;
        }
        while (start < s.size()) {
            // Take words while they fit; a word wider than the line stands alone.
            size_t end = start, lastFit = start;
            int w = 0;
            while (end < s.size()) {
                // A word is measured together with the blanks before it, so the gap counts towards
                // the width.
                size_t wordEnd = end;
                while (wordEnd < s.size() && s[wordEnd] == ' ')
                    ++wordEnd;
                while (wordEnd < s.size() && s[wordEnd] != ' ')
                    ++wordEnd;
                int ww = Width(f, s.data() + end, static_cast<int>(wordEnd - end));
                // The first word of a line is accepted whatever its width; without that, an
                // overlong word would leave start where it is and loop forever. For "one two
                // three" in 60 pixels at 8 each, "one" (24) and " two" (32) fit, and " three" (48)
                // moves to the next line.
                if (w + ww > width && lastFit > start)
                    break;
                w += ww;
                end = wordEnd;
                lastFit = end;
                if (w > width)
                    break;
            }
            Line l;
            l.text = s.substr(start, lastFit - start);
            l.underline.assign(p.underline.begin() + static_cast<ptrdiff_t>(start),
                               p.underline.begin() + static_cast<ptrdiff_t>(lastFit));
            // Blanks at the end of a wrapped line are not drawn.
            while (!l.text.empty() && l.text.back() == ' ') {
                l.text.pop_back();
                l.underline.pop_back();
            }
            lines.push_back(std::move(l));
            start = lastFit;
            // The blanks where the line was broken are dropped, so the next line starts with a
            // word.
            while (start < s.size() && s[start] == ' ')
                ++start;
        }
    }
    return lines;
}

// What a drawing call works on. `dc` may be set while `ok` is false: the context exists but gave
// no canvas, so measuring still works and drawing is skipped.
struct Target {
    DcState* dc = nullptr;
    Canvas c;
    bool ok = false;
};

// The callers hold Lock() before this and for as long as they use the DcState pointer.
Target Open(HDC hdc)
{
    Target t;
    t.dc = FindDc(hdc);
    t.ok = t.dc && GetCanvas(hdc, *t.dc, t.c);
    return t;
}

// A negative count means the text is null-terminated; null text counts as empty whatever the
// count.
int Length(LPCSTR text, int count)
{
    return !text ? 0 : count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

} // namespace
} // namespace win::gdi

namespace win {

using namespace gdi;

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!lf)
        return nullptr;
    FontObj f;
    f.lf = *lf;
    // The caller's array may be filled to the last byte, and GetTextFace later runs strlen on it.
    f.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(AddObject(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing: a flag of 256 would turn into 0 if it were merely cast
    // to BYTE.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {
// Stores a new attribute and returns the previous one, or `failure` for an unknown DC. T is
// deduced from the field, the value and the failure code alike, so all three must have the same
// type.
template <class T> T SwapAttr(HDC hdc, T DcAttrs::*field, T value, T failure)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return failure;
    T old = dc->a.*field;
    dc->a.*field = value;
    return old;
}
template <class T> T GetAttr(HDC hdc, T DcAttrs::*field, T failure)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    return dc ? dc->a.*field : failure;
}
} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    return SwapAttr(hdc, &DcAttrs::text, c, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc)
{
    return GetAttr(hdc, &DcAttrs::text, CLR_INVALID);
}
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    return SwapAttr(hdc, &DcAttrs::bk, c, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc)
{
    return GetAttr(hdc, &DcAttrs::bk, CLR_INVALID);
}
int SetBkMode(HDC hdc, int mode)
{
    // Other modes are refused without touching the DC. The 0 returned cannot be mistaken for a
    // previous mode, since neither valid mode is 0.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SwapAttr(hdc, &DcAttrs::bkMode, mode, 0);
}
int GetBkMode(HDC hdc)
{
    return GetAttr(hdc, &DcAttrs::bkMode, 0);
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    return SwapAttr(hdc, &DcAttrs::align, align, GDI_ERROR);
}
UINT GetTextAlign(HDC hdc)
{
    return GetAttr(hdc, &DcAttrs::align, GDI_ERROR);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.dc)
        return FALSE;
    // A context without a canvas has nothing to draw on, which counts as success.
    if (!t.ok)
        return TRUE;
    const RealFont& f = FontOf(*t.dc);
    // Null text draws no glyphs, yet the call can still fill the rectangle.
    int n = text ? static_cast<int>(count) : 0;
    Canvas c = t.c;
    if (rect) {
        POINT a = ToDevice(*t.dc, rect->left, rect->top), b = ToDevice(*t.dc, rect->right, rect->bottom);
        // The corners are sorted after mapping, because a mapping mode whose y axis points up
        // turns top and bottom around.
        RECT r{std::min(a.x, b.x) + c.origin.x, std::min(a.y, b.y) + c.origin.y,
               std::max(a.x, b.x) + c.origin.x, std::max(a.y, b.y) + c.origin.y};
        if (options & ETO_OPAQUE) {
            BrushPaint bp;
            bp.fore = StoreValue(c, *t.dc, t.dc->a.bk);
            FillBrush(c, r, bp);
        }
        if (options & ETO_CLIPPED)
            c.clip = Intersect(c.clip, r);
    }
    POINT p = ToDevice(*t.dc, x, y);
    p.x += c.origin.x;
    p.y += c.origin.y;
    int width = Width(f, text, n);
    UINT align = t.dc->a.align;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // is compared in full before the single bit is tested.
    if ((align & TA_CENTER) == TA_CENTER)
        p.x -= width / 2;
    else if (align & TA_RIGHT)
        p.x -= width;
    int baseline = p.y + f.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = p.y;
    else if (align & TA_BOTTOM)
        baseline = p.y - f.descent;
    if (dx && n > 0) {
        // Explicit advances: one character at a time.
        int pen = p.x;
        for (int i = 0; i < n; ++i) {
            DrawRun(c, *t.dc, f, pen, baseline, text + i, 1, nullptr);
            pen += ToDeviceLength(*t.dc, dx[i]);
        }
    } else if (n > 0) {
        DrawRun(c, *t.dc, f, p.x, baseline, text, n, nullptr);
    }
    if (align & TA_UPDATECP)
        t.dc->a.current.x += ToLogical(*t.dc, width);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    // A negative count would become a huge one in the conversion to UINT.
    if (count < 0)
        return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.dc || !rect)
        return 0;
    const RealFont& f = FontOf(*t.dc);
    int n = Length(text, count);
    POINT a = ToDevice(*t.dc, rect->left, rect->top), b = ToDevice(*t.dc, rect->right, rect->bottom);
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<Line> lines = Layout(f, text, n, format, r.right - r.left);
    int lineHeight = f.height;
    int total = lineHeight * static_cast<int>(lines.size());
    // Only measures: the rectangle is rewritten and nothing is drawn, so this works without a
    // canvas.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, Width(f, l.text.data(), static_cast<int>(l.text.size())));
        if (format & DT_CENTER) {
            // The result stays centred on the given rectangle: 144 pixels of text in 0 to 200 give
            // 28 to 172.
            int mid = (r.left + r.right) / 2;
            r.left = mid - widest / 2;
        } else if (format & DT_RIGHT) {
            r.left = r.right - widest;
        }
        r.right = r.left + widest;
        r.bottom = r.top + total;
        POINT pts[2] = {POINT{r.left, r.top}, POINT{r.right, r.bottom}};
        // With the y axis pointing up, the sorted top may be the caller's bottom edge. The result
        // is therefore anchored at the mapped left and top corner and grows downwards on the
        // device.
        if (t.dc->a.mapMode == MM_LOMETRIC) {
            pts[0] = a;
            pts[1] = POINT{a.x + (r.right - r.left), a.y + total};
        }
        DPtoLP(hdc, pts, 2);
        *rect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
        return ToLogical(*t.dc, total);
    }
    if (!t.ok)
        return ToLogical(*t.dc, total);
    Canvas c = t.c;
    RECT box{r.left + c.origin.x, r.top + c.origin.y, r.right + c.origin.x, r.bottom + c.origin.y};
    if (!(format & DT_NOCLIP))
        c.clip = Intersect(c.clip, box);
    int y = box.top;
    // Vertical placement applies to single lines only; wrapped text starts at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - lineHeight;
    }
    for (const Line& l : lines) {
        int w = Width(f, l.text.data(), static_cast<int>(l.text.size()));
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.right - box.left - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right - w;
        DrawRun(c, *t.dc, f, x, y + f.ascent, l.text.data(), static_cast<int>(l.text.size()), &l.underline);
        y += lineHeight;
    }
    // Counts from the top of the rectangle to the end of the text, including the offset of
    // vertical alignment: a 16 pixel line centred in 80 starts at 32 and gives 48.
    return ToLogical(*t.dc, y - box.top);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc || !out || count < 0 || (!text && count > 0))
        return FALSE;
    const RealFont& f = FontOf(*dc);
    out->cx = ToLogical(*dc, Width(f, text, count));
    // The height is that of the font, so empty text has a width of 0 but a full line's height.
    out->cy = ToLogical(*dc, f.height);
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc || !out)
        return FALSE;
    const RealFont& f = FontOf(*dc);
    TEXTMETRIC tm;
    tm.tmHeight = ToLogical(*dc, f.height);
    tm.tmAscent = ToLogical(*dc, f.ascent);
    tm.tmDescent = ToLogical(*dc, f.descent);
    tm.tmInternalLeading = ToLogical(*dc, f.internalLeading);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = ToLogical(*dc, f.aveCharWidth);
    tm.tmMaxCharWidth = ToLogical(*dc, f.maxCharWidth);
    tm.tmWeight = f.weight;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = DcDpi(*dc);
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = f.italic;
    tm.tmUnderlined = f.underline;
    tm.tmStruckOut = f.strikeOut;
    // The Win32 bit works against its name: TMPF_FIXED_PITCH set means a variable-pitch font.
    tm.tmPitchAndFamily = static_cast<BYTE>((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | f.family);
    tm.tmCharSet = ANSI_CHARSET;
    *out = tm;
    return TRUE;
}

// Gives the name the font was created with, not that of the face it was mapped to. A null buffer
// asks for the size with the terminator: 6 for "Arial". Otherwise the name is cut to fit and the
// count leaves the terminator out: size 4 stores "Ari" and returns 3.
int GetTextFace(HDC hdc, int size, LPSTR out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    FontObj* f = dc ? Find<FontObj>(dc->a.font) : nullptr;
    if (!f)
        return 0;
    int n = static_cast<int>(std::strlen(f->lf.lfFaceName));
    if (!out)
        return n + 1;
    if (size <= 0)
        return 0;
    int k = std::min(n, size - 1);
    std::memcpy(out, f->lf.lfFaceName, static_cast<size_t>(k));
    out[k] = 0;
    return k;
}

} // namespace win
