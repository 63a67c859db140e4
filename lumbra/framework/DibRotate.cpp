// Dib::RotateBlit and Dib::FillQuad: a rectangle of the source turned about three axes,
// seen in perspective from 512 units, and filled into the target as a four-cornered shape
// with an affine texture walk along each scanline (two divisions a scanline, none a pixel).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lumbra/framework/Dib.h"
#include "lumbra/framework/TrigTables.h"

namespace lumbra {

namespace {

// A point at depth 0 keeps its size, one at depth 512 is drawn at half size and one at -256 at
// double.
constexpr float kViewDistance = 512.0f;
constexpr int32_t kOne = 1 << 16;

// Turns a number into 16.16 fixed point, truncating toward zero: 1.5 becomes 98304. The magnitude
// must stay below 32768 to fit the int32.
int32_t Fixed(double v)
{
    return static_cast<int32_t>(v * kOne);
}

// One edge's screen x and source point on each scanline from its top to its bottom.
struct EdgePoint {
    int32_t x = 0, u = 0, v = 0;
};

// Steps from corner a down to corner b, both rows included, storing the running point at the row's
// distance from `top`. An edge without height stores only its start. The next edge of the chain
// begins on the row where this one ends and overwrites it with its exact corner, which also drops
// the error of the truncated steps.
void WalkEdge(const QuadCorner& a, const QuadCorner& b, int top, std::vector<EdgePoint>& table)
{
    const int height = b.y - a.y;
    const int64_t ax = static_cast<int64_t>(a.x) * kOne;
    if (height <= 0) {
        table[static_cast<std::size_t>(a.y - top)] = {static_cast<int32_t>(ax), a.u, a.v};
        return;
    }
    // The product is taken in 64 bits because a distance of 32768 pixels or more would overflow
    // 32. The quotient truncates: 10 pixels over 3 rows give steps of 218453, which add up to
    // 655359, just under 10.
    const int32_t dx = static_cast<int32_t>((static_cast<int64_t>(b.x - a.x) * kOne) / height);
    const int32_t du = (b.u - a.u) / height;
    const int32_t dv = (b.v - a.v) / height;
    EdgePoint p{static_cast<int32_t>(ax), a.u, a.v};
    for (int y = a.y; y <= b.y; ++y) {
        table[static_cast<std::size_t>(y - top)] = p;
        p.x += dx;
        p.u += du;
        p.v += dv;
    }
}

} // namespace

int Dib::FillQuad(Dib* target, const std::array<QuadCorner, 4>& corners, ClipRect& box) const
{
    const TrigTables& trig = InitTrigTables();
    int topCorner = 0, bottomCorner = 0;
    for (int i = 1; i < 4; ++i) {
        // Strict compares keep the lower index on a tie, so an unturned picture from RotateBlit
        // has corner 0 as its top and corner 2 as its bottom.
        if (corners[static_cast<std::size_t>(i)].y < corners[static_cast<std::size_t>(topCorner)].y)
            topCorner = i;
        if (corners[static_cast<std::size_t>(i)].y > corners[static_cast<std::size_t>(bottomCorner)].y)
            bottomCorner = i;
    }
    const int top = corners[static_cast<std::size_t>(topCorner)].y;
    const int bottom = corners[static_cast<std::size_t>(bottomCorner)].y;
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    // The edge tables live on between calls (one card frame after another).
    thread_local std::vector<EdgePoint> left, right;
    // Both tables grow together, so the size of `left` speaks for both. They never shrink; rows
    // kept from an earlier shape are overwritten as the two chains run from top to bottom.
    if (left.size() < rows) {
        left.resize(rows);
        right.resize(rows);
    }
    // Backwards round the shape is its left side when the face looks at the viewer, the
    // other way its right; a face turned away has them crossed and draws nothing.
    for (int c = topCorner; c != bottomCorner;) {
        const int p = trig.previous[static_cast<std::size_t>(c)];
        WalkEdge(corners[static_cast<std::size_t>(c)], corners[static_cast<std::size_t>(p)], top, left);
        c = p;
    }
    for (int c = topCorner; c != bottomCorner;) {
        const int n = trig.next[static_cast<std::size_t>(c)];
        WalkEdge(corners[static_cast<std::size_t>(c)], corners[static_cast<std::size_t>(n)], top, right);
        c = n;
    }

    const ClipRect& clip = target->Clip();
    const int clipLeft = std::max(0, clip.left), clipTop = std::max(0, clip.top);
    const int clipRight = std::min(target->Width(), clip.right);
    const int clipBottom = std::min(target->Height(), clip.bottom);
    const int sourceW = Width(), sourceH = Height();
    // Row 0 (the top) lies last in the bottom-up rows; each row further down lies a stride before.
    const uint8_t* sourceTop = PixelAddress(0, 0);
    const auto stride = static_cast<std::ptrdiff_t>(Stride());
    // The box starts inside out, so the first pixels written set all four sides. With nothing
    // written it stays that way and the result is 0.
    box = {clipRight, clipBottom, clipLeft, clipTop};
    bool wrote = false;
    for (int y = std::max(top, clipTop); y <= bottom && y < clipBottom; ++y) {
        const EdgePoint& l = left[static_cast<std::size_t>(y - top)];
        const EdgePoint& r = right[static_cast<std::size_t>(y - top)];
        const int xl = l.x >> 16, xr = r.x >> 16;
        // Besides crossed and empty rows, this keeps a zero width out of the divisions below.
        if (xr <= xl)
            continue;
        const int32_t du = (r.u - l.u) / (xr - xl);
        const int32_t dv = (r.v - l.v) / (xr - xl);
        const int from = std::max(xl, clipLeft), to = std::min(xr, clipRight);
        if (from >= to)
            continue;
        // Pixels cut off at the left still count in the texture walk: with xl at -5 and the clip
        // at 0, u and v move on five steps.
        int32_t u = l.u + du * (from - xl), v = l.v + dv * (from - xl);
        uint8_t* out = target->PixelAddress(from, y);
        int first = -1, last = -1;
        for (int x = from; x < to; ++x, ++out, u += du, v += dv) {
            // RotateBlit starts v at sy + 1.0, so taking 1 off brings the top edge to source row
            // sy.
            const int col = u >> 16, row = (v >> 16) - 1;
            if (col < 0 || col >= sourceW || row < 0 || row >= sourceH)
                continue;
            *out = sourceTop[static_cast<std::ptrdiff_t>(col) - static_cast<std::ptrdiff_t>(row) * stride];
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        wrote = true;
        box.left = std::min(box.left, first);
        // The right and bottom sides are exclusive, hence the 1 added to the last column and row.
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
    }
    return wrote ? 1 : 0;
}

int Dib::RotateBlit(Dib* target, int x, int y, int sx, int sy, int w, int h, int viewAngle, int verticalAngle,
                    int horizontalAngle, ClipRect& box) const
{
    box = {};
    // FillQuad copies single bytes, so both pictures must have 8 bits a pixel.
    if (!target || Empty() || target->Empty() || BitCount() != 8 || target->BitCount() != 8 || w <= 0 ||
        h <= 0)
        return 0;
    const TrigTables& trig = InitTrigTables();
    auto at = [](int angle) {
        // The remainder of a negative angle is negative or zero, so a whole turn is added: -1
        // becomes kTurnSteps - 1.
        return static_cast<std::size_t>(((angle % kTurnSteps) + kTurnSteps) % kTurnSteps);
    };
    const float cg = trig.cosine[at(viewAngle)], sg = trig.sine[at(viewAngle)];
    const float ch = trig.cosine[at(verticalAngle)], sh = trig.sine[at(verticalAngle)];
    const float cl = trig.cosine[at(horizontalAngle)], sl = trig.sine[at(horizontalAngle)];
    const int hw = w / 2, hh = h / 2;
    const int cornerX[4] = {-hw, hw, hw, -hw};
    const int cornerY[4] = {-hh, -hh, hh, hh};
    const double cornerU[4] = {sx + 0.5, sx + w - 0.5, sx + w - 0.5, sx + 0.5};
    const double cornerV[4] = {sy + 1.0, sy + 1.0, sy + h - 0.5, sy + h - 0.5};
    std::array<QuadCorner, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        const float px = static_cast<float>(cornerX[i]), py = static_cast<float>(cornerY[i]), pz = 0.0f;
        // The turns apply in this order: within the picture's plane, then x against depth, then y
        // against depth. Another order would give another picture.
        const float x1 = px * cg - py * sg, y1 = py * cg + px * sg;
        const float x2 = x1 * ch - pz * sh, z2 = x1 * sh + pz * ch;
        const float y3 = y1 * cl - z2 * sl, z3 = z2 * cl + y1 * sl;
        // z3 must stay above -512, where the divisor would reach zero.
        const float scale = kViewDistance / (z3 + kViewDistance);
        // The half sizes are added after scaling, so the picture turns and shrinks about its
        // centre; unturned, its first corner lands on (x, y).
        corners[i] = {static_cast<int>(x2 * scale) + x + hw, static_cast<int>(y3 * scale) + y + hh,
                      Fixed(cornerU[i]), Fixed(cornerV[i])};
    }
    return FillQuad(target, corners, box);
}

} // namespace lumbra
