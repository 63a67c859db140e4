/*
 * Ties GDI handles to objects and decides who deletes them. Creating functions hand a new handle
 * to Attach, which first lets go of the old one, so an object can be created again and again.
 * Handles the object must not delete, from the system or wrapped by FromHandle, are marked with
 * stock_, and DeleteObject then only forgets them.
 */
#include "platform/afx/gdi_objects.h"

#include <cstring>

#include "platform/afx/dc.h"
#include "platform/afx/temp_objects.h"

namespace afx {
namespace {

// Made on first use and never deleted. Its wrappers go when the layer clears its temporary
// objects, so a pointer from FromHandle must not be kept.
detail::TempObjects<HGDIOBJ, CGdiObject>& Temps()
{
    static auto* t = [] {
        auto* m = new detail::TempObjects<HGDIOBJ, CGdiObject>;
        detail::OnClearTemporaryObjects([m] { m->Clear(); });
        return m;
    }();
    return *t;
}

} // namespace

bool CGdiObject::Attach(HGDIOBJ obj)
{
    // The old handle goes first, so obj must not be the one already held. A null obj leaves the
    // object empty and gives false.
    DeleteObject();
    m_hObject = obj;
    stock_ = false;
    return obj != nullptr;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach leaves stock_ as it was, so it can still be tested after the handle is taken out.
    HGDIOBJ h = Detach();
    if (stock_)
        return TRUE;
    return win::DeleteObject(h);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ obj)
{
    if (!obj)
        return nullptr;
    return Temps().Get(obj, [obj] {
        // A temporary of the handle's own kind wraps it without owning it.
        std::unique_ptr<CGdiObject> o;
        // The kind must match, because CFont::FromHandle and CPalette::FromHandle cast the result
        // without checking.
        switch (GetObjectType(obj)) {
        case OBJ_PEN:
            o = std::make_unique<CPen>();
            break;
        case OBJ_BRUSH:
            o = std::make_unique<CBrush>();
            break;
        case OBJ_FONT:
            o = std::make_unique<CFont>();
            break;
        case OBJ_BITMAP:
            o = std::make_unique<CBitmap>();
            break;
        case OBJ_PAL:
            o = std::make_unique<CPalette>();
            break;
        default:
            o = std::make_unique<CGdiObject>();
            break;
        }
        o->m_hObject = obj;
        o->stock_ = true;
        return o;
    });
}

BOOL CGdiObject::CreateStockObject(int which)
{
    DeleteObject();
    m_hObject = GetStockObject(which);
    stock_ = true;
    return m_hObject != nullptr;
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // The system owns this brush, hence the stock_ mark.
    DeleteObject();
    m_hObject = GetSysColorBrush(index);
    stock_ = true;
    return m_hObject != nullptr;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face)
{
    return Attach(win::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                                  strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                                  face));
}

BOOL CFont::CreatePointFont(int tenthsOfPoint, LPCTSTR face, CDC* dc)
{
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // A point is 1/72 inch, so tenths are divided by 720; adding 360 rounds to the nearest. At 96
    // dpi, 110 gives (10560 + 360) / 720 = 15, so -15. A negative height asks for the character
    // height without internal leading.
    int height = -(tenthsOfPoint * dpi + 360) / 720;
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCE(static_cast<WORD>(id)));
}

BOOL CBitmap::LoadBitmap(LPCTSTR name)
{
    return Attach(win::LoadBitmap(nullptr, name));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(win::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data)
{
    return Attach(win::CreateBitmap(width, height, planes, bits, data));
}

CSize CBitmap::GetBitmapDimension() const
{
    BITMAP bm;
    // An object without a readable bitmap gives the default CSize.
    if (!GetBitmap(&bm))
        return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

} // namespace afx
