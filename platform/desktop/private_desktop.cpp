/*
 * Sets up a desktop in a temporary folder of its own and runs programs on it. The constructor puts
 * the socket's path in this process's environment, from which started programs inherit it. Start
 * keeps the process handles in started_, and the destructor ends what still runs before it deletes
 * the folder.
 */
#include "platform/desktop/private_desktop.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"

extern char** environ;

namespace win::desk {

PrivateDesktop::PrivateDesktop(bool virtualClock)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/windesk-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a folder for a private desktop");
    folder_ = buf.data(); // mkdtemp makes it with mode 0700
    socket_ = folder_ + "/desktop";
    ::setenv("WIN_DESKTOP", socket_.c_str(), 1);
    // Headless unless the caller asked otherwise (to watch the programs).
    ::setenv("WIN_BACKEND", "headless", 0);
    if (virtualClock) {
        ::setenv("WIN_CLOCK", "virtual", 1);
        // The variable reaches the programs started later; this call switches the current process.
        clock::SetVirtual(true);
    }
}

PrivateDesktop::~PrivateDesktop()
{
    for (const Program& p : started_) {
        DWORD code = 0;
        if (GetExitCodeProcess(p.process, &code) && code == STILL_ACTIVE)
            TerminateProcess(p.process, 1);
        CloseHandle(p.process);
    }
    auto_.reset();
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

PrivateDesktop::Program PrivateDesktop::Start(const std::string& program, const std::string& args,
                                              const std::string& folder, int showCommand,
                                              const std::string& desktop)
{
    std::string cmd = "\"" + program + "\"";
    if (!args.empty())
        cmd += " " + args;
    // CreateProcess takes a writable command line, hence the copy.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    STARTUPINFO si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION pi;
    std::string dir = folder.empty() ? std::filesystem::path(program).parent_path().string() : folder;
    // The environment block: this process's, with WIN_DESKTOP replaced when asked.
    std::vector<char> env;
    if (!desktop.empty()) {
        // Each entry is copied with its terminating zero, and one more zero ends the block.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "WIN_DESKTOP=", 12) != 0)
                env.insert(env.end(), *e, *e + std::strlen(*e) + 1);
        std::string own = "WIN_DESKTOP=" + desktop;
        env.insert(env.end(), own.c_str(), own.c_str() + own.size() + 1);
        env.push_back(0);
    }
    // An empty env passes null, so the program inherits this process's environment, including the
    // constructor's WIN_DESKTOP.
    if (!CreateProcess(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                       env.empty() ? nullptr : env.data(), dir.empty() ? nullptr : dir.c_str(), &si, &pi))
        return {};
    if (pi.hThread)
        CloseHandle(pi.hThread);
    Program p{pi.hProcess, pi.dwProcessId};
    // The handle belongs to started_ and is closed by the destructor; the returned copy must not
    // be closed by the caller.
    started_.push_back(p);
    return p;
}

// Returns -1 both when time runs out and when the exit code cannot be read. The code is checked
// before the deadline, so a time-out of 0 still looks once.
int PrivateDesktop::WaitExit(const Program& p, uint32_t timeoutMs)
{
    // Real time: the programs' clocks may be virtual, a test's patience is not.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DWORD code = 0;
        if (!GetExitCodeProcess(p.process, &code))
            return -1;
        if (code != STILL_ACTIVE)
            return static_cast<int>(code);
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PrivateDesktop::Kill(const Program& p)
{
    TerminateProcess(p.process, 1);
    // Termination may not be complete when the call returns, so this waits up to five seconds.
    WaitExit(p, 5000);
}

Automation& PrivateDesktop::Auto()
{
    // Connected on first use and then kept; a failed attempt leaves auto_ empty, so the next call
    // tries again.
    if (!auto_) {
        std::string error;
        auto_ = Automation::Connect(socket_, true, &error);
        if (!auto_)
            throw std::runtime_error("no automation: " + error);
    }
    return *auto_;
}

} // namespace win::desk
