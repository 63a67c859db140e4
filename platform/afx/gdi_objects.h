// Pens, brushes, fonts, bitmaps and palettes: each object owns its GDI handle and
// deletes it when destroyed (or on DeleteObject).
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/gdi/gdi.h"

namespace afx {

class CDC;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ obj);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* out) const { return win::GetObject(m_hObject, size, out); }
    // A temporary object for a handle (a stock object or one selected out of a DC).
    static CGdiObject* FromHandle(HGDIOBJ obj);
    BOOL CreateStockObject(int which);

protected:
    bool stock_ = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour)
    {
        return Attach(win::CreatePen(style, width, colour));
    }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(win::CreateSolidBrush(colour)); }
    BOOL CreateSysColorBrush(int index);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    // Height in logical units of the DC the font is selected into (so under MM_LOMETRIC
    // a height of 32 is 3.2 mm), weight 400 or 700, character set 0 or 128.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR face);
    BOOL CreateFontIndirect(const LOGFONT* font) { return Attach(win::CreateFontIndirect(font)); }
    BOOL CreatePointFont(int tenthsOfPoint, LPCTSTR face, CDC* dc = nullptr);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
};

class CBitmap : public CGdiObject {
public:
    // A bitmap resource of the program; false when it cannot be loaded.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCTSTR name);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data);
    LONG GetBitmapBits(LONG count, void* out) const { return win::GetBitmapBits(*this, count, out); }
    LONG SetBitmapBits(DWORD count, const void* bits) { return win::SetBitmapBits(*this, count, bits); }
    int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(win::CreatePalette(lp)); }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const
    {
        return win::GetPaletteEntries(*this, start, count, out);
    }
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* in)
    {
        return win::SetPaletteEntries(*this, start, count, in);
    }
    UINT GetNearestPaletteIndex(COLORREF c) const { return win::GetNearestPaletteIndex(*this, c); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE p) { return static_cast<CPalette*>(CGdiObject::FromHandle(p)); }
};

} // namespace afx
