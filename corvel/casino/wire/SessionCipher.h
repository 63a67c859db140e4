// The Corvel programs' own symmetric scrambler of every message text: blocks of at most
// 256 bytes, each through `rounds` rounds of substitution, a multiplying chain and a
// transposition, all built from the key. Without a key it passes texts unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

class SessionCipher {
public:
    static constexpr int kMaxKey = 900;
    static constexpr int kBlock = 256;
    static constexpr int kTableBytes = 3 * 256; // S, Sinv, T of one round

    // The round count the next SetKey(text) uses; 1 to 9, else refused (0).
    int SetRounds(int count);
    // Key, rounds and tables together. A key of 0 or more than 900 bytes, or rounds
    // outside 1 to 9, is refused (0) and leaves the cipher as it was.
    int SetKey(std::string_view text, int rounds);
    int SetKey(std::string_view text) { return SetKey(text, nextRounds); }

    bool HasKey() const { return keyLength > 0; }
    int Rounds() const { return rounds; }

    void Encipher(std::string& text);
    void Decipher(std::string& text);

    // Number to permutation of a big number (digits base 256, least significant
    // first); exposed for its tests.
    static std::array<uint8_t, 256> NumberToPermutation(std::vector<uint8_t> digits);

private:
    uint8_t Multiplier(int round, int i) const;
    void EncipherBlock(uint8_t* b, int n);
    void DecipherBlock(uint8_t* b, int n);

    int keyLength = 0;
    uint8_t rounds = 5;
    uint8_t nextRounds = 5;
    std::vector<uint8_t> key;
    std::vector<uint8_t> tables;
    std::array<uint8_t, kBlock> block{};
};

} // namespace corvel
