/*
 * Fills the rotation tables on the first call and hands out that one constant object afterwards.
 */
#include "lumbra/framework/TrigTables.h"

#include <cmath>
#include <numbers>

namespace lumbra {

const TrigTables& InitTrigTables()
{
    static const TrigTables tables = [] {
        TrigTables t;
        for (int i = 0; i < kTurnSteps; ++i) {
            // Step 256 is a quarter turn: 256 x 2 pi / 1024 = pi / 2, sine 1.
            const double a = i * 2.0 * std::numbers::pi / kTurnSteps;
            t.sine[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(a));
            t.cosine[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(a));
        }
        t.previous = {3, 0, 1, 2};
        t.next = {1, 2, 3, 0};
        return t;
    }();
    return tables;
}

} // namespace lumbra
