/*
 * Checks the account record's setters and its 49-byte wire form: a 21-byte name, a 20-byte mode
 * and an 8-byte balance, at offsets 0, 21 and 41. Text is cut to leave room for a closing NUL,
 * both when set and when parsed. Parsing refuses a wrong size or a non-finite balance.
 */
#include "lumbra/framework/AccountRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace lumbra {
namespace {

TEST(AccountRecordTest, SettersCutToTheirFields)
{
    AccountRecord r;
    r.SetName("abcdefghijklmnopqrstuvwxyz");
    r.SetMode("OFFLINE-and-much-longer-than-that");
    EXPECT_STREQ(r.GetName(), "abcdefghijklmnopqrst");
    EXPECT_STREQ(r.GetMode(), "OFFLINE-and-much-lo");
    r.SetName("bob"); // the rest of the field is zero again
    EXPECT_STREQ(r.GetName(), "bob");
    // Byte 4 held 'e' from the longer name; "bob" and its NUL reach only byte 3.
    EXPECT_EQ(SerializeAccountRecord(r)[4], 0);
}

TEST(AccountRecordTest, WireLayoutFieldByField)
{
    AccountRecord r;
    r.SetName("player");
    r.SetMode("OFFLINE");
    r.SetBalance(4000.0);
    auto bytes = SerializeAccountRecord(r);
    ASSERT_EQ(bytes.size(), 49u);
    // Seven bytes, so the NUL after "player" is compared too.
    EXPECT_EQ(std::memcmp(bytes.data(), "player", 7), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 21, "OFFLINE", 8), 0);
    // 4000.0 is 0x40AF400000000000, low byte first at offset 41.
    const uint8_t balance[8] = {0, 0, 0, 0, 0, 0x40, 0xAF, 0x40};
    EXPECT_EQ(std::memcmp(bytes.data() + 41, balance, 8), 0);

    auto back = ParseAccountRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->GetName(), "player");
    EXPECT_STREQ(back->GetMode(), "OFFLINE");
    EXPECT_EQ(back->GetBalance(), 4000.0);
}

TEST(AccountRecordTest, FieldsWithoutTheirNulAreCut)
{
    // The balance bytes stay zero, which reads as 0.0, so only the text fields are out of order.
    std::array<uint8_t, 49> bytes{};
    std::memset(bytes.data(), 'n', 21);
    std::memset(bytes.data() + 21, 'm', 20);
    auto r = ParseAccountRecord(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::strlen(r->GetName()), 20u);
    EXPECT_EQ(std::strlen(r->GetMode()), 19u);
}

TEST(AccountRecordTest, RefusesOtherSizesAndNonFiniteBalances)
{
    std::array<uint8_t, 50> longer{};
    EXPECT_FALSE(ParseAccountRecord(std::span(longer)));
    EXPECT_FALSE(ParseAccountRecord(std::span(longer).first(48)));
    // The setter and the serializer let these through; the refusal comes from the parser.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        AccountRecord r;
        r.SetBalance(bad);
        EXPECT_FALSE(ParseAccountRecord(SerializeAccountRecord(r)));
    }
}

} // namespace
} // namespace lumbra
