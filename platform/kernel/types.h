// The Win32-shaped scalar types, handles and small records every program uses.
#pragma once

#include <cstdint>

namespace win {

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using INT = int;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles are opaque pointer-sized values; they are never dereferenced. The value
// carries a process part in its upper 32 bits and a per-process serial in the lower
// 32, so a handle keeps its meaning when it travels in a message to another process.
struct HANDLE__;
struct HWND__;
struct HINSTANCE__;
struct HMENU__;
struct HICON__;
struct HDC__;
struct HGDIOBJ__;
struct HACCEL__;
struct HKEY__;

using HANDLE = HANDLE__*;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;

// Drawing objects. Each kind is its own handle type and converts to HGDIOBJ the way a
// program passes it to SelectObject or DeleteObject; the values are never dereferenced.
struct HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
using HBITMAP = HBITMAP__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HFONT = HFONT__*;
using HPALETTE = HPALETTE__*;
using HACCEL = HACCEL__*;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

template <class H> inline H MakeHandle(uint32_t process, uint32_t serial)
{
    return reinterpret_cast<H>((uint64_t{process} << 32) | serial);
}
template <class H> inline uint32_t HandleProcess(H h)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h) >> 32);
}
template <class H> inline uint32_t HandleSerial(H h)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h) & 0xffffffffu);
}

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
using LPPOINT = POINT*;

constexpr WORD LOWORD(DWORD_PTR v)
{
    return static_cast<WORD>(v & 0xffff);
}
constexpr WORD HIWORD(DWORD_PTR v)
{
    return static_cast<WORD>((v >> 16) & 0xffff);
}
constexpr BYTE LOBYTE(DWORD_PTR v)
{
    return static_cast<BYTE>(v & 0xff);
}
constexpr BYTE HIBYTE(DWORD_PTR v)
{
    return static_cast<BYTE>((v >> 8) & 0xff);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi)
{
    return static_cast<WORD>(lo | (hi << 8));
}
constexpr LONG MAKELONG(WORD lo, WORD hi)
{
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr int GET_X_LPARAM(LPARAM l)
{
    return static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))));
}
constexpr int GET_Y_LPARAM(LPARAM l)
{
    return static_cast<int>(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xff);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xff);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xff);
}

} // namespace win
