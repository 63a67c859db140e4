// Points and rectangles of the layer: the system's records with constructors.
#pragma once

#include "platform/kernel/types.h"

namespace owl {

struct TPoint : win::POINT {
    TPoint() = default;
    TPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }
};

struct TRect : win::RECT {
    TRect() = default;
    TRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    explicit TRect(const win::RECT& r) : win::RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

} // namespace owl
