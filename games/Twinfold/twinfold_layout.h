// Every position on the Twinfold form that the rules and the drawing share, in pixels
// (the form's twips divided by 15), and the path of a card flying from the deck.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace twinfold::layout {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 4;
inline constexpr int kSlots = kColumns * kRows;

inline constexpr std::array<int, kColumns> kSlotLeft{8, 88, 168, 248, 328};
inline constexpr std::array<int, kRows> kSlotTop{8, 112, 216, 320};
inline constexpr int kSlotW = 71, kSlotH = 96;

// The deck picture, where every card in flight starts.
inline constexpr win::POINT kDeck{504, 320};
// The card in flight rests here, hidden, until the first flight.
inline constexpr win::POINT kJollyHome{416, 16};
// Each selection frame sits this far above and left of its slot.
inline constexpr int kFrameOffset = 2;
// Pixels a flying card moves on each step.
inline constexpr int kFlyingStep = 50;

// The form's client area and the pictures the recipe draws for it, in pixels.
inline constexpr int kFormW = 632, kFormH = 428;
inline constexpr int kTitleW = 644, kTitleH = 428;
inline constexpr int kRecordW = 416, kRecordH = 337;
// frmYourName's dark blue frame.
inline constexpr int kRecordFrame = 12;

// Files in the program's folder: pictures in res\, sounds and tunes in data\.
inline constexpr const char* kResFolder = "res";
inline constexpr const char* kDataFolder = "data";
inline constexpr const char* kHelpFile = "Twinfold.HLP";
inline constexpr const char* kBackFile = "back.bmp";
inline constexpr const char* kTitleFile = "title.bmp";
inline constexpr const char* kGroundFile = "ground.bmp";
inline constexpr const char* kRecordFile = "record.bmp";
// The window's icon: res\icon<id>.bmp.
inline constexpr int kIconId = 1;
inline constexpr const char* kIconFile = "icon1.bmp";
// Face f (suit x 13 + rank) is res\face<f>.bmp, f written with two digits.
inline std::string FaceFile(int face)
{
    return std::string("face") + static_cast<char>('0' + face / 10) + static_cast<char>('0' + face % 10) +
           ".bmp";
}

// The sound and music files of data\: the five tunes are 1.DAT .. 5.DAT.
inline constexpr const char* kLoseSound = "0.DAT";
inline constexpr const char* kDealSound = "6.DAT";
inline constexpr const char* kVictorySound = "7.DAT";
inline constexpr const char* kShuffleSound = "8.DAT";
inline constexpr const char* kClickSound = "9.DAT";
inline constexpr const char* kPairSound = "10.DAT";
inline constexpr int kTunes = 5;

// The banners' pauses were counting loops; here each is a fixed wait of its count at
// this many counts a millisecond.
inline constexpr long kCountsPerMs = 2500;
inline constexpr int PauseMs(long counts)
{
    return static_cast<int>(counts / kCountsPerMs);
}
inline constexpr int kStagePauseMs = PauseMs(4'000'000);    // after "STAGE n" and after "Ready!"
inline constexpr int kBannerStepMs = PauseMs(15'000);       // each pixel the bonus banner grows
inline constexpr int kBonusStepMs = PauseMs(150'000);       // each bonus step
inline constexpr int kBonusEndPauseMs = PauseMs(2'500'000); // after the bonus is added
inline constexpr int kGameOverStepMs = PauseMs(2'000'000);  // each colour of "GAME OVER"

// Left and top of slot k (0..19, row × 5 + column); {0, 0} for any other k.
constexpr win::POINT Coordinate(int k)
{
    if (k < 0 || k >= kSlots)
        return {};
    return {kSlotLeft[static_cast<size_t>(k % kColumns)], kSlotTop[static_cast<size_t>(k / kColumns)]};
}

// One coordinate's step: above its target it moves down unless that would pass the
// target (then it stays); below it, it moves up, and may pass it.
constexpr int FlightStep(int from, int to)
{
    if (from > to)
        return from - kFlyingStep < to ? from : from - kFlyingStep;
    if (from < to)
        return from + kFlyingStep;
    return from;
}

// The positions after each step from `from` to `to`: at least one step, and steps go on
// until each coordinate has once been within one step of its target.
inline std::vector<win::POINT> FlightPath(win::POINT from, win::POINT to)
{
    auto near = [](int a, int b) { return a - b <= kFlyingStep && b - a <= kFlyingStep; };
    std::vector<win::POINT> path;
    bool nearX = false, nearY = false;
    win::POINT at = from;
    do {
        at = {FlightStep(at.x, to.x), FlightStep(at.y, to.y)};
        path.push_back(at);
        nearX = nearX || near(at.x, to.x);
        nearY = nearY || near(at.y, to.y);
    } while (!(nearX && nearY));
    return path;
}

} // namespace twinfold::layout
