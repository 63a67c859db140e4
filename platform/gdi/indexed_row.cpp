#include "platform/gdi/indexed_row.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace win::gdi {
namespace {

void Scalar(const uint8_t* in, int n, const uint32_t* table, uint32_t* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, in + i, sizeof v);
        for (int k = 0; k < 8; ++k)
            out[i + k] = table[v >> (8 * k) & 0xff];
    }
    for (; i < n; ++i)
        out[i] = table[in[i]];
}

#if defined(__x86_64__)
// GCC 12 reports the undefined pass-through operand inside its own AVX-512 headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen pixels a step: the table sits in sixteen registers, and each pair of them answers
// the pixels whose index falls in its 32 entries.
__attribute__((target("avx512f"))) void Permute(const uint8_t* in, int n, const uint32_t* table,
                                                uint32_t* out)
{
    __m512i t[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k)
        t[k] = _mm512_loadu_si512(table + 16 * k);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i idx = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m512i part = _mm512_srli_epi32(idx, 5);
        __m512i r = _mm512_permutex2var_epi32(t[0], idx, t[1]);
#pragma GCC unroll 8
        for (int c = 1; c < 8; ++c) {
            const __mmask16 m = _mm512_cmpeq_epi32_mask(part, _mm512_set1_epi32(c));
            r = _mm512_mask_mov_epi32(r, m, _mm512_permutex2var_epi32(t[2 * c], idx, t[2 * c + 1]));
        }
        _mm512_storeu_si512(out + i, r);
    }
    Scalar(in + i, n - i, table, out + i);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool HasPermute()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return has;
}
#endif

} // namespace

void IndexedToPixels(const uint8_t* in, int n, const ColorTable& table, uint32_t* out)
{
#if defined(__x86_64__)
    if (HasPermute()) {
        Permute(in, n, table.data(), out);
        return;
    }
#endif
    Scalar(in, n, table.data(), out);
}

} // namespace win::gdi
