/*
 * Enciphers and deciphers text in place, block by block, with tables derived from a text key.
 * SetKey has to succeed first; until there is a key, Encipher and Decipher leave the text alone.
 * Each round substitutes the bytes, chains each one to its predecessor and then reorders them;
 * deciphering undoes these steps backwards, from the last round to the first. Both directions use
 * the member block as scratch space, so one object cannot serve two calls at once.
 */
#include "corvel/casino/wire/SessionCipher.h"

#include "corvel/casino/wire/corvel_key_scheme.h"

namespace corvel {
namespace {

using key_scheme::kBigNumberDigits;

// Digit j of a round's big number: the key byte at (start + j) cyclically, plus r.
std::vector<uint8_t> BigNumber(const std::vector<uint8_t>& key, int start, int r)
{
    std::vector<uint8_t> digits(kBigNumberDigits);
    size_t n = key.size();
    // A short key repeats and the sum wraps at 256: for the key "AB", start 1 and r 0 the digits
    // run B, A, B, A.
    for (int j = 0; j < kBigNumberDigits; ++j)
        digits[j] = static_cast<uint8_t>(key[(start + j) % n] + r);
    return digits;
}

} // namespace

// Reads the digits as a base-256 number, lowest first, and divides it by 256, 255 and so on down
// to 1. Each remainder picks that many places into the values still unused, in rising order. The
// number 1 gives 1, 0, 2, 3 and onwards; the number 0 gives all values in order.
std::array<uint8_t, 256> SessionCipher::NumberToPermutation(std::vector<uint8_t> digits)
{
    // The digit count is capped by the length byte of the stored form.
    if (digits.size() > 255)
        digits.resize(255);
    size_t length = digits.size();
    while (length > 0 && digits[length - 1] == 0)
        --length;
    std::array<bool, 256> used{};
    std::array<uint8_t, 256> out{};
    int pos = 0;
    for (int k = 256; k >= 1; --k) {
        unsigned rem = 0;
        for (size_t i = length; i-- > 0;) {
            unsigned cur = rem * 256 + digits[i];
            // The quotient fits a byte: rem is below k, so cur is below 256 * k.
            digits[i] = static_cast<uint8_t>(cur / k);
            rem = cur % k;
        }
        while (length > 0 && digits[length - 1] == 0)
            --length;
        unsigned d = rem;
        for (int v = 0; v < 256; ++v) {
            if (used[v])
                continue;
            // Always reached, since k values are still unused and the remainder is below k.
            if (d == 0) {
                used[v] = true;
                out[pos++] = static_cast<uint8_t>(v);
                break;
            }
            --d;
        }
    }
    return out;
}

int SessionCipher::SetRounds(int count)
{
    if (count < 1 || count > 9)
        return 0;
    // The rounds in use stay as they are, because tables exist only for the count SetKey was
    // given.
    nextRounds = static_cast<uint8_t>(count);
    return 1;
}

int SessionCipher::SetKey(std::string_view text, int count)
{
    if (text.empty() || text.size() > static_cast<size_t>(kMaxKey) || count < 1 || count > 9)
        return 0;
    // Key and tables are built aside and stored together at the end, so a rejected key leaves the
    // previous one working.
    std::vector<uint8_t> k(text.begin(), text.end());
    std::vector<uint8_t> t(static_cast<size_t>(count) * kTableBytes);
    int n = static_cast<int>(k.size());
    for (int r = 0; r < count; ++r) {
        // Each round's tables lie in a row: the substitution at 0, its inverse at 256 and the
        // order at 512.
        uint8_t* s = &t[static_cast<size_t>(r) * kTableBytes];
        uint8_t* sinv = s + 256;
        uint8_t* tr = s + 512;
        auto perm = NumberToPermutation(BigNumber(k, key_scheme::SubstitutionStart(r) % n, r));
        for (int i = 0; i < 256; ++i) {
            s[i] = perm[i];
            sinv[perm[i]] = static_cast<uint8_t>(i);
        }
        auto order = NumberToPermutation(BigNumber(k, key_scheme::TranspositionStart(r) % n, r));
        for (int i = 0; i < 256; ++i)
            tr[i] = order[i];
    }
    key = std::move(k);
    tables = std::move(t);
    keyLength = n;
    rounds = static_cast<uint8_t>(count);
    nextRounds = rounds;
    return 1;
}

// Divides by keyLength, so it needs a stored key. The key is read cyclically and the sum wraps at
// 256.
uint8_t SessionCipher::Multiplier(int r, int i) const
{
    int c = key_scheme::MultiplierStart(r) % keyLength;
    return static_cast<uint8_t>(key[(c + i) % keyLength] + r);
}

void SessionCipher::EncipherBlock(uint8_t* b, int n)
{
    for (int r = 0; r < rounds; ++r) {
        const uint8_t* s = &tables[static_cast<size_t>(r) * kTableBytes];
        const uint8_t* tr = s + 512;
        uint8_t* t = block.data();
        for (int i = 0; i < n; ++i)
            t[i] = s[b[i]];
        unsigned c = 0;
        for (int i = 0; i < n; ++i) {
            t[i] = static_cast<uint8_t>(t[i] + (c >> 8) + (c & 255));
            // The product's high and low bytes are both added to the next byte: 200 times 3 is
            // 600, or 2 * 256 + 88, so the next byte grows by 90.
            c = unsigned{t[i]} * Multiplier(r, i);
        }
        int k = 0;
        for (int j = 0; j < 256 && k < n; ++j)
            if (tr[j] < n)
                b[k++] = t[tr[j]];
    }
}

void SessionCipher::DecipherBlock(uint8_t* b, int n)
{
    for (int r = rounds - 1; r >= 0; --r) {
        const uint8_t* s = &tables[static_cast<size_t>(r) * kTableBytes];
        const uint8_t* sinv = s + 256;
        const uint8_t* tr = s + 512;
        uint8_t* t = block.data();
        int k = 0;
        for (int j = 0; j < 256 && k < n; ++j)
            if (tr[j] < n)
                t[tr[j]] = b[k++];
        unsigned c = 0;
        for (int i = 0; i < n; ++i) {
            // The value before subtraction is kept, because EncipherBlock formed the next product
            // from the chained byte, not from the plain one.
            uint8_t x = t[i];
            t[i] = static_cast<uint8_t>(x - (c >> 8) - (c & 255));
            c = unsigned{x} * Multiplier(r, i);
        }
        for (int i = 0; i < n; ++i)
            b[i] = sinv[t[i]];
    }
}

void SessionCipher::Encipher(std::string& text)
{
    if (!HasKey())
        return;
    auto* p = reinterpret_cast<uint8_t*>(text.data());
    for (size_t at = 0; at < text.size(); at += kBlock)
        EncipherBlock(p + at, static_cast<int>(std::min<size_t>(kBlock, text.size() - at)));
}

void SessionCipher::Decipher(std::string& text)
{
    if (!HasKey())
        return;
    auto* p = reinterpret_cast<uint8_t*>(text.data());
    // Blocks are counted from the start of the text and each begins a new chain, so a text must be
    // passed with the same start and length as when it was enciphered.
    for (size_t at = 0; at < text.size(); at += kBlock)
        DecipherBlock(p + at, static_cast<int>(std::min<size_t>(kBlock, text.size() - at)));
}

} // namespace corvel
