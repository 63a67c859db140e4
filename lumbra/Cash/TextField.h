// Fixed-size text fields of the cashier's records: the size counts the terminating NUL,
// and every copy is cut to fit.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace lumbra::cash {

template <std::size_t N> using TextField = std::array<char, N>;

// Zero-fills the field and copies at most N-1 characters of `text` (null copies nothing).
template <std::size_t N> void CopyText(TextField<N>& field, const char* text)
{
    field.fill('\0');
    for (std::size_t i = 0; text && i + 1 < N && text[i] != '\0'; ++i)
        field[i] = text[i];
}

template <std::size_t N> void ClearText(TextField<N>& field)
{
    field.fill('\0');
}

// Length up to the NUL (or the whole field, though CopyText always leaves one).
template <std::size_t N> std::size_t TextLength(const TextField<N>& field)
{
    return strnlen(field.data(), N);
}

} // namespace lumbra::cash
