// The cipher: any key, rounds and text round-trip; refused keys leave it unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "corvel/casino/wire/SessionCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The remainder is 0 to 10, so both refused ends are tried beside the accepted 1 to 9.
    int rounds = data[0] % 11;
    // Up to 255 * 4 = 1020 key bytes, past the limit of 900, capped by what follows the two
    // control bytes.
    size_t keyLen = std::min<size_t>(data[1] * 4u, size - 2);
    std::string key(reinterpret_cast<const char*>(data + 2), keyLen);
    std::string text(reinterpret_cast<const char*>(data + 2 + keyLen), size - 2 - keyLen);
    corvel::SessionCipher c;
    int ok = c.SetKey(key, rounds);
    bool shouldAccept = !key.empty() && key.size() <= 900 && rounds >= 1 && rounds <= 9;
    if ((ok == 1) != shouldAccept)
        __builtin_trap();
    std::string t = text;
    // This also runs after a refused key, so a cipher without a key must round-trip too.
    c.Encipher(t);
    if (t.size() != text.size())
        __builtin_trap();
    c.Decipher(t);
    if (t != text)
        __builtin_trap();
    return 0;
}
