// A picture: a shared, immutable bitmap (32 bits a pixel) with its size. Copies share
// the bitmap; the last one frees it. An empty picture draws nothing.
#pragma once

#include <memory>

#include "platform/kernel/types.h"

namespace forms {

class Picture {
public:
    Picture() = default;
    // Takes ownership of the bitmap.
    explicit Picture(win::HBITMAP bitmap);

    bool Empty() const { return !bitmap_; }
    win::HBITMAP Handle() const { return bitmap_ ? bitmap_->handle : nullptr; }
    int Width() const { return bitmap_ ? bitmap_->width : 0; }
    int Height() const { return bitmap_ ? bitmap_->height : 0; }
    bool operator==(const Picture& other) const { return bitmap_ == other.bitmap_; }

private:
    struct Owned {
        win::HBITMAP handle = nullptr;
        int width = 0, height = 0;
        ~Owned();
    };
    std::shared_ptr<const Owned> bitmap_;
};

} // namespace forms
