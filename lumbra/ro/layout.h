// Where things stand on roulette's table picture and its sprite sheet; shared by the
// module and the recipe that draws them, so that chips land where the art puts the spots.
//
// The sheet ("res\r_data.bmp", 700 x 1704, 8-bit):
//   (0, 0)      640 x 480  the table; EraseRect restores from here at screen coordinates
//   (0, 481)               the bitmap font (the lobby's glyph cells), its key at (0, 481)
//   (389, 481)  32 x 24    chip buttons $1 to $500, 34 apart; pressed at y 507
//   (560, 481), (600, 481), (559, 551)  35 x 43  Help, Options, Quit pressed
//   (0, 532)    100 x 120  small-picture frames 0-3, (0, 652) 4-7, (0, 1584) 8-14,
//                          (600, 536) 15
//   (0, 772)    140 x 116  wheel frames 0-34, five a row; 35 at (420, 656), 36 at (560, 656)
//   (641, 300)  24 x 24    the selected-chip marker; (641, 325) the ball 31 x 31, (674, 325)
//                          the small ball 8 x 8; the sprite key is the ball's top-left pixel
//   (641, 391)  22 x 16    chips $1 to $500, 18 apart; (668, 447) the win marker 16 x 32
//   (640, 200)  5 x 9      the history digits 0-9, 6 apart: black, red (y 210), green (220)
//
// The betting layout is a flat grid seen in perspective. Grid units: u runs along the
// twelve rows (row k of the numbers 3k+1 to 3k+3 spans u = k to k+1), v across them
// (the number 3k+1+c spans v = c to c+1; v = 3 is the street edge). Around the numbers:
//   zero box        u -1 to 0, v 0 to 3 (0 in v 0 to 1.5, 00 in v 1.5 to 3)
//   column boxes    u 12 to 13, one per v unit ("2 to 1")
//   dozens band     v -1 to 0, four rows per dozen
//   even-money band v -2 to -1, two rows each: low, even, red, black, odd, high
// One projective mapping takes the grid to screen pixels:
//   x = (a u + b v + c) / (g u + h v + 1),  y = (d u + e v + f) / (g u + h v + 1)
// fitted by least squares to the fourteen telling spots below (every one within 4
// pixels). The telling spots keep their exact points; every other spot is its grid point
// mapped and rounded.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/GlyphCells.h"
#include "lumbra/ro/server/BetSpot.h"
#include "lumbra/ro/server/RouletteTables.h"

namespace lumbra::ro::layout {

inline constexpr int kTableW = 640, kTableH = 480;

struct GridPoint {
    double u, v;
};

struct SpotPoint {
    int32_t x, y;
    friend constexpr bool operator==(SpotPoint, SpotPoint) = default;
};

struct ScreenPoint {
    double x, y;
};

struct LayoutMapping {
    double a, b, c, d, e, f, g, h;
};
inline constexpr LayoutMapping kLayoutMapping = {
    23.622198980,  41.880050062,  139.275837753,   10.861265472,
    -25.332193022, 196.836027723, -0.009966408412, 0.02323992808,
};

constexpr ScreenPoint MapLayout(GridPoint p, const LayoutMapping& m = kLayoutMapping)
{
    double w = m.g * p.u + m.h * p.v + 1;
    return {(m.a * p.u + m.b * p.v + m.c) / w, (m.d * p.u + m.e * p.v + m.f) / w};
}

// Where a spot's chip stack stands on the grid.
constexpr GridPoint SpotGrid(int id)
{
    if (id >= kFirstSpot && id <= kLastInsideSpot) {
        int k = (id - kFirstSpot) / kSpotsPerRow, j = (id - kFirstSpot) % kSpotsPerRow;
        // The first six ids of a row lie on its middle line (numbers, splits across,
        // street), the other six on the line to the next row.
        if (j < 6)
            return {k + 0.5, (j + 1) * 0.5};
        return {k + 1.0, (j - 5) * 0.5};
    }
    if (id >= kColumn1Spot && id < kDozen1Spot)
        return {12.5, id - kColumn1Spot + 0.5};
    if (id >= kDozen1Spot && id < kLowSpot)
        return {4.0 * (id - kDozen1Spot) + 2, -0.5};
    if (id >= kLowSpot && id <= kHighSpot)
        return {2.0 * (id - kLowSpot) + 1, -1.5};
    switch (id) {
    case kZeroSpot:
        return {-0.5, 0.75};
    case kZeroSplitSpot:
        return {-0.5, 1.5};
    case kDoubleZeroSpot:
        return {-0.5, 2.25};
    case kFiveNumberSpot:
        return {0, 3};
    default:
        return {0, 0};
    }
}

struct TellingSpot {
    int id;
    SpotPoint point;
};
inline constexpr TellingSpot kTellingSpots[] = {
    {32, {174, 187}},  {37, {261, 120}},  {43, {272, 125}},  {164, {482, 345}}, {169, {562, 258}},
    {170, {513, 360}}, {172, {578, 287}}, {173, {172, 239}}, {175, {399, 358}}, {176, {105, 258}},
    {181, {392, 415}}, {182, {153, 167}}, {184, {207, 126}}, {185, {248, 114}},
};

// The screen point of each id's chip stack; ids 0 to 31 hold (0, 0).
inline constexpr std::array<SpotPoint, kSpotCount> RouletteSpotPositions = [] {
    std::array<SpotPoint, kSpotCount> t{};
    for (int id = kFirstSpot; id <= kLastSpot; ++id) {
        ScreenPoint p = MapLayout(SpotGrid(id));
        t[id] = {static_cast<int32_t>(p.x + 0.5), static_cast<int32_t>(p.y + 0.5)};
    }
    for (const TellingSpot& s : kTellingSpots)
        t[s.id] = s.point;
    return t;
}();

// The point of the grid under a screen point (the mapping turned round).
constexpr GridPoint UnmapLayout(ScreenPoint s, const LayoutMapping& m = kLayoutMapping)
{
    // (a - x g) u + (b - x h) v = x - c, (d - y g) u + (e - y h) v = y - f
    double a11 = m.a - s.x * m.g, a12 = m.b - s.x * m.h, b1 = s.x - m.c;
    double a21 = m.d - s.y * m.g, a22 = m.e - s.y * m.h, b2 = s.y - m.f;
    double det = a11 * a22 - a12 * a21;
    if (det == 0)
        return {-100, -100};
    return {(b1 * a22 - a12 * b2) / det, (a11 * b2 - a21 * b1) / det};
}

// How close to a line of the grid a point must lie to bet on that line (splits, streets,
// corners and six-lines) rather than on the box it lies in.
inline constexpr double kLineZone = 0.2;

// The spot the player means at a screen point, as the hit map holds it: 0 off the layout.
constexpr int SpotAt(ScreenPoint s)
{
    GridPoint g = UnmapLayout(s);
    double u = g.u, v = g.v;
    auto floorOf = [](double x) { return static_cast<int>(x >= 0 ? x : x - 1); };
    auto nearest = [](double x) { return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5); };
    auto onLine = [&](double x) { return (x - nearest(x)) < kLineZone && (nearest(x) - x) < kLineZone; };
    if (u >= -1 && u < 0 && v >= 0 && v <= 3 + kLineZone) {
        if (v > 3 - kLineZone && u > -kLineZone)
            return kFiveNumberSpot;
        if (v > 1.5 - kLineZone && v < 1.5 + kLineZone)
            return kZeroSplitSpot;
        return v < 1.5 ? kZeroSpot : kDoubleZeroSpot;
    }
    if (u >= 12 && u < 13 && v >= 0 && v < 3)
        return kColumn1Spot + floorOf(v);
    if (u >= 0 && u < 12 && v >= -1 && v < 0)
        return kDozen1Spot + floorOf(u) / 4;
    if (u >= 0 && u < 12 && v >= -2 && v < -1)
        return kLowSpot + floorOf(u) / 2;
    if (u < 0 || u >= 12 || v < 0 || v > 3 + kLineZone)
        return 0;
    int k = floorOf(u), c = floorOf(v);
    bool nearU = onLine(u), nearV = onLine(v) && v >= kLineZone;
    int lineU = nearest(u), lineV = nearest(v);
    if (v >= 3 - kLineZone) {
        // The street edge: streets, and six-lines where two rows meet.
        if (nearU && lineU == 0)
            return kFiveNumberSpot;
        if (nearU && lineU < 12)
            return kFirstSpot + kSpotsPerRow * (lineU - 1) + 11;
        return kFirstSpot + kSpotsPerRow * k + 5;
    }
    if (nearU && nearV && lineU >= 1 && lineU <= 11 && lineV >= 1 && lineV <= 2)
        return kFirstSpot + kSpotsPerRow * (lineU - 1) + 5 + 2 * lineV; // corner
    if (nearU && lineU >= 1 && lineU <= 11)
        return kFirstSpot + kSpotsPerRow * (lineU - 1) + 6 + 2 * c; // split along
    if (nearV && lineV >= 1 && lineV <= 2)
        return kFirstSpot + kSpotsPerRow * k + 2 * lineV - 1; // split across
    return kFirstSpot + kSpotsPerRow * k + 2 * c;             // straight
}

// ---- Sheet ---------------------------------------------------------------------------

struct Point {
    int x, y;
    friend constexpr bool operator==(Point, Point) = default;
};
struct Rect {
    int x, y, w, h;
};

inline constexpr int kSheetW = 700, kSheetH = 1704;
inline constexpr Rect kTable{0, 0, kTableW, kTableH};
inline constexpr Point kSpriteKeyPixel{641, 325};
inline constexpr Point kFontKeyPixel{0, kGlyphRow32Y};
inline constexpr int kLineHeight = kGlyphLineHeight;
inline constexpr std::array<GlyphCell, 94> kFont = GlyphCellsOf();
inline constexpr int kIconId = 101, kHandCursorId = 118;

// ---- Buttons -------------------------------------------------------------------------

inline constexpr int kButtonRows = 14;
inline constexpr int kRowStatusBar = 1, kRowHelp = 2, kRowOptions = 3, kRowChip1 = 4, kRowChip500 = 8,
                     kRowSpin = 9, kRowQuit = 10, kRowHistory = 11, kRowInfo = 12;
inline constexpr int kIconW = 35, kIconH = 43;
inline constexpr int kChipButtonW = 32, kChipButtonH = 24;
inline constexpr int kChipValues[5] = {1, 5, 25, 100, 500};
inline constexpr Point kHelpAt{519, 405}, kOptionsAt{558, 404}, kQuitAt{595, 405};
inline constexpr Point kHelpPressed{560, 481}, kOptionsPressed{600, 481}, kQuitPressed{559, 551};
inline constexpr Point kChipButtonAt[5] = {{20, 344}, {51, 363}, {82, 382}, {113, 401}, {146, 421}};
inline constexpr Point kChipButtonLook[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr int kChipButtonPressedY = 507;

// The hot spots' places in the hit map.
inline constexpr Rect kStatusBarArea{6, 467, 466, 13};
inline constexpr Rect kWheelArea{420, 10, 140, 116};
inline constexpr Rect kHistoryArea{582, 20, 33, 177};
// The text fields reach past the wheel on its right; the wheel itself spins.
inline constexpr Rect kInfoArea{560, 63, 12, 57};

namespace detail {
inline constexpr Point kNone{-1, -1};
constexpr ButtonRow Row(int32_t kind, Point at, Point enabled, Point pressed, int32_t w, int32_t h,
                        int32_t on)
{
    return {kind,      at.x,      at.y, kNone.x, kNone.y, enabled.x, enabled.y,
            pressed.x, pressed.y, w,    h,       on,      0,         kButtonNeverShown};
}
constexpr ButtonRow Spot(int32_t on)
{
    return Row(kButtonHotSpot, {0, 0}, kNone, kNone, 0, 0, on);
}
constexpr ButtonRow Icon(Point at, Point pressed, int32_t on)
{
    return Row(kButtonKeyed, at, kNone, pressed, kIconW, kIconH, on);
}
constexpr ButtonRow Chip(int i)
{
    return Row(kButtonKeyed, kChipButtonAt[i], kChipButtonLook[i],
               {kChipButtonLook[i].x, kChipButtonPressedY}, kChipButtonW, kChipButtonH, 0);
}
} // namespace detail

inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    detail::Spot(0),                              // 0: no button
    detail::Spot(1),                              // 1: status line
    detail::Icon(kHelpAt, kHelpPressed, 1),       // 2: Help
    detail::Icon(kOptionsAt, kOptionsPressed, 1), // 3: Options
    detail::Chip(0),                              // 4: $1
    detail::Chip(1),                              // 5: $5
    detail::Chip(2),                              // 6: $25
    detail::Chip(3),                              // 7: $100
    detail::Chip(4),                              // 8: $500
    detail::Spot(0),                              // 9: the wheel spins
    detail::Icon(kQuitAt, kQuitPressed, 0),       // 10: Quit
    detail::Spot(0),                              // 11: history
    detail::Spot(0),                              // 12: the text fields
    detail::Spot(0),                              // 13: no button
}};

inline constexpr const char* kTips[kButtonRows] = {
    nullptr,       "Status bar",  "Help", "Options", "Select $1",    "Select $5", "Select $25",
    "Select $100", "Select $500", "Spin", "Quit",    "Last numbers", "Info",      nullptr};

// The hit map's areas of every row that has one.
constexpr Rect RowArea(int row)
{
    switch (row) {
    case kRowStatusBar:
        return kStatusBarArea;
    case kRowSpin:
        return kWheelArea;
    case kRowHistory:
        return kHistoryArea;
    case kRowInfo:
        return kInfoArea;
    default:
        break;
    }
    const ButtonRow& b = kButtons[static_cast<std::size_t>(row)];
    return {b[kBtnX], b[kBtnY], b[kBtnWidth], b[kBtnHeight]};
}

// ---- Chips, stacks, markers ----------------------------------------------------------

inline constexpr int kChipW = 22, kChipH = 16, kChipStep = 3;
inline constexpr Point kChipSprite[5] = {{641, 391}, {641, 409}, {641, 427}, {641, 445}, {641, 463}};
inline constexpr Rect kWinMarker{668, 447, 16, 32};
inline constexpr Rect kSelectMarker{641, 300, 24, 24};
// The selected-chip marker's points before the move by (-24, +24).
inline constexpr Point kSelectPoint[5] = {{24, 344}, {51, 363}, {82, 382}, {113, 401}, {146, 421}};
constexpr Point SelectMarkerAt(int index)
{
    return {kSelectPoint[index].x - 24, kSelectPoint[index].y + 24};
}
inline constexpr int8_t kChipJitter[30] = {1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0,
                                           0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0};
// No stack rises above the top of the picture.
inline constexpr int kMaxStackChips = kTableH / kChipStep;
inline constexpr Point kPileAt{191, 379};
inline constexpr Rect kPileArea{180, 300, 24, 100};
// ClearLayout: the table picture over the layout and the pile.
inline constexpr Rect kLayoutAreas[5] = {
    {127, 54, 257, 75}, {0, 129, 554, 85}, {0, 214, 640, 126}, {230, 340, 306, 96}, kPileArea};

// ---- Texts ---------------------------------------------------------------------------

inline constexpr Point kMoneyAt{21, 434};
inline constexpr Rect kMoneyField{21, 434, 80, 13};
inline constexpr Rect kTotalField{438, 65, 132, 13};
inline constexpr Rect kResultField{438, 85, 132, 13};
inline constexpr Rect kWinField{438, 105, 132, 13};

// ---- History -------------------------------------------------------------------------

inline constexpr int kHistoryEntries = 15, kHistoryColumns = 5;
inline constexpr int kGlyphW = 5, kGlyphH = 9;
inline constexpr Point kHistoryAt{582, 20};
inline constexpr int kHistoryPitchX = 7, kHistoryPitchY = 12;
inline constexpr int kEmptyResult = kResultCount; // 38
enum class DigitInk { Black, Red, Green };
inline constexpr Point kDigitSheet{640, 200};
inline constexpr int kDigitPitch = 6, kDigitRowPitch = 10;
constexpr Point DigitSource(int digit, DigitInk ink)
{
    return {kDigitSheet.x + kDigitPitch * digit, kDigitSheet.y + kDigitRowPitch * static_cast<int>(ink)};
}
// Per result (38 the empty entry) the glyph of each of the five columns; {0, 0} for none.
// Black numbers stand in columns 1-2, red ones in 4-5, 0 in column 3 and 00 in 3-4.
inline constexpr std::array<std::array<Point, kHistoryColumns>, kResultCount + 1> kHistoryGlyphs = [] {
    std::array<std::array<Point, kHistoryColumns>, kResultCount + 1> t{};
    t[0][2] = DigitSource(0, DigitInk::Green);
    t[kDoubleZero][2] = DigitSource(0, DigitInk::Green);
    t[kDoubleZero][3] = DigitSource(0, DigitInk::Green);
    for (int n = 1; n <= 36; ++n) {
        bool red = IsRedNumber(n);
        DigitInk ink = red ? DigitInk::Red : DigitInk::Black;
        int units = red ? 4 : 1;
        t[n][units] = DigitSource(n % 10, ink);
        if (n >= 10)
            t[n][units - 1] = DigitSource(n / 10, ink);
    }
    return t;
}();

// ---- Wheel and ball ------------------------------------------------------------------

inline constexpr int kWheelFrames = 37, kWheelW = 140, kWheelH = 116;
inline constexpr Point kWheelAt{kWheelArea.x, kWheelArea.y};
constexpr Rect WheelFrame(int i)
{
    if (i == 35)
        return {420, 656, kWheelW, kWheelH};
    if (i == 36)
        return {560, 656, kWheelW, kWheelH};
    return {kWheelW * (i % 5), 772 + kWheelH * (i / 5), kWheelW, kWheelH};
}
inline constexpr int kIdleFrames = 16, kIdleW = 100, kIdleH = 120;
inline constexpr Rect kIdleArea{0, 4, kIdleW, kIdleH};
constexpr Rect IdleFrame(int i)
{
    if (i < 4)
        return {100 * i, 532, kIdleW, kIdleH};
    if (i < 8)
        return {100 * (i - 4), 652, kIdleW, kIdleH};
    if (i < 15)
        return {100 * (i - 8), 1584, kIdleW, kIdleH};
    return {600, 536, kIdleW, kIdleH};
}
inline constexpr Rect kBall{641, 325, 31, 31};
inline constexpr Rect kSmallBall{674, 325, 8, 8};
inline constexpr int kBallSteps = 57; // S runs from 57 down to 0
inline constexpr int kBounceStep = 30;

// Where the ball lies in each pocket once at rest, its sprite's corner relative to
// (404, -6). Pocket p (p < 37) rests in frame p, on the ellipse of the pocket ring from
// (83, 89) to (111, 71) as the art draws it; pocket 37 shares frame 0 with pocket 0 and
// lies beside it.
inline constexpr Point kRestOrigin{404, -6};
inline constexpr Point kRestPoints[kResultCount] = {
    {83, 89},  {84, 89},  {85, 89},  {86, 88},  {87, 88},  {88, 88},  {89, 87},  {90, 87},
    {91, 87},  {92, 86},  {93, 86},  {94, 86},  {94, 85},  {95, 85},  {96, 84},  {97, 84},
    {98, 84},  {99, 83},  {99, 83},  {100, 82}, {101, 82}, {102, 81}, {102, 80}, {103, 80},
    {104, 79}, {105, 79}, {105, 78}, {106, 78}, {106, 77}, {107, 76}, {108, 76}, {108, 75},
    {109, 74}, {109, 74}, {110, 73}, {110, 72}, {111, 72}, {90, 87},
};

// The ball's offset from its rest point at each step S; (200, 0) hides it outside the
// wheel's clip.
inline constexpr std::array<Point, kBallSteps + 1> kBallPath = [] {
    std::array<Point, kBallSteps + 1> t{};
    for (Point& p : t)
        p = {200, 0};
    struct At {
        int step;
        Point p;
    };
    constexpr At seen[] = {{53, {-68, -68}}, {52, {-100, -38}}, {40, {27, -79}},  {39, {-10, -54}},
                           {38, {-44, -33}}, {37, {-77, -14}},  {36, {-108, 31}}, {23, {25, -34}},
                           {22, {-1, -15}},  {21, {-44, -22}},  {20, {-66, -5}},  {19, {-76, 23}},
                           {18, {-86, 33}},  {2, {-59, 40}},    {1, {-31, 16}},   {0, {0, 0}}};
    for (const At& a : seen)
        t[static_cast<std::size_t>(a.step)] = a.p;
    return t;
}();

// The small ball's screen point at each step S (and one more); (-10, 0) hides it.
inline constexpr std::array<Point, kBallSteps + 2> kSmallTrack = [] {
    std::array<Point, kBallSteps + 2> t{};
    for (Point& p : t)
        p = {-10, 0};
    constexpr Point from57[] = {{125, 47}, {99, 20}, {51, 4}, {12, 2}};
    constexpr Point from47[] = {{64, 111}, {91, 91}, {107, 59}, {92, 31}, {61, 16}, {28, 13}, {3, 13}};
    constexpr Point from33[] = {{10, 119}, {33, 108}, {59, 97}, {64, 89}, {68, 65},
                                {67, 44},  {55, 28},  {39, 19}, {4, 26}};
    constexpr Point from13[] = {{2, 102}, {12, 109}, {27, 112}, {40, 107}, {28, 109}, {17, 113}, {5, 114}};
    auto put = [&](int first, const auto& points) {
        int s = first;
        for (Point p : points)
            t[static_cast<std::size_t>(s--)] = p;
    };
    put(57, from57);
    put(47, from47);
    put(33, from33);
    put(13, from13);
    return t;
}();

// Extra ticks a step waits: 0 for S 52 to 57, 1 for 4 to 51, 2 for 0 to 3.
constexpr int StepDelay(int step)
{
    return step >= 52 ? 0 : step >= 4 ? 1 : 2;
}

// The wheel picture's geometry, which the rest points follow: the wheel is a disc seen
// at a slant (its height kWheelSlant of its width) around kWheelCentre of a frame; the
// ball rests on the ring of radius kPocketRadius, the pockets fill kPocketInner to
// kPocketOuter. Pocket p stands at the disc angle p x 2 pi / 38 turned by the frame's turn.
inline constexpr double kWheelCentreX = 70, kWheelCentreY = 58, kWheelSlant = 0.7202;
inline constexpr double kPocketRadius = 43.35, kPocketInner = 37, kPocketOuter = 50, kWheelRim = 68;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kPocketAngle = 2 * kPi / kResultCount;

// The resting ball's centre in a frame's own coordinates.
constexpr ScreenPoint RestCentre(int pocket)
{
    const Point r = kRestPoints[pocket];
    return {kRestOrigin.x + r.x + kBall.w / 2.0 - kWheelAt.x,
            kRestOrigin.y + r.y + kBall.h / 2.0 - kWheelAt.y};
}
// The disc angle of a frame point (unslanted, from the centre).
inline double DiscAngle(ScreenPoint p)
{
    return std::atan2((p.y - kWheelCentreY) / kWheelSlant, p.x - kWheelCentreX);
}
inline double DiscRadius(ScreenPoint p)
{
    return std::hypot(p.x - kWheelCentreX, (p.y - kWheelCentreY) / kWheelSlant);
}
// How far frame f has turned the disc: pocket f lies under rest point f.
inline double FrameTurn(int frame)
{
    return DiscAngle(RestCentre(frame)) - frame * kPocketAngle;
}
// The pocket at a point of frame f, or -1 off the pocket ring.
inline int PocketAt(int frame, ScreenPoint p)
{
    double r = DiscRadius(p);
    if (r < kPocketInner || r > kPocketOuter)
        return -1;
    double a = (DiscAngle(p) - FrameTurn(frame)) / kPocketAngle;
    int n = static_cast<int>(std::floor(a + 0.5)) % kResultCount;
    return n < 0 ? n + kResultCount : n;
}
// The number in each pocket (RouletteWheelPositions read backwards).
inline constexpr std::array<int, kResultCount> kPocketNumbers = [] {
    std::array<int, kResultCount> t{};
    for (int r = 0; r < kResultCount; ++r)
        t[static_cast<std::size_t>(RouletteWheelPositions[static_cast<std::size_t>(r)])] = r;
    return t;
}();

} // namespace lumbra::ro::layout
