#include "tests/e2e/e2e_fixture.h"

namespace e2e {

DesktopFixture::DesktopFixture() : desktop_(std::make_unique<win::desk::PrivateDesktop>(true)) {}

std::string DesktopFixture::Dist(const std::string& relative)
{
    return std::string(CASINO_DIST_DIR) + "/" + relative;
}

win::desk::PrivateDesktop::Program DesktopFixture::Start(const std::string& relative, const std::string& args,
                                                         int showCommand, const std::string& folder)
{
    auto p = desktop_->Start(Dist(relative), args, folder, showCommand);
    EXPECT_NE(p.pid, 0u) << "could not start " << relative;
    return p;
}

int DesktopFixture::Deskctl(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        // deskctl takes its words the way the command line splits them.
        line += line.empty() ? "" : " ";
        line += a.find(' ') == std::string::npos && !a.empty() ? a : "\"" + a + "\"";
    }
    auto p = desktop_->Start(std::string(CASINO_BIN_DIR) + "/deskctl", line, Folder(), 0);
    if (!p.pid)
        return -1;
    return desktop_->WaitExit(p, 30000);
}

win::HWND DesktopFixture::WaitWindow(const std::string& name, uint32_t timeoutMs)
{
    win::HWND h = Auto().Wait(name, timeoutMs);
    EXPECT_NE(h, nullptr) << "no window " << name;
    return h;
}

} // namespace e2e
