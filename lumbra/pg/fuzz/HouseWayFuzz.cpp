// Seven distinct cards made from the input into HouseWay and EvaluateFive: two distinct
// positions that form a valid split, every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/Settlement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pg::Seven cards{};
    bool used[pg::kCardCount] = {};
    int n = 0;
    for (std::size_t i = 0; i < size && n < pg::kHandSize; ++i) {
        int32_t c = data[i] % pg::kCardCount;
        if (!used[c]) {
            used[c] = true;
            cards[n++] = c;
        }
    }
    for (int32_t c = 0; n < pg::kHandSize; ++c)
        if (!used[c]) {
            used[c] = true;
            cards[n++] = c;
        }
    pg::Seven ranks{}, suits{};
    for (int i = 0; i < pg::kHandSize; ++i)
        pg::DecodeCard(cards[i], ranks[i], suits[i]);
    int way = pg::HouseWay(ranks, suits);
    int first = way % 10, second = way / 10;
    if (way < 0 || first == second || first >= pg::kHandSize || second >= pg::kHandSize)
        std::abort();
    if (!pg::IsValidSplit(ranks, suits, first, second))
        std::abort();
    if (pg::HouseWayRule(ranks, suits) != way)
        std::abort(); // the rules alone must already give a valid split
    pg::Five r{}, s{};
    pg::HighHandOf(ranks, suits, first, second, r, s);
    pg::HandValue v;
    pg::EvaluateFive(r, s, v);
    if (v.category < 0 || v.category > 9)
        std::abort();
    return 0;
}
