// Profile strings: INI files read and written by section and key. A file name without
// a folder lives in the Windows folder (files.h); "win.ini" there holds the profile of
// GetProfileString. Writes replace the file as a whole, so a reader never sees half of one.
#pragma once

#include "platform/kernel/types.h"

namespace win {

// The value (or def) cut to size - 1 characters; the result is the number copied.
// file NULL is "win.ini". section NULL lists the section names, key NULL the keys of the section, each name
// followed by a NUL and the list by another; a list cut short ends with two NULs and
// the result is size - 2.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, LPCSTR file);
// The value's leading decimal number (an optional sign, then digits; 0 when there are
// none), or def when the key is absent.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
// value NULL deletes the key, key NULL the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

} // namespace win
