/*
 * Computes one coordinate of a bent path from integer-cut step fractions.
 */
#include "lumbra/framework/Tween.h"

namespace lumbra {

int Tween(int start, double bend1, int end, double bend2, int step, int steps)
{
    if (steps <= 0)
        return end;
    const double k = 128.0 / steps;
    const double t = static_cast<int>(k * step);
    const double h = static_cast<int>(steps * k);
    if (h <= 0)
        return end;
    // From 0 to 100 with both bends 0.5, step 4 of 8: t = 64, h = 128, result 82 instead of 50.
    return static_cast<int>(((start + bend1 * t) * (h - t) + t * (end + bend2 * (h - t))) / h);
}

} // namespace lumbra
