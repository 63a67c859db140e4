/*
 * Opens web pages by running the desktop's opener as a child process. ShellOpen checks the verb,
 * parameters and address first, then either only logs the request, when the backend has no screen,
 * or searches PATH and spawns the opener. ShellExecute is the same call with its result cast to a
 * handle.
 */
#include "platform/win/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/automation_log.h"
#include "platform/win/backend.h"

extern char** environ;

namespace win {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    // Only s is lowered, so prefix must already be in lower case. The cast matters because tolower
    // is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// The browser opener on PATH, or empty.
std::string FindOpener()
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        // With no colon left, the count is npos and dir is the whole remainder, so the last entry
        // is tried before the loop ends.
        const std::string_view dir = rest.substr(0, colon);
        // Empty entries are skipped: "/a::/b" tries /a/xdg-open, then /b/xdg-open.
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/xdg-open";
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

// Starts the opener with the address as its only argument (no shell in between) and
// reaps it in the background.
bool SpawnOpener(const std::string& opener, const std::string& address)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors from 3 up are closed in the child, so it inherits only the standard streams and
    // cannot hold the program's files or sockets open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string arg0 = "xdg-open", arg1 = address;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    // The opener takes no signal mask from a program that leaves its signals to a thread.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, opener.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return false;
    // The child must be waited for or it stays a zombie after exit. A detached thread does this so
    // the caller need not block, and pid is copied because this function returns first.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR means try again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

bool IsWebAddress(std::string_view address)
{
    size_t start = 0;
    if (StartsWithNoCase(address, "http://"))
        start = 7;
    else if (StartsWithNoCase(address, "https://"))
        start = 8;
    else
        return false;
    if (start >= address.size() || address[start] == '/')
        return false; // no host
    for (size_t i = start; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return false;
    }
    return true;
}

intptr_t ShellOpen(HWND, const char* verb, const char* file, const char* parameters, const char*, int)
{
    if (verb && std::string_view(verb) != "open")
        return SE_ERR_ACCESSDENIED;
    if (parameters && *parameters)
        return SE_ERR_ACCESSDENIED;
    // This test comes before the backend is asked, so a headless run refuses the same addresses as
    // a real one.
    if (!file || !IsWebAddress(file))
        return SE_ERR_NOASSOC;
    const std::string address(file);
    if (!CurrentBackend().HasScreen()) {
        detail::AppendAutomationLog("shell", "open|" + address);
        return kShellOpened;
    }
    const std::string opener = FindOpener();
    if (opener.empty() || !SpawnOpener(opener, address))
        return SE_ERR_FNF;
    // Logged only once the opener has started; a missing opener or failed spawn leaves no entry.
    detail::AppendAutomationLog("shell", "open|" + address);
    return kShellOpened;
}

HINSTANCE ShellExecute(HWND hwnd, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand)
{
    return reinterpret_cast<HINSTANCE>(ShellOpen(hwnd, verb, file, parameters, directory, showCommand));
}

} // namespace win
