// The session cipher and the key scheme.
#include "corvel/casino/wire/SessionCipher.h"

#include <gtest/gtest.h>

#include "corvel/casino/wire/corvel_key_scheme.h"

using namespace corvel;

namespace {

// Byte i is (7 * i + 3) mod 256, giving 3, 10, 17 and so on. As 7 is odd, a full 256-byte stretch
// holds each byte value once and the next stretch repeats it, so tests get the same text on each
// run and have no need of stored samples.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xff);
    return s;
}

// Walking the text as unsigned char keeps bytes from 0x80 up positive; with a signed char, c >> 4
// could be a negative index into the digits. Byte 0x58 gives '5' then '8', so the result is twice
// as long as the input.
std::string Hex(const std::string& s)
{
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST(SessionCipher, RoundTripsAtEveryLengthAndRoundCount)
{
    for (int rounds : {1, 5, 6, 9}) {
        SessionCipher c;
        ASSERT_EQ(c.SetKey("a key of some length", rounds), 1);
        // The lengths sit on and around the 256-byte block edge, since a partial last block has to
        // survive the round trip too: 8256 is 32 blocks and 64 bytes.
        for (size_t n : {0u, 1u, 255u, 256u, 257u, 300u, 512u, 8256u, 20000u}) {
            std::string clear = Pattern(n), text = clear;
            c.Encipher(text);
            EXPECT_EQ(text.size(), n);
            // An empty text cannot change and a very short one might encipher to itself by chance,
            // so a difference is demanded from 9 bytes on.
            if (n > 8) {
                EXPECT_NE(text, clear) << n;
            }
            c.Decipher(text);
            EXPECT_EQ(text, clear) << "length " << n << " rounds " << rounds;
        }
    }
}

TEST(SessionCipher, BlocksAreIndependent)
{
    SessionCipher c;
    c.SetKey("independence", 5);
    std::string a = Pattern(300), b = a;
    // Byte 10 lies in the first block of 256. The remaining 44 bytes must encipher alike in both
    // texts, which fails if one block's result feeds into the next.
    b[10] ^= 0x55;
    c.Encipher(a);
    c.Encipher(b);
    EXPECT_NE(a.substr(0, 256), b.substr(0, 256));
    EXPECT_EQ(a.substr(256), b.substr(256));
}

TEST(SessionCipher, WithoutAKeyTextsPassUnchanged)
{
    SessionCipher c;
    std::string t = "PING   ";
    c.Encipher(t);
    EXPECT_EQ(t, "PING   ");
    c.Decipher(t);
    EXPECT_EQ(t, "PING   ");
}

TEST(SessionCipher, RefusedKeysAndRoundsChangeNothing)
{
    SessionCipher c;
    ASSERT_EQ(c.SetKey("first", 5), 1);
    std::string before = "some text";
    // This text under the accepted key is the reference. If a refused call below disturbed the key
    // or the round count, the same text enciphered again would differ.
    c.Encipher(before);
    EXPECT_EQ(c.SetKey("", 5), 0);
    // The limits are tested from both sides: 901 key bytes and rounds 0 and 10 are refused here,
    // while 900 bytes with 9 rounds pass at the end.
    EXPECT_EQ(c.SetKey(std::string(901, 'k'), 5), 0);
    EXPECT_EQ(c.SetKey("second", 0), 0);
    EXPECT_EQ(c.SetKey("second", 10), 0);
    EXPECT_EQ(c.SetRounds(10), 0);
    EXPECT_EQ(c.Rounds(), 5);
    std::string again = "some text";
    c.Encipher(again);
    EXPECT_EQ(again, before);
    EXPECT_EQ(c.SetKey(std::string(900, 'k'), 9), 1);
}

TEST(SessionCipher, SetRoundsAppliesWithTheNextKey)
{
    SessionCipher c;
    ASSERT_EQ(c.SetRounds(3), 1);
    // The accepted 3 stays pending and the default of 5 is still reported; SetKey called without a
    // round count then takes it up.
    EXPECT_EQ(c.Rounds(), 5);
    c.SetKey("k");
    EXPECT_EQ(c.Rounds(), 3);
}

TEST(SessionCipher, NumberToPermutation)
{
    auto zero = SessionCipher::NumberToPermutation({});
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(zero[i], i);
    auto one = SessionCipher::NumberToPermutation({1});
    EXPECT_EQ(one[0], 1);
    EXPECT_EQ(one[1], 0);
    for (int i = 2; i < 256; ++i)
        EXPECT_EQ(one[i], i);
    // The largest 211-digit number still gives a permutation.
    auto big = SessionCipher::NumberToPermutation(std::vector<uint8_t>(211, 0xff));
    // 256 entries that between them hit 256 different values leave no room for a repeat, so
    // checking that each value was seen proves a permutation.
    std::array<bool, 256> seen{};
    for (uint8_t v : big)
        seen[v] = true;
    for (bool s : seen)
        EXPECT_TRUE(s);
}

// Pins the schedule and the key scheme: a change here breaks every server.
TEST(KeyScheme, KnownAnswer)
{
    // The round count comes from the material's first digit and the key text from the rest with
    // the id appended, as the table in MaterialRules shows.
    auto k = key_scheme::DeriveKey(key_scheme::kDefaultLoginMaterial, key_scheme::kLoginUserId);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rounds, 7);
    EXPECT_EQ(k->text, "corvel4door2lobby0");
    SessionCipher c;
    ASSERT_EQ(c.SetKey(k->text, k->rounds), 1);
    std::string t = "OK,127.0.0.1,7000";
    c.Encipher(t);
    EXPECT_EQ(Hex(t), "58ffea7ad3c9f801e9258ba0b96389f49e");
    SessionCipher u;
    // A user key is passed on with its zero padding, so the zero bytes take part in the key
    // schedule and dropping them would change the result.
    u.SetKey(key_scheme::UserKeyBytes(key_scheme::kDefaultNewUserKey), key_scheme::kUserKeyRounds);
    std::string p = "secret1";
    u.Encipher(p);
    EXPECT_EQ(Hex(p), "d2c147bb35892f");
}

TEST(KeyScheme, MaterialRules)
{
    struct Case {
        std::string material;
        std::string id;
        bool ok;
        std::string text;
        int rounds;
    };
    // A leading digit gives the rounds, and the text runs to a zero byte or the trailing blanks
    // before the id is added: "9abc   " with "7" gives "abc7" and 9 rounds. Zero rounds, a missing
    // digit or an empty combined text are refused, yet "4" with id "12" is enough.
    const Case cases[] = {
        {"5abc", "42", true, "abc42", 5},  {std::string("3xy\0zz", 6), "", true, "xy", 3},
        {"9abc   ", "7", true, "abc7", 9}, {"0abc", "1", false, "", 0},
        {"abc", "1", false, "", 0},        {"", "1", false, "", 0},
        {"4", "", false, "", 0},           {"4", "12", true, "12", 4},
    };
    for (const Case& c : cases) {
        auto k = key_scheme::DeriveKey(c.material, c.id);
        ASSERT_EQ(k.has_value(), c.ok) << c.material;
        if (k) {
            EXPECT_EQ(k->text, c.text);
            EXPECT_EQ(k->rounds, c.rounds);
        }
    }
    EXPECT_EQ(key_scheme::UserKeyBytes("abc"), std::string("abc") + std::string(17, '\0'));
    // Repeated because one call shows just one result. Material must not contain ABORT, the word
    // the session answer parsers read as an abort.
    for (int i = 0; i < 50; ++i) {
        std::string m = key_scheme::MakeMaterial();
        EXPECT_TRUE(key_scheme::IsMaterial(m)) << m;
        EXPECT_EQ(m.find("ABORT"), std::string::npos);
    }
}

} // namespace
