// A desktop of its own for a test: a fresh socket folder, WIN_DESKTOP pointing at it
// (and WIN_CLOCK=virtual, WIN_BACKEND=headless unless set) for this process and the programs it starts,
// programs started with a current folder and show command, and whatever is still running killed at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/automation.h"
#include "platform/kernel/types.h"

namespace win::desk {

class PrivateDesktop {
public:
    // Must come before this process touches windows or the clock.
    explicit PrivateDesktop(bool virtualClock = true);
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    const std::string& SocketPath() const { return socket_; }
    const std::string& Folder() const { return folder_; }

    struct Program {
        HANDLE process = nullptr;
        DWORD pid = 0;
    };
    // Starts program (a path) with the command-line tail args in folder (empty: the
    // program's own folder); pid 0 when it could not start. desktop: another socket
    // path for this one program (a second desktop), empty for this desktop.
    Program Start(const std::string& program, const std::string& args = {}, const std::string& folder = {},
                  int showCommand = 1, const std::string& desktop = {});
    // Waits up to timeoutMs real milliseconds for the program to end; its exit code or
    // -1 when it still runs.
    int WaitExit(const Program& p, uint32_t timeoutMs);
    void Kill(const Program& p);

    // The automation client of this desktop (connected on first use).
    Automation& Auto();

private:
    std::string folder_;
    std::string socket_;
    std::vector<Program> started_;
    std::unique_ptr<Automation> auto_;
};

} // namespace win::desk
