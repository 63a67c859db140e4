// Device contexts: CDC over any HDC (memory, window or printer), and the window DCs
// that release themselves (CClientDC, CWindowDC, CPaintDC).
#pragma once

#include "platform/afx/cstring.h"
#include <memory>
#include <vector>

#include "platform/afx/gdi_objects.h"

namespace afx {

class CWnd;

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // A temporary object for a handle, valid until the message loop is idle.
    static CDC* FromHandle(HDC hdc);
    // Takes the handle (a printer DC from the print dialog is then printed on and
    // deleted by DeleteDC or the destructor).
    bool Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    bool IsPrinting() const { return m_bPrinting; }

    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(Select(pen)); }
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(Select(brush)); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(Select(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(Select(bitmap)); }
    CGdiObject* SelectObject(CGdiObject* obj) { return Select(obj); }
    CGdiObject* SelectStockObject(int which);
    CPalette* SelectPalette(CPalette* palette, BOOL background);
    UINT RealizePalette() { return win::RealizePalette(m_hDC); }
    int SaveDC() { return win::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return win::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return win::GetDeviceCaps(m_hDC, index); }

    // Mapping.
    int SetMapMode(int mode) { return win::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return win::GetMapMode(m_hDC); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint SetWindowOrg(int x, int y);
    CPoint GetViewportOrg() const;
    CPoint GetWindowOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    void DPtoLP(LPPOINT points, int count = 1) const { win::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT r) const { win::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
    void DPtoLP(SIZE* s) const;
    void LPtoDP(LPPOINT points, int count = 1) const { win::LPtoDP(m_hDC, points, count); }
    void LPtoDP(LPRECT r) const { win::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
    void LPtoDP(SIZE* s) const;

    // Text.
    COLORREF SetTextColor(COLORREF c) { return win::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return win::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return win::SetBkMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return win::SetTextAlign(m_hDC, align); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) { return win::TextOut(m_hDC, x, y, text, count); }
    int DrawText(const CString& text, LPRECT r, UINT format)
    {
        return win::DrawText(m_hDC, text, text.GetLength(), r, format);
    }
    int DrawText(LPCTSTR text, int count, LPRECT r, UINT format)
    {
        return win::DrawText(m_hDC, text, count, r, format);
    }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const { return win::GetTextMetrics(m_hDC, tm); }

    // Shapes and pixels.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return win::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b) { return win::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return win::Ellipse(m_hDC, l, t, r, b); }
    void FillRect(LPCRECT r, CBrush* brush) { win::FillRect(m_hDC, r, brush ? HBRUSH(*brush) : nullptr); }
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int w, int h, COLORREF c);
    void FrameRect(LPCRECT r, CBrush* brush) { win::FrameRect(m_hDC, r, brush ? HBRUSH(*brush) : nullptr); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return win::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return win::GetPixel(m_hDC, x, y); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return win::PatBlt(m_hDC, x, y, w, h, rop); }
    BOOL DrawIcon(int x, int y, HICON icon) { return win::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

    // Printing on a printer DC.
    int StartDoc(LPCTSTR docName);
    int StartDoc(const DOCINFO* info) { return win::StartDoc(m_hDC, info); }
    int StartPage() { return win::StartPage(m_hDC); }
    int EndPage() { return win::EndPage(m_hDC); }
    int EndDoc() { return win::EndDoc(m_hDC); }
    int AbortDoc() { return win::AbortDoc(m_hDC); }

protected:
    CGdiObject* Select(CGdiObject* obj);
    bool m_bPrinting = false;
    bool owned_ = false; // made or attached here: deleted with the object
};

// The client area's DC of a window, released when the object goes.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND hwnd_ = nullptr;
};

// The whole window's DC (its origin at the window's outer corner).
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND hwnd_ = nullptr;
};

// BeginPaint and EndPaint around a WM_PAINT handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

protected:
    HWND hwnd_ = nullptr;
};

// Glyphs of one size in a row, drawn with a transparent colour.
class CImageList {
public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Adds the bitmap's glyphs (its width in cells); pixels of the mask colour are
    // transparent. A bitmap that failed to load adds nothing (-1). The index of its
    // first glyph.
    int Add(CBitmap* bitmap, COLORREF mask);
    BOOL Draw(CDC* dc, int image, POINT at, UINT style);
    int GetImageCount() const { return static_cast<int>(glyphs_.size()); }
    BOOL DeleteImageList();
    HANDLE GetSafeHandle() const { return reinterpret_cast<HANDLE>(cx_ > 0 ? 1 : 0); }

private:
    // Each Add keeps a 32-bit copy of its bitmap; a glyph is a cell of one copy.
    struct Strip {
        CBitmap bits;
        COLORREF mask = 0;
    };
    struct Glyph {
        size_t strip = 0;
        int x = 0;
    };
    int cx_ = 0;
    int cy_ = 0;
    std::vector<std::unique_ptr<Strip>> strips_;
    std::vector<Glyph> glyphs_;
};

inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;

} // namespace afx
