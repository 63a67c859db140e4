// Starting programs (WinExec, CreateProcess, _spawnl) and what a started program gets:
// its command line, its show command and its current folder.
//
// A program is found as "x.exe" finds the executable "x" (MapPath). The command line
// and the show command travel out of band in a small memory file whose descriptor the
// child finds in WIN_STARTUP_FD, so the child sees its command line byte for byte, runs
// of blanks and quotes included, whatever its length. The child's own arguments (argv,
// /proc/<pid>/cmdline) hold its program's name alone: nothing of the line shows to other
// users. Nothing goes through a shell.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/types.h"

namespace win {

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x1;
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x20;

struct STARTUPINFO {
    DWORD cb = sizeof(STARTUPINFO);
    LPSTR lpReserved = nullptr;
    LPSTR lpDesktop = nullptr;
    LPSTR lpTitle = nullptr;
    DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0;
    DWORD dwXCountChars = 0, dwYCountChars = 0, dwFillAttribute = 0;
    DWORD dwFlags = 0;
    WORD wShowWindow = 0;
    WORD cbReserved2 = 0;
    BYTE* lpReserved2 = nullptr;
    HANDLE hStdInput = nullptr, hStdOutput = nullptr, hStdError = nullptr;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr; // waits like the process: it ends with it
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// applicationName, when given, is the program; otherwise the first word of commandLine
// (quoted when it holds blanks) is, looked for as written when it names a folder, else
// in the folder of this program, the current folder and the Windows folder. environment
// is NULL (this process's) or a block of "name=value" strings ending with an empty one.
// Handles are inherited only with inheritHandles. The show command is si->wShowWindow
// when si->dwFlags has STARTF_USESHOWWINDOW, else SW_SHOWDEFAULT.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO si, LPPROCESS_INFORMATION pi);
// Above 31 on success; otherwise 0 (out of resources), ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND or ERROR_BAD_FORMAT.
UINT WinExec(LPCSTR commandLine, UINT showCommand);
// STILL_ACTIVE while the process runs; a process ended by a signal has 128 + signal.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetCurrentProcessId();
// A handle to any running process by its id, to wait for its end (WaitForSingleObject);
// its exit code reads 0 once it has ended, since only a parent learns the real one.
// NULL with ERROR_INVALID_PARAMETER when no such process runs.
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);

// This process's whole command line, program name first, as the parent gave it; a
// program started from a Linux shell gets its argv joined, quoted where needed.
LPSTR GetCommandLine();

// The C run time's start of a program (no search: the path is taken as written). The
// arguments are joined with blanks into the command line. _P_WAIT returns the exit
// code, _P_NOWAIT a process handle; -1 with errno ENOENT or ENOEXEC when it cannot run.
inline constexpr int _P_WAIT = 0;
inline constexpr int _P_NOWAIT = 1;
intptr_t _spawnv(int mode, const char* path, const char* const* argv);
intptr_t _spawnl(int mode, const char* path, const char* arg0, ...);

namespace detail {

// What the parent hands a started program.
struct StartupRecord {
    int showCommand = SW_SHOWDEFAULT;
    std::string commandLine;
};
// "WSU1", the show command (32 bits), the command line's length (32 bits) and its
// bytes; little-endian.
std::vector<uint8_t> SerializeStartupRecord(const StartupRecord& r);
// nullopt for anything that is not exactly one well-formed record.
std::optional<StartupRecord> ParseStartupRecord(std::span<const uint8_t> bytes);

// The command line after the program name and the blanks that follow it (lpCmdLine).
std::string_view CommandLineTail(std::string_view commandLine);
// The words of a command line under the system's quoting rules (what a C program's argv
// holds when its run time splits the line).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Sets up the process from what the parent handed over (or, started from a Linux
// shell, from argv with SW_SHOWDEFAULT). The WinMain entry calls it first.
void InitProcess(int argc, char** argv);
// The show command the parent asked for: the first ShowWindow of the program uses it.
int StartupShowCommand();
HINSTANCE ProcessInstance();

} // namespace detail

} // namespace win
