/*
 * Takes over a bitmap handle, records its size and frees it through the shared owner.
 */
#include "platform/forms/picture.h"

#include "platform/gdi/gdi.h"

namespace forms {

Picture::Picture(win::HBITMAP bitmap)
{
    if (!bitmap)
        return;
    auto owned = std::make_shared<Owned>();
    owned->handle = bitmap;
    win::BITMAP bm;
    // If this fails the bitmap is still owned, with size 0 by 0.
    if (win::GetObject(bitmap, sizeof bm, &bm)) {
        owned->width = bm.bmWidth;
        owned->height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    }
    bitmap_ = std::move(owned);
}

Picture::Owned::~Owned()
{
    win::DeleteObject(handle);
}

} // namespace forms
