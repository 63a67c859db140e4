/*
 * Starts host programs behind the Windows process calls and rebuilds, inside a started program,
 * what its parent handed over. On the parent's side WinExec and _spawnv go through CreateProcess,
 * which finds the program, writes a startup record to a memory file, spawns the child and leaves a
 * detached thread to wait for its end. On the child's side the record is read once into a single
 * ProcessState, and GetCommandLine and StartupShowCommand answer from it under its mutex. A
 * program started without a record falls back to its own arguments. The handles given out share
 * one ProcessObject, which its watcher thread marks as ended.
 */
#include "platform/kernel/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/kernel/files.h"
#include "platform/kernel/internal/sync_object.h"
#include "platform/kernel/path.h"

extern char** environ;

namespace win {
namespace {

constexpr char kStartupVar[] = "WIN_STARTUP_FD";
// The largest startup record a child reads; far beyond any real command line.
constexpr size_t kMaxRecordBytes = 64u << 20;

struct ProcessState {
    std::mutex m;
    bool initialised = false;
    int showCommand = SW_SHOWDEFAULT;
    // Not assigned again once initialised is set, so the pointer GetCommandLine returns stays
    // valid after the lock is released.
    std::vector<char> commandLine{'\0'}; // NUL-terminated; GetCommandLine points into it
};

// The object behind a process handle, for a child from CreateProcess or another process from
// OpenProcess. The pid is set before the watcher thread starts, so that thread reads it without
// the lock.
class ProcessObject : public detail::EndingObject {
public:
    pid_t pid = 0;
    bool terminated = false; // guarded by m
    // Means something only while terminated is set.
    DWORD terminateCode = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller must have checked that four bytes exist from at onward. The lowest byte comes first:
// 03 00 00 00 reads as 3.
uint32_t GetU32(std::span<const uint8_t> b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Quotes a word so that SplitCommandLine reads it back unchanged. An empty word becomes "", since
// otherwise it would vanish between two blanks.
std::string QuoteIfNeeded(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    // Backslashes are held back until the next character is known, because they are special only
    // in front of a quote.
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Before a quote the run is doubled and one more added: one backslash and a quote become
        // three backslashes and a quote, which SplitCommandLine turns back into one backslash and
        // a literal quote. Before other characters the run is copied as it is.
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, '\\');
    return out + "\"";
}

std::string FolderOf(const std::string& hostPath)
{
    size_t cut = hostPath.find_last_of('/');
    return cut == std::string::npos ? "." : cut == 0 ? "/" : hostPath.substr(0, cut);
}

bool IsRegularFile(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "x.exe" in host folder dir: the file "x.exe" or the executable "x", either in any case.
std::optional<std::string> ProgramIn(const std::string& dir, const std::string& name)
{
    std::string p = dir + "/" + detail::MatchName(dir, name);
    if (IsRegularFile(p))
        return p;
    // The length must exceed four, so a name that is just ".exe" does not leave an empty base name
    // to look for.
    if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0) {
        p = dir + "/" + detail::MatchName(dir, name.substr(0, name.size() - 4));
        if (IsRegularFile(p))
            return p;
    }
    return std::nullopt;
}

// The host file of a program name; sets the last error when there is none.
std::optional<std::string> FindProgram(const std::string& name)
{
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    // A name with a folder or drive in it is looked up in that one place, and the error tells a
    // missing file in an existing folder from a missing folder.
    if (name.find_first_of("\\/:") != std::string::npos) {
        auto p = MapPath(name, MapFor::Read);
        if (p && IsRegularFile(*p))
            return p;
        SetLastError(p && IsFolder(FolderOf(*p)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::vector<std::string> dirs;
    std::vector<char> self(4096);
    // readlink writes no terminating NUL, so the string is built from the returned length. If the
    // call fails, the program's own folder is left out of the search.
    ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n > 0)
        dirs.push_back(FolderOf(std::string(self.data(), static_cast<size_t>(n))));
    dirs.push_back(detail::HostCurrentDirectory());
    if (std::string w = detail::WindowsFolder(); !w.empty())
        dirs.push_back(w);
    // The first folder with a match wins, so the order of dirs decides between programs of the
    // same name.
    for (auto& d : dirs)
        if (auto p = ProgramIn(d, name))
            return p;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

// The first word of a command line, quotes removed.
std::string ProgramWord(std::string_view cmd)
{
    // Quotes only switch blanks on and off as separators and may stand inside the word: "C:\My
    // Games"\x.exe /s gives C:\My Games\x.exe. A backslash does not escape a quote here, unlike in
    // SplitCommandLine. A blank line gives an empty name, which FindProgram refuses.
    size_t i = 0;
    while (i < cmd.size() && IsBlank(cmd[i]))
        ++i;
    std::string out;
    bool quoted = false;
    for (; i < cmd.size(); ++i) {
        if (cmd[i] == '"')
            quoted = !quoted;
        else if (!quoted && IsBlank(cmd[i]))
            break;
        else
            out += cmd[i];
    }
    return out;
}

// Owns a descriptor and closes it on each return path. Copying is disabled because two owners
// would close the same number twice, and by then it could belong to another file.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// posix_spawn's file actions and attributes, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Runs on its own thread for each child and also reaps it, so an ended child does not stay behind
// as a zombie.
void WatchProcess(std::shared_ptr<ProcessObject> obj)
{
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(obj->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Stays 0 if waitpid fails. Linux keeps only the low eight bits of an exit status, so a child
    // that exits with 256 is seen as 0. A child ended by SIGKILL (9) gives 128 + 9 = 137.
    DWORD code = 0;
    if (r == obj->pid) {
        if (WIFEXITED(status))
            code = static_cast<DWORD>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            code = 128 + static_cast<DWORD>(WTERMSIG(status));
    }
    {
        // A code given to TerminateProcess replaces the one derived from the signal: after
        // TerminateProcess with 5 the result is 5, not 137.
        std::lock_guard g(obj->m);
        if (obj->terminated)
            code = obj->terminateCode;
    }
    obj->End(code);
}

// A process that is not our child: its pidfd becomes readable when it ends.
void WatchOtherProcess(std::shared_ptr<ProcessObject> obj, int pidfd)
{
    ::pollfd p{pidfd, POLLIN, 0};
    // This thread owns pidfd and closes it after the wait. The poll has no time limit and is
    // repeated only when a signal interrupts it.
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    ::close(pidfd);
    obj->End(0);
}

void InitFromStartupFd(ProcessState& p)
{
    const char* env = std::getenv(kStartupVar);
    if (!env)
        return;
    char* end = nullptr;
    long fd = std::strtol(env, &end, 10);
    ::unsetenv(kStartupVar); // a grandchild gets a record of its own, never this one
    // The value must be a whole decimal number, and 0 to 2 are refused because they are the
    // standard streams. On a refusal the state stays uninitialised and the argument fallback
    // applies.
    if (!end || *end || fd < 3 || fd > 1 << 20)
        return;
    int f = static_cast<int>(fd);
    if (::fcntl(f, F_GETFD) < 0)
        return;
    // The descriptor shares its file offset with the parent's, which the parent's writes left at
    // the end, so it is rewound before reading.
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    ::lseek(f, 0, SEEK_SET);
    ssize_t n;
    // A record beyond the limit is cut short here, and ParseStartupRecord then refuses it because
    // its length no longer agrees.
    while ((n = ::read(f, buf, sizeof buf)) > 0 && bytes.size() < kMaxRecordBytes)
        bytes.insert(bytes.end(), buf, buf + n);
    ::close(f);
    if (auto r = detail::ParseStartupRecord(bytes)) {
        p.showCommand = r->showCommand;
        p.commandLine.assign(r->commandLine.begin(), r->commandLine.end());
        p.commandLine.push_back('\0');
        p.initialised = true;
    }
}

// The record a parent handed over is read when the state is first made: while the static
// objects are built (below), so the descriptor is still the parent's and removing the
// variable races with no thread, or at a use before that. Every program that asks for its
// command line gets it from there, with or without the WinMain entry.
ProcessState& P()
{
    // Built once even if several threads arrive together, and not deleted, so the command line can
    // still be used while static objects are being destroyed at exit.
    static ProcessState* p = [] {
        auto* s = new ProcessState;
        InitFromStartupFd(*s);
        return s;
    }();
    return *p;
}
[[maybe_unused]] const bool kStartupReadEarly = (P(), true);

// Started from a Linux shell: the words of argv joined, quoted where they need it.
void InitFromArgs(ProcessState& p, int argc, char** argv)
{
    std::string cmd;
    for (int i = 0; i < argc; ++i) {
        if (i)
            cmd += ' ';
        cmd += QuoteIfNeeded(argv[i]);
    }
    p.commandLine.assign(cmd.begin(), cmd.end());
    p.commandLine.push_back('\0');
    p.showCommand = SW_SHOWDEFAULT;
    p.initialised = true;
}

// Started from a Linux shell without the entry (a test, a tool): its own argv.
void InitLazily(ProcessState& p)
{
    // The caller holds p.m. A record or an earlier call has priority, which matters because a
    // child of CreateProcess has only its program name in its arguments.
    if (p.initialised)
        return;
    // The std:: is needed: a plain fopen here would find win::fopen, which maps the path as a
    // Windows one.
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    std::vector<std::string> args;
    if (f) {
        std::string cur;
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            // The kernel ends each argument with a NUL, so an empty argument still yields a word.
            // If the file cannot be opened, the command line is empty.
            if (c == 0) {
                args.push_back(cur);
                cur.clear();
            } else {
                cur += static_cast<char>(c);
            }
        }
        std::fclose(f);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    InitFromArgs(p, static_cast<int>(argv.size()), argv.data());
}

} // namespace

namespace detail {

// For show command 10 and the line "a b" this gives 15 bytes: WSU1, 0A 00 00 00, 03 00 00 00 and
// the three characters.
std::vector<uint8_t> SerializeStartupRecord(const StartupRecord& r)
{
    std::vector<uint8_t> out = {'W', 'S', 'U', '1'};
    PutU32(out, static_cast<uint32_t>(r.showCommand));
    PutU32(out, static_cast<uint32_t>(r.commandLine.size()));
    out.insert(out.end(), r.commandLine.begin(), r.commandLine.end());
    return out;
}

std::optional<StartupRecord> ParseStartupRecord(std::span<const uint8_t> bytes)
{
    // The size check comes first because it keeps the GetU32 calls in range and bytes.size() - 12
    // below from wrapping around.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "WSU1", 4) != 0)
        return std::nullopt;
    uint32_t show = GetU32(bytes, 4);
    uint32_t len = GetU32(bytes, 8);
    if (show > 0xFFFF || bytes.size() - 12 != len)
        return std::nullopt;
    StartupRecord r;
    r.showCommand = static_cast<int>(show);
    r.commandLine.assign(reinterpret_cast<const char*>(bytes.data() + 12), len);
    // The line is handed out as a C string, so an embedded NUL would silently cut it.
    if (r.commandLine.find('\0') != std::string::npos)
        return std::nullopt;
    return r;
}

// Steps over the program name by the same quote rule as ProgramWord: "C:\a b\x.exe"  /s gives /s.
// Blanks at the end are kept. The result points into cmd, whose text must outlive it.
std::string_view CommandLineTail(std::string_view cmd)
{
    size_t i = 0;
    bool quoted = false;
    for (; i < cmd.size(); ++i) {
        if (cmd[i] == '"')
            quoted = !quoted;
        else if (!quoted && IsBlank(cmd[i]))
            break;
    }
    while (i < cmd.size() && IsBlank(cmd[i]))
        ++i;
    return cmd.substr(i);
}

std::vector<std::string> SplitCommandLine(std::string_view cmd)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (true) {
        while (i < cmd.size() && IsBlank(cmd[i]))
            ++i;
        if (i >= cmd.size())
            break;
        std::string word;
        bool quoted = false;
        // The test for a blank is made only outside quotes, and an unclosed quote runs to the end
        // of the line. A pair of quotes alone gives an empty word.
        while (i < cmd.size() && (quoted || !IsBlank(cmd[i]))) {
            if (cmd[i] == '\\') {
                size_t n = 0;
                while (i < cmd.size() && cmd[i] == '\\') {
                    ++n;
                    ++i;
                }
                // Backslashes count in pairs only in front of a quote. Three and a quote give one
                // backslash and a literal quote; two and a quote give one backslash, and the quote
                // is left for the next turn, where it opens or closes quoting. Elsewhere, as in
                // C:\x, they are copied.
                if (i < cmd.size() && cmd[i] == '"') {
                    word.append(n / 2, '\\');
                    if (n % 2) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(n, '\\');
                }
            } else if (cmd[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                word += cmd[i++];
            }
        }
        out.push_back(std::move(word));
    }
    return out;
}

void InitProcess(int argc, char** argv)
{
    GetCurrentThreadId(); // the main thread is thread 1, as the parent was told
    ProcessState& p = P();
    std::lock_guard g(p.m);
    if (!p.initialised)
        InitFromArgs(p, argc, argv);
}

int StartupShowCommand()
{
    ProcessState& p = P();
    std::lock_guard g(p.m);
    InitLazily(p);
    return p.showCommand;
}

HINSTANCE ProcessInstance()
{
    return MakeHandle<HINSTANCE>(static_cast<uint32_t>(::getpid()), 0x00400000);
}

} // namespace detail

LPSTR GetCommandLine()
{
    ProcessState& p = P();
    std::lock_guard g(p.m);
    InitLazily(p);
    return p.commandLine.data();
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL inheritHandles, DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO si,
                   LPPROCESS_INFORMATION pi)
{
    if (!applicationName && !commandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string cmd = commandLine ? commandLine : QuoteIfNeeded(applicationName);
    // An explicit application name decides which program runs, while the command line still
    // reaches the child as given, even if its first word differs.
    auto exe = FindProgram(applicationName ? std::string(applicationName) : ProgramWord(cmd));
    if (!exe)
        return FALSE;
    std::optional<std::string> folder;
    if (currentDirectory) {
        folder = MapPath(currentDirectory, MapFor::Read);
        if (!folder || !IsFolder(*folder)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }

    detail::StartupRecord record;
    record.commandLine = cmd;
    if (si && (si->dwFlags & STARTF_USESHOWWINDOW))
        record.showCommand = si->wShowWindow;
    std::vector<uint8_t> bytes = detail::SerializeStartupRecord(record);
    // Close-on-exec keeps the record out of children that other threads start meanwhile; the dup2
    // action below opens it to this child alone.
    Fd memfd(::memfd_create("win-startup", MFD_CLOEXEC));
    if (memfd.get() < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    for (size_t off = 0; off < bytes.size();) {
        ssize_t n = ::write(memfd.get(), bytes.data() + off, bytes.size() - off);
        if (n <= 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        off += static_cast<size_t>(n);
    }

    SpawnSetup setup;
    // Without inheritance the child keeps its standard streams and the record alone.
    int childFd = inheritHandles ? memfd.get() : 3;
    // The copy loses close-on-exec, and posix_spawn also clears the flag when both numbers are
    // equal, so the record survives the exec. Actions run in the order added: the copy to 3 must
    // precede closing from 4 up, since the original may be among those closed.
    posix_spawn_file_actions_adddup2(&setup.actions, memfd.get(), childFd);
    if (!inheritHandles)
        posix_spawn_file_actions_addclosefrom_np(&setup.actions, 4);
    // The change of folder happens in the child only; this process keeps its own.
    if (folder)
        posix_spawn_file_actions_addchdir_np(&setup.actions, folder->c_str());
    // Signal dispositions and the mask start fresh, as for a program started anew.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> env;
    // Drops an older WIN_STARTUP_FD, which the child's getenv could find before the new one. The
    // test for '=' keeps longer names such as WIN_STARTUP_FD2.
    auto keep = [&](const char* e) {
        if (std::strncmp(e, kStartupVar, sizeof kStartupVar - 1) != 0 || e[sizeof kStartupVar - 1] != '=')
            env.emplace_back(e);
    };
    if (environment) {
        for (const char* e = static_cast<const char*>(environment); *e; e += std::strlen(e) + 1)
            keep(e);
    } else {
        for (char** e = environ; *e; ++e)
            keep(*e);
    }
    env.push_back(std::string(kStartupVar) + "=" + std::to_string(childFd));
    // The pointers are taken after the last string is added, because a growing env would move its
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The program's name alone: the line travels in the record only, since a process's
    // arguments are readable by every local user and a line may carry a password.
    std::vector<char*> argv = {exe->data(), nullptr};

    pid_t pid = 0;
    int err = ::posix_spawn(&pid, exe->c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    if (err != 0) {
        // posix_spawn returns its error instead of setting errno. The program was already found
        // above, so ENOENT with a folder given is put down to the folder.
        SetLastError(err == ENOEXEC || err == EACCES ? ERROR_BAD_FORMAT
                     : err == ENOENT && folder       ? ERROR_DIRECTORY
                                                     : ErrorFromErrno(err));
        return FALSE;
    }
    // The watcher holds its own reference, so the object lives until the child ends even if the
    // caller closes both handles at once.
    auto obj = std::make_shared<ProcessObject>();
    obj->pid = pid;
    std::thread(WatchProcess, obj).detach();
    PROCESS_INFORMATION info;
    info.hProcess = detail::NewHandle(obj);
    info.hThread = detail::NewHandle(obj);
    info.dwProcessId = static_cast<DWORD>(pid);
    info.dwThreadId = 1;
    if (pi)
        *pi = info;
    else {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT showCommand)
{
    if (!commandLine)
        return ERROR_FILE_NOT_FOUND;
    std::string cmd = commandLine;
    STARTUPINFO si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION pi;
    if (!CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        DWORD e = GetLastError();
        // A result above 31 means success, so an error code of 32 or more cannot be returned as it
        // is and becomes 0.
        return e == ERROR_NOT_ENOUGH_MEMORY || e >= 32 ? 0 : e;
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return 33;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    auto obj = detail::ObjectAs<ProcessObject>(process);
    if (!obj || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = obj->ExitCode();
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    // The pidfd stays tied to this one process, so the wait is not misled if the number is given
    // to another process later.
    const long fd = processId == 0 ? -1 : ::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<ProcessObject>();
    obj->pid = static_cast<pid_t>(processId);
    std::thread(WatchOtherProcess, obj, static_cast<int>(fd)).detach();
    SetLastError(ERROR_SUCCESS);
    return detail::NewHandle(obj);
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    auto obj = detail::ObjectAs<ProcessObject>(process);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // WatchProcess takes the same lock before it reads terminated, so the code stored here is in
    // place before the end caused by the signal is reported.
    std::lock_guard g(obj->m);
    if (obj->ended) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    obj->terminated = true;
    obj->terminateCode = exitCode;
    ::kill(obj->pid, SIGKILL);
    return TRUE;
}

intptr_t _spawnv(int mode, const char* path, const char* const* argv)
{
    if (!path || (mode != _P_WAIT && mode != _P_NOWAIT)) {
        errno = EINVAL;
        return -1;
    }
    // The words are joined without quoting, so an argument with blanks must bring its own quotes:
    // "x" and "a b" reach the child as three words. A null argv gives an empty line, and the
    // program still comes from path.
    std::string cmd;
    for (const char* const* a = argv; a && *a; ++a) {
        if (a != argv)
            cmd += ' ';
        cmd += *a;
    }
    // The run time takes the path as written: a bare name is in the current folder.
    std::string app = std::string_view(path).find_first_of("\\/:") == std::string_view::npos
                          ? std::string(".\\") + path
                          : std::string(path);
    PROCESS_INFORMATION pi;
    STARTUPINFO si;
    if (!CreateProcess(app.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        DWORD e = GetLastError();
        errno = e == ERROR_BAD_FORMAT ? ENOEXEC : e == ERROR_NOT_ENOUGH_MEMORY ? ENOMEM : ENOENT;
        return -1;
    }
    CloseHandle(pi.hThread);
    // With _P_NOWAIT the caller receives the process handle and must close it.
    if (mode == _P_NOWAIT)
        return reinterpret_cast<intptr_t>(pi.hProcess);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return static_cast<intptr_t>(code);
}

intptr_t _spawnl(int mode, const char* path, const char* arg0, ...)
{
    std::vector<const char*> args;
    args.push_back(arg0);
    va_list ap;
    va_start(ap, arg0);
    // Reads up to and including the null pointer that must end the arguments, and keeps it as the
    // end mark _spawnv looks for. A null arg0 ends the list at once.
    while (args.back())
        args.push_back(va_arg(ap, const char*));
    va_end(ap);
    return _spawnv(mode, path, args.data());
}

} // namespace win
