// A window's retained 32-bit surface: what was drawn into it stays until drawn over.
// Pixels are 0x00RRGGBB, rows top-down, stride = width.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kernel/types.h"

namespace win {

// What of a surface changed since the backend last showed it. Assigning true says "all
// of it" (for code that does not say where it drew); Add names a rectangle; assigning
// false, or Clear, forgets everything. It reads as a bool.
class DirtyArea {
public:
    // More rectangles than this become their bounding box: past a handful, one upload
    // of the box costs less than many small ones.
    static constexpr size_t kMaxRects = 16;

    DirtyArea& operator=(bool all)
    {
        if (all) {
            whole_ = true;
            ++marks_;
        } else {
            Clear();
        }
        return *this;
    }
    operator bool() const { return whole_ || !rects_.empty(); }

    bool Whole() const { return whole_; }
    // How often anything was marked, ever: a present that takes the marks leaves the
    // count, so a DC can tell whether drawing through it marked what it drew.
    uint64_t Marks() const { return marks_; }
    // Inside the surface, none empty; meaningful when not Whole().
    const std::vector<RECT>& Rects() const { return rects_; }

    // r is clipped to a surface of w x h; overlapping or touching rectangles merge.
    void Add(RECT r, int w, int h)
    {
        ++marks_;
        if (whole_)
            return;
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, w);
        r.bottom = std::min<LONG>(r.bottom, h);
        if (r.left >= r.right || r.top >= r.bottom)
            return;
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = rects_.begin(); it != rects_.end(); ++it) {
                if (it->left <= r.right && r.left <= it->right && it->top <= r.bottom &&
                    r.top <= it->bottom) {
                    r = Union(r, *it);
                    rects_.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        rects_.push_back(r);
        if (rects_.size() > kMaxRects) {
            RECT box = rects_.front();
            for (const RECT& q : rects_)
                box = Union(box, q);
            rects_.assign(1, box);
        }
    }
    void Clear()
    {
        whole_ = false;
        rects_.clear();
    }

private:
    static RECT Union(const RECT& a, const RECT& b)
    {
        return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    }

    bool whole_ = false;
    std::vector<RECT> rects_;
    uint64_t marks_ = 0;
};

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Set by drawing; the backend presents a dirty surface and clears it. Drawing that
    // knows where it drew calls MarkDirty, so only that part is shown again.
    DirtyArea dirty;

    void Resize(int w, int h, uint32_t fill = 0)
    {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
        dirty = true;
    }
    void MarkDirty(const RECT& r) { dirty.Add(r, width, height); }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const
    {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
};

// The client-area surface of a window (nullptr for an unknown window). A child window
// draws into its own surface; the backend composes children over their parent.
Surface* GetWindowSurface(HWND hwnd);

} // namespace win
