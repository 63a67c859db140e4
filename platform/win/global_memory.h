// Global memory blocks: GlobalAlloc hands out a handle, GlobalLock the block's bytes.
// Blocks never move (GMEM_MOVEABLE is accepted and changes nothing), and the layer
// keeps a table of the live ones, so a pointer can be checked against the block it
// points into (what the sound layer does before it reads a sound from memory).
#pragma once

#include <cstddef>
#include <optional>

#include "platform/win/user_types.h"

namespace win {

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null when the size is 0 or beyond what the layer gives one block.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's first byte, null for a handle that names no live block.
LPVOID GlobalLock(HGLOBAL block);
// FALSE once the block is no longer locked (or for no live block).
BOOL GlobalUnlock(HGLOBAL block);
// Null when the block was freed; the handle itself when it names no live block.
HGLOBAL GlobalFree(HGLOBAL block);
// 0 for a handle that names no live block.
size_t GlobalSize(HGLOBAL block);

namespace detail {
// The bytes from p to the end of the live block p points into; nothing when p lies in
// no live block.
std::optional<size_t> GlobalBytesFrom(const void* p);
} // namespace detail

} // namespace win
