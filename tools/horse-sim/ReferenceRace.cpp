/*
 * Turns a flat list of draws into the outcome of one race and prices bets from it. ReadRace takes
 * the draws strictly in order: two per horse if the race was rolled, one per pick until four
 * horses have finished, one for the inquiry and, if there is one, one more for the
 * disqualification. Returned needs only the payoffs and keeps no state.
 */
#include "tools/horse-sim/ReferenceRace.h"

namespace horse::sim {

namespace {
// A horse leaves the gate after `odds` picks and needs 137 moves to reach the line.
constexpr int32_t kMovesToFinish = 137;
} // namespace

std::optional<ReferenceRace> ReadRace(const std::vector<int32_t>& draws, bool rolled, const HorseValues& odds,
                                      std::string& why)
{
    ReferenceRace r;
    r.rolled = rolled;
    r.odds = odds;
    size_t i = 0;
    auto next = [&](int32_t& out) {
        if (i >= draws.size())
            return false;
        out = draws[i++];
        return true;
    };
    int32_t d = 0;
    if (rolled) {
        for (int32_t h = 1; h <= kHorses; ++h) {
            if (!next(d))
                return why = "draws end inside the roll", std::nullopt;
            r.odds[h] = d % 19 + 2;
            if (!next(d))
                return why = "draws end inside the roll", std::nullopt;
            r.nameVariant[h] = d % 3 + 1;
        }
    }
    HorseValues count{};
    int32_t finished = 0;
    while (finished < kPlaces) {
        if (!next(d))
            return why = "draws end before the fourth finisher", std::nullopt;
        ++r.picks;
        int32_t h = d % kHorses + 1;
        // Equality lets a horse finish once, on the pick that reaches the target; later picks of
        // it change no place. With odds 5 that is its 142nd pick.
        if (++count[h] == r.odds[h] + kMovesToFinish)
            r.finishers[++finished] = h;
    }
    r.official = r.finishers;
    if (!next(d))
        return why = "no draw for the inquiry", std::nullopt;
    int32_t q = d % 100;
    if (q >= 47 && q <= 51) {
        r.inquiry = true;
        if (!next(d))
            return why = "no draw for the disqualification", std::nullopt;
        if (d % 9 == 4) {
            r.disqualified = true;
            // Everyone moves up one place; the last slot repeats the fourth finisher as there is
            // no fifth.
            r.official = {0, r.finishers[2], r.finishers[3], r.finishers[4], r.finishers[4]};
        }
    }
    const int32_t w = r.odds[r.official[1]], s = r.odds[r.official[2]], t = r.odds[r.official[3]];
    // Dimes paid on a wager of 20 dimes: a winner at odds 5 pays 145 to win.
    r.payoffs = {w * 29, w * 20, w * 14, s * 20, s * 14, t * 14};
    r.drawsUsed = i;
    return r;
}

int64_t Returned(const Payoffs& payoffs, int32_t place, int32_t kind, int32_t wager)
{
    int32_t p = 0;
    if (place == 1)
        p = payoffs[kind - 1];
    else if (place == 2 && kind >= kPlace)
        p = payoffs[kind == kPlace ? kSecondPlace : kSecondShow];
    else if (place == 3 && kind == kShow)
        p = payoffs[kThirdShow];
    // Widened before the product so it cannot overflow; fractions are dropped, so 145 on 50 dimes
    // returns 362.
    return int64_t{p} * wager / 20;
}

} // namespace horse::sim
