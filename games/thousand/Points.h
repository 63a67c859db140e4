// The view has two coordinate systems: client pixels (the clicks and DrawPicture) and
// window pixels measured from the view's outer corner, 2 pixels up and left of the
// client origin (the cursor areas and the card and digit drawing). Separate types keep
// them from being mixed.
#pragma once

namespace thousand {

inline constexpr int kWindowOffset = 2;

struct WindowPoint;

struct ClientPoint {
    int x = 0;
    int y = 0;
    constexpr WindowPoint ToWindow() const;
    friend constexpr bool operator==(const ClientPoint&, const ClientPoint&) = default;
};

struct WindowPoint {
    int x = 0;
    int y = 0;
    constexpr ClientPoint ToClient() const { return {x - kWindowOffset, y - kWindowOffset}; }
    friend constexpr bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

constexpr WindowPoint ClientPoint::ToWindow() const
{
    return {x + kWindowOffset, y + kWindowOffset};
}

} // namespace thousand
