// The poker tables' card pictures on their sprite sheet, shared by Caribbean Poker and Pai
// Gow: the 52 faces (a row per suit, rank 2 on the left to the ace), the two backs that
// alternate from game to game, and the ten frames of a card flying from the deck, each
// with a picture per back variant. Header only: the programs blit from these points and
// their asset recipes draw the same pictures there.
#pragma once

#include <array>

namespace lumbra::poker {

struct SheetRect {
    int x, y, w, h;
};
struct SheetPoint {
    int x, y;
};

inline constexpr int kCardW = 53, kCardH = 73;
inline constexpr int kFacesLeft = 0, kFacesTop = 548;
inline constexpr int kBackVariants = 2;
inline constexpr SheetPoint kBack[kBackVariants] = {{641, 173}, {641, 247}};

// Card c (0 to 51, rank c mod 13 + 2, suit c div 13): (53 x (c mod 13), 548 + 73 x (c div
// 13)). Anything outside 0 to 51 gives back variant 0, a picture that exists.
constexpr SheetPoint FaceSource(int card)
{
    if (card < 0 || card > 51)
        return kBack[0];
    return {kFacesLeft + kCardW * (card % 13), kFacesTop + kCardH * (card / 13)};
}

// The deal frames: frames 0 and 1 a card lying flat, 2 and 3 turning up, 4 and 5 nearly
// upright, 6 to 9 the back itself.
inline constexpr int kDealFrames = 10;
inline constexpr std::array<std::array<SheetRect, kBackVariants>, 4> kDealPictures = {{
    {{{596, 841, 83, 67}, {344, 882, 83, 67}}},
    {{{504, 841, 91, 87}, {253, 882, 91, 87}}},
    {{{427, 840, 77, 89}, {176, 882, 77, 89}}},
    {{{641, 173, 53, 73}, {641, 247, 53, 73}}},
}};

constexpr SheetRect DealFrame(int frame, int variant)
{
    const int v = variant == 1 ? 1 : 0;
    if (frame < 0 || frame >= 6)
        return kDealPictures[3][static_cast<std::size_t>(v)];
    return kDealPictures[static_cast<std::size_t>(frame / 2)][static_cast<std::size_t>(v)];
}

} // namespace lumbra::poker
