#include "platform/desktop/process_tree.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace win::desk {

namespace {

// Parent and state of every process in /proc: the fields after the command's closing
// parenthesis (which may itself hold blanks and parentheses).
struct ProcInfo {
    pid_t parent = 0;
    char state = '?';
};

std::map<pid_t, ProcInfo> Processes()
{
    std::map<pid_t, ProcInfo> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size())
            continue;
        ProcInfo info;
        info.state = line[close + 2];
        try {
            info.parent = static_cast<pid_t>(std::stol(line.substr(close + 4)));
        } catch (...) {
            continue;
        }
        out[static_cast<pid_t>(std::stol(name))] = info;
    }
    return out;
}

std::vector<pid_t> LivingDescendants(pid_t root)
{
    const auto all = Processes();
    std::set<pid_t> found{root};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& [pid, info] : all)
            if (!found.contains(pid) && found.contains(info.parent)) {
                found.insert(pid);
                grew = true;
            }
    }
    std::vector<pid_t> out;
    for (pid_t pid : found) {
        const auto it = all.find(pid);
        if (pid != root && it != all.end() && it->second.state != 'Z' && it->second.state != 'X')
            out.push_back(pid);
    }
    return out;
}

} // namespace

void AdoptOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

std::vector<unsigned long> KillDescendants()
{
    std::vector<unsigned long> killed;
    // A dying program may still start one more: look again until nothing lives.
    for (int round = 0; round < 50; ++round) {
        const auto living = LivingDescendants(::getpid());
        if (living.empty())
            break;
        for (pid_t pid : living)
            if (::kill(pid, SIGKILL) == 0)
                killed.push_back(static_cast<unsigned long>(pid));
        ::usleep(2000);
    }
    return killed;
}

namespace {

// A signal only for a program of this process's tree: a program that ended long ago may
// have left its id to an unrelated process.
bool SignalDescendant(unsigned long pid, int signal)
{
    if (pid <= 1)
        return false;
    const auto living = LivingDescendants(::getpid());
    if (std::find(living.begin(), living.end(), static_cast<pid_t>(pid)) == living.end())
        return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

} // namespace

bool KillProcess(unsigned long pid)
{
    return SignalDescendant(pid, SIGKILL);
}

bool AskToEnd(unsigned long pid)
{
    return SignalDescendant(pid, SIGTERM);
}

} // namespace win::desk
