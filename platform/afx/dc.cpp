/*
 * Wraps GDI device contexts and keeps image lists as strips of equal cells. A CDC deletes its
 * handle if it came through Attach, while objects from FromHandle are temporary and own nothing.
 * CClientDC, CWindowDC and CPaintDC set m_hDC directly, because their handles must go back through
 * ReleaseDC or EndPaint instead of DeleteDC. CImageList::Add copies a bitmap into a strip of its
 * own through two memory contexts, and Draw later copies one cell out of it, leaving out the mask
 * colour.
 */
#include "platform/afx/dc.h"

#include "platform/afx/temp_objects.h"
#include "platform/afx/wnd.h"

namespace afx {
namespace {

detail::TempObjects<HDC, CDC>& Temps()
{
    // Made with new and not deleted, so it still exists when destructors of global objects call
    // DeleteDC at exit. The clearing hook is registered once, at first use.
    static auto* t = [] {
        auto* m = new detail::TempObjects<HDC, CDC>;
        detail::OnClearTemporaryObjects([m] { m->Clear(); });
        return m;
    }();
    return *t;
}

} // namespace

CDC::~CDC()
{
    if (owned_)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    return Temps().Get(hdc, [hdc] {
        auto dc = std::make_unique<CDC>();
        // Set directly, since Attach would mark the handle as owned and delete it along with the
        // temporary object.
        dc->m_hDC = hdc;
        dc->m_bPrinting = win::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
        return dc;
    });
}

bool CDC::Attach(HDC hdc)
{
    // A handle already owned is deleted first, so hdc must not be that same handle.
    if (owned_)
        DeleteDC();
    m_hDC = hdc;
    owned_ = hdc != nullptr;
    m_bPrinting = hdc && win::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
    return hdc != nullptr;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = nullptr;
    owned_ = false;
    m_bPrinting = false;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(win::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach clears the ownership first. Forget then drops the temporary object for this handle,
    // because the system may give the same value to a new context.
    HDC h = Detach();
    Temps().Forget(h);
    return win::DeleteDC(h);
}

CGdiObject* CDC::Select(CGdiObject* obj)
{
    if (!obj || !obj->m_hObject)
        return nullptr;
    // The caller needs the previous object to select it back before deleting its own; GDI objects
    // should not be deleted while selected.
    return CGdiObject::FromHandle(win::SelectObject(m_hDC, obj->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int which)
{
    return CGdiObject::FromHandle(win::SelectObject(m_hDC, GetStockObject(which)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL background)
{
    if (!palette)
        return nullptr;
    return CPalette::FromHandle(win::SelectPalette(m_hDC, *palette, background));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Starts at zero, so a failed call returns (0, 0).
    POINT old{};
    SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{};
    GetViewportOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{};
    GetWindowOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{};
    OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

// Sizes convert as the difference of two converted points, so they keep their sign
// along an upward y axis.
void CDC::DPtoLP(SIZE* s) const
{
    // The origin cancels out in the difference: with a window origin of 10 at scale 1, 0 and 5
    // become 10 and 15, and the size stays 5.
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    win::DPtoLP(m_hDC, p, 2);
    *s = SIZE{p[1].x - p[0].x, p[1].y - p[0].y};
}

void CDC::LPtoDP(SIZE* s) const
{
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    win::LPtoDP(m_hDC, p, 2);
    *s = SIZE{p[1].x - p[0].x, p[1].y - p[0].y};
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    SIZE s{};
    GetTextExtentPoint32(m_hDC, text, count, &s);
    return s;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    MoveToEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    if (!r)
        return;
    // FillRect takes the brush without selecting it, so it can be deleted straight away.
    HBRUSH b = CreateSolidBrush(c);
    win::FillRect(m_hDC, r, b);
    win::DeleteObject(b);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF c)
{
    // FillRect leaves out the right and bottom edges, so x 10 and w 5 fill the columns 10 to 14.
    RECT r{x, y, x + w, y + h};
    FillSolidRect(&r, c);
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
{
    // src may be null for raster operations that use no source, such as PATCOPY.
    return win::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return win::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

int CDC::StartDoc(LPCTSTR docName)
{
    DOCINFO di;
    di.lpszDocName = docName;
    return win::StartDoc(m_hDC, &di);
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    // A null window gives the context of the whole screen.
    m_hDC = win::GetDC(hwnd_);
}

CClientDC::~CClientDC()
{
    if (m_hDC)
        win::ReleaseDC(hwnd_, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    m_hDC = win::GetWindowDC(hwnd_);
}

CWindowDC::~CWindowDC()
{
    if (m_hDC)
        win::ReleaseDC(hwnd_, Detach());
}

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr)
{
    // BeginPaint also marks the window's update region as painted, so this object belongs in the
    // handling of WM_PAINT.
    m_hDC = BeginPaint(hwnd_, &m_ps);
}

CPaintDC::~CPaintDC()
{
    // EndPaint finds the handle in m_ps, so m_hDC can be cleared first.
    Detach();
    EndPaint(hwnd_, &m_ps);
}

// Records the cell size alone; pixels arrive with Add. A size of zero or less leaves the list
// empty.
BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    DeleteImageList();
    if (cx <= 0 || cy <= 0)
        return FALSE;
    cx_ = cx;
    cy_ = cy;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (cx_ <= 0 || !bitmap || !bitmap->m_hObject)
        return -1;
    CSize size = bitmap->GetBitmapDimension();
    // A partial cell at the right is dropped: a bitmap 70 wide with cells of 16 gives 4 cells, and
    // 64 columns are copied.
    int cells = size.cx / cx_;
    if (cells <= 0 || size.cy <= 0)
        return -1;
    // A true-colour copy, so the mask colour is compared after the palette is applied.
    auto strip = std::make_unique<Strip>();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cells * cx_;
    // A negative height asks for rows stored from the top down.
    bi.bmiHeader.biHeight = -cy_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (!strip->bits.Attach(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)))
        return -1;
    CDC src, dst;
    src.CreateCompatibleDC(nullptr);
    dst.CreateCompatibleDC(nullptr);
    CBitmap* oldSrc = src.SelectObject(bitmap);
    CBitmap* oldDst = dst.SelectObject(&strip->bits);
    // Filled with the mask colour first, so that a bitmap lower than the cells leaves transparent
    // rows: with cells of 16 and a height of 12, rows 12 to 15 stay masked.
    dst.FillSolidRect(0, 0, cells * cx_, cy_, mask);
    dst.BitBlt(0, 0, cells * cx_, std::min<int>(cy_, size.cy), &src, 0, 0, SRCCOPY);
    src.SelectObject(oldSrc);
    // A bitmap can be selected into one context at a time, so the strip must be released here
    // before Draw can select it.
    dst.SelectObject(oldDst);
    strip->mask = mask;
    int first = GetImageCount();
    for (int i = 0; i < cells; ++i)
        glyphs_.push_back(Glyph{strips_.size(), i * cx_});
    strips_.push_back(std::move(strip));
    return first;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT at, UINT)
{
    if (!dc || image < 0 || image >= GetImageCount())
        return FALSE;
    const Glyph& g = glyphs_[static_cast<size_t>(image)];
    Strip& s = *strips_[g.strip];
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&s.bits);
    // Copies the cell that starts at g.x and skips the pixels equal to the mask colour its strip
    // was added with.
    BOOL ok = TransparentBlt(dc->m_hDC, at.x, at.y, cx_, cy_, mem.m_hDC, g.x, 0, cx_, cy_, s.mask);
    mem.SelectObject(old);
    return ok;
}

BOOL CImageList::DeleteImageList()
{
    glyphs_.clear();
    strips_.clear();
    // A cell width of 0 makes Add refuse bitmaps until Create is called again.
    cx_ = cy_ = 0;
    return TRUE;
}

} // namespace afx
