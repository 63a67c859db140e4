/*
 * Looks up bet limits by name, moves a local balance up and down, and turns database error codes
 * into text, checking the refusals as closely as the successes. The balance and the choice of
 * error-name set live outside the tests and outlast them, so the money test begins with SetMoney
 * and the error-name test ends by choosing Standard again.
 */
#include "lumbra/framework/Limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumbra {
namespace {

TEST(Limits, EachNamedLimit)
{
    struct Case {
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"minBetBlackJack", 5},       {"maxBetBlackJack", 500},   {"minTableRoulette", 5},
        {"maxTableRoulette", 500},    {"minNrRoulette", 1},       {"maxNrRoulette", 100},
        {"minExternRoulette", 5},     {"maxExternRoulette", 500}, {"minBetCaribbeanStud", 5},
        {"maxBetCaribbeanStud", 500}, {"minBetPaiGowPoker", 5},   {"maxBetPaiGowPoker", 500},
    };
    for (const Case& c : cases) {
        // No limit is -1, so a lookup that returned 0 without writing a value would show.
        double v = -1;
        EXPECT_EQ(GetBetLimit(1, c.name, &v), 0) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
}

TEST(Limits, RefusedLookups)
{
    double v = 42;
    struct Case {
        int32_t user;
        const char* name;
        double* out;
        int result;
    };
    // -1 answers a bad argument: user 0, a null name or a null output. -16 answers a name that is
    // not in the table; the match is case-sensitive and needs the whole name, so "minBetBlackJac"
    // fails.
    const Case cases[] = {
        {0, "minBetBlackJack", &v, -1},  {1, nullptr, &v, -1},           {1, "minBetBlackJack", nullptr, -1},
        {1, "MINBETBLACKJACK", &v, -16}, {1, "minBetBlackJac", &v, -16}, {1, "", &v, -16},
        {1, "minBetSlots", &v, -16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBetLimit(c.user, c.name, c.out), c.result) << (c.name ? c.name : "<none>");
    EXPECT_EQ(v, 42) << "no value on failure";
}

TEST(Limits, LocalMoney)
{
    SetMoney(10);
    double m = 0;
    EXPECT_EQ(GetMoney(1, m), 0);
    EXPECT_EQ(m, 10);
    EXPECT_EQ(SubtractMoney(1, 10.5), -8);
    GetMoney(1, m);
    EXPECT_EQ(m, 10) << "a refused subtraction changes nothing";
    // NaN compares false with every number, so a plain "amount > balance" test would let it
    // through and spoil the balance.
    EXPECT_EQ(SubtractMoney(1, std::nan("")), -8);
    EXPECT_EQ(AddMoney(1, 2.5), 0);
    // 10 + 2.5 is exactly 12.5 in binary, so the exact comparison with 0 below holds.
    EXPECT_EQ(SubtractMoney(1, 12.5), 0);
    GetMoney(1, m);
    EXPECT_EQ(m, 0) << "the whole balance may go";
    EXPECT_EQ(SubtractMoney(1, -3), 0) << "a negative amount adds";
    GetMoney(1, m);
    EXPECT_EQ(m, 3);
}

TEST(Limits, DbErrorNames)
{
    struct Case {
        int code;
        const char* standard;
        const char* withProperty;
    };
    const Case cases[] = {
        {-1, "DB_INVALID_DATA_ERR", "DB_INVALID_DATA_ERR"},
        {-2, "DB_NOT_UNIQUE_ERR", "DB_NOT_UNIQUE_ERR"},
        {-3, "DB_CUSTOMER_NOT_FOUND_ERR", "DB_CUSTOMER_NOT_FOUND_ERR"},
        {-4, "DB_INVALID_CONTENT_ERR", "DB_INVALID_CONTENT_ERR"},
        {-5, "DB_NO_CREDITCARD_ERR", "DB_NO_CREDITCARD_ERR"},
        {-6, "DB_ACCOUNT_NOT_ZERO_ERR", "DB_ACCOUNT_NOT_ZERO_ERR"},
        {-7, "DB_INVALID_CARD_ERR", "DB_INVALID_CARD_ERR"},
        {-8, "DB_NOT_ENOUGH_MONEY_ERR", "DB_NOT_ENOUGH_MONEY_ERR"},
        {-9, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
        {-16, "UNKNOWN DB ERROR", "DB_NO_PROPERTY_ERR"},
        {-18, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
        {0, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
        {1, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
    };
    // Both sets are chosen anew for each code, so no row depends on the one before. Only -16 reads
    // differently between them.
    for (const Case& c : cases) {
        SetDbErrorNames(DbErrorNames::Standard);
        EXPECT_STREQ(DbErrorName(c.code), c.standard) << c.code;
        SetDbErrorNames(DbErrorNames::WithProperty);
        EXPECT_STREQ(DbErrorName(c.code), c.withProperty) << c.code;
    }
    SetDbErrorNames(DbErrorNames::Standard);
}

} // namespace
} // namespace lumbra
