#include "platform/gdi/indexed_row.h"

#include <array>
#include <cstddef>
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

// Sixty-four pixels a step, a byte of each colour at a time: the table is held as four
// planes of 256 bytes (one per byte of the colour), and two byte permutes and a blend look a
// plane up for 64 indices at once. The indices are put in the order the byte interleave
// leaves its lanes in (pixel 16q + 4l + j at byte 16l + 4q + j), so the four stores come
// out as pixels in a row.
constexpr std::array<uint8_t, 64> MakeInputOrder()
{
    std::array<uint8_t, 64> o{};
    for (int p = 0; p < 64; ++p) {
        const int lane = p / 16, quad = p % 16 / 4, j = p % 4;
        o[static_cast<std::size_t>(p)] = static_cast<uint8_t>(16 * quad + 4 * lane + j);
    }
    return o;
}
constexpr std::array<uint8_t, 64> kInputOrder = MakeInputOrder();

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
BytePlanes(const uint8_t* in, int n, const uint32_t* table, const uint8_t (*planes)[256], uint32_t* out)
{
    int i = 0;
    if (n >= 64) {
        __m512i p[4][4];
        for (int c = 0; c < 4; ++c)
            for (int h = 0; h < 4; ++h)
                p[c][h] = _mm512_load_si512(planes[c] + 64 * h);
        const __m512i order = _mm512_loadu_si512(kInputOrder.data());
        for (; i + 64 <= n; i += 64) {
            const __m512i x = _mm512_permutexvar_epi8(order, _mm512_loadu_si512(in + i));
            const __mmask64 high = _mm512_movepi8_mask(x);
            __m512i b[4];
            for (int c = 0; c < 4; ++c)
                b[c] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(p[c][0], x, p[c][1]),
                                              _mm512_permutex2var_epi8(p[c][2], x, p[c][3]));
            const __m512i lo01 = _mm512_unpacklo_epi8(b[0], b[1]), hi01 = _mm512_unpackhi_epi8(b[0], b[1]);
            const __m512i lo23 = _mm512_unpacklo_epi8(b[2], b[3]), hi23 = _mm512_unpackhi_epi8(b[2], b[3]);
            _mm512_storeu_si512(out + i, _mm512_unpacklo_epi16(lo01, lo23));
            _mm512_storeu_si512(out + i + 16, _mm512_unpackhi_epi16(lo01, lo23));
            _mm512_storeu_si512(out + i + 32, _mm512_unpacklo_epi16(hi01, hi23));
            _mm512_storeu_si512(out + i + 48, _mm512_unpackhi_epi16(hi01, hi23));
        }
    }
    Permute(in + i, n - i, table, out + i);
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

bool HasBytePermute()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return HasPermute() && __builtin_cpu_supports("avx512bw") != 0 &&
               __builtin_cpu_supports("avx512vbmi") != 0;
    }();
    return has;
}
#endif

} // namespace

IndexedRows::IndexedRows(const ColorTable& table) : table_(table)
{
    for (std::size_t e = 0; e < 256; ++e)
        for (std::size_t c = 0; c < 4; ++c)
            planes_[c][e] = static_cast<uint8_t>(table[e] >> (8 * c));
}

void IndexedRows::Convert(const uint8_t* in, int n, uint32_t* out) const
{
#if defined(__x86_64__)
    if (HasBytePermute()) {
        BytePlanes(in, n, table_.data(), planes_, out);
        return;
    }
    if (HasPermute()) {
        Permute(in, n, table_.data(), out);
        return;
    }
#endif
    Scalar(in, n, table_.data(), out);
}

void IndexedToPixels(const uint8_t* in, int n, const ColorTable& table, uint32_t* out)
{
    IndexedRows(table).Convert(in, n, out);
}

} // namespace win::gdi
