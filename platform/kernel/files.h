// The file calls of the C run time and of the system that the programs use beyond
// fopen/remove/rename (path.h), all through MapPath, and the folders of the process:
// the current folder, the Windows folder and the program's own file.
//
// Folders come back in the programs' form: a drive letter and backslashes
// ("C:\home\me\dist\lumbra"), which MapPath turns back into the same host folder.
#pragma once

#include <cstdio>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace win {

inline constexpr DWORD MAX_PATH = 260;

int _access(const char* path, int mode); // mode 0 exists, 2 writable, 4 readable, 6 both
int _mkdir(const char* path);
int _rmdir(const char* path);
int _unlink(const char* path);
int _chdir(const char* path);

inline constexpr int _S_IFDIR = 0x4000;
inline constexpr int _S_IFREG = 0x8000;
inline constexpr int _S_IREAD = 0x0100;
inline constexpr int _S_IWRITE = 0x0080;
// Clears (no _S_IWRITE) or sets the read-only state: the owner's write permission.
int _chmod(const char* path, int mode);
// Host extension: only the owner may reach the file or folder (0600; 0700 for a folder
// or with `executable`). For files that hold secrets and for downloads kept apart.
// 0, or -1 with errno.
int ChmodOwnerOnly(const char* path, bool executable);

// Byte-range locks of the C run time over an open stream: nbytes from the stream's
// current position (0: to the end of the file and beyond). _LK_LOCK waits until the
// range is free; _LK_NBLCK fails at once with errno EACCES. The lock belongs to the
// stream, so two streams on one file exclude each other in one process as across
// processes; closing the stream releases it. A read-only stream's lock is shared.
inline constexpr int _LK_UNLCK = 0;
inline constexpr int _LK_LOCK = 1;
inline constexpr int _LK_NBLCK = 2;
int _locking(std::FILE* stream, int mode, long nbytes);

// The C library may spell these field names as macros over its own stat record; this
// record has plain fields of those names.
#undef st_atime
#undef st_mtime
#undef st_ctime
struct _stat {
    unsigned st_mode = 0; // _S_IFDIR or _S_IFREG, with _S_IREAD and _S_IWRITE
    int64_t st_size = 0;
    std::time_t st_mtime = 0;
    std::time_t st_atime = 0;
    std::time_t st_ctime = 0;
};
int _stat(const char* path, struct _stat* out);

// Folder listing of the C run time. The pattern's last component may hold '*' and '?',
// matched without regard to case ("*.*" matches every name). Names come sorted, "."
// and ".." first where the folder has them.
inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_RDONLY = 0x01;
inline constexpr unsigned _A_HIDDEN = 0x02;
inline constexpr unsigned _A_SUBDIR = 0x10;
inline constexpr unsigned _A_ARCH = 0x20;
struct _finddata_t {
    unsigned attrib = 0;
    std::time_t time_create = 0;
    std::time_t time_access = 0;
    std::time_t time_write = 0;
    unsigned long size = 0;
    char name[MAX_PATH] = {};
};
// -1 with errno ENOENT when nothing matches.
intptr_t _findfirst(const char* pattern, _finddata_t* data);
// 0, or -1 with errno ENOENT at the end of the list.
int _findnext(intptr_t handle, _finddata_t* data);
int _findclose(intptr_t handle);

// The system's forms.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
DWORD GetFileAttributes(LPCSTR path);
BOOL SetFileAttributes(LPCSTR path, DWORD attributes);
BOOL DeleteFile(LPCSTR path);
BOOL CreateDirectory(LPCSTR path, LPVOID securityAttributes);
BOOL RemoveDirectory(LPCSTR path);

// The folder calls copy into buf and return the length without the terminator; a
// buffer too small gets nothing and the result is the size needed, terminator
// included. 0 on failure, with GetLastError.
DWORD GetCurrentDirectory(DWORD size, LPSTR buf);
BOOL SetCurrentDirectory(LPCSTR path);
UINT GetWindowsDirectory(LPSTR buf, UINT size);
// The full path of name (relative names against the current folder); filePart, when
// given, points at the file name inside buf.
DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buf, LPSTR* filePart);
// There are no short names here: the path comes back as it is, if it exists.
DWORD GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size);
// The program's own file, with ".exe" after it as the programs expect (MapPath finds
// the executable by that name). A buffer too small gets the name cut to size - 1 and
// the result is size, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPSTR buf, DWORD size);

namespace detail {
// The host form of the Windows folder ($WIN_WINDIR, or
// $XDG_CONFIG_HOME/casino-suite/windows), created when absent.
std::string WindowsFolder();
std::string HostCurrentDirectory();
// The drive letter whose root holds hostPath (the deepest root when several do), 0 for none.
char DriveOfHostPath(const std::string& hostPath);
// The programs' form of an absolute host path; unchanged when no drive holds it.
std::string WindowsPathOf(const std::string& hostPath);
// The entry of host folder dir named name without regard to case; name as it is when
// there is none.
std::string MatchName(const std::string& dir, std::string_view name);
// Sets the program file name that GetModuleFileName reports (the entry does it).
void SetModuleFileName(std::string windowsPath);
} // namespace detail

} // namespace win
