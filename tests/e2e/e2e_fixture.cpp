/*
 * Runs programs on a private desktop for one test and moves their virtual clocks on by hand. The
 * desktop made in the constructor carries the starting of programs, the automation calls and the
 * folder that copies and logs go to. StartMain comes first in a module test, since it sets the
 * process whose clock UntilDone moves; ModuleWindow then adds the module's own process. The other
 * waits, on a log text or on an automation call, are conditions handed to UntilDone.
 */
#include "tests/e2e/e2e_fixture.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/desktop/process_tree.h"

namespace e2e {

DesktopFixture::DesktopFixture() : desktop_(std::make_unique<win::desk::PrivateDesktop>(true))
{
    // Programs that the started ones start come back to this process when their parent
    // dies, so that the end of the test still finds them.
    win::desk::AdoptOrphans();
}

DesktopFixture::~DesktopFixture()
{
    // Grandchildren first: a module whose fakemain is killed would otherwise live on and
    // hold the test runner's pipes open.
    win::desk::KillDescendants();
    desktop_.reset();
}

std::string DesktopFixture::Dist(const std::string& relative)
{
    return std::string(CASINO_DIST_DIR) + "/" + relative;
}

win::desk::PrivateDesktop::Program DesktopFixture::Start(const std::string& relative, const std::string& args,
                                                         int showCommand, const std::string& folder)
{
    auto p =
        desktop_->Start(relative.starts_with('/') ? relative : Dist(relative), args, folder, showCommand);
    // A failed start is recorded but does not stop the test: the caller still gets the program,
    // with pid 0.
    EXPECT_NE(p.pid, 0u) << "could not start " << relative;
    return p;
}

int DesktopFixture::Deskctl(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        // deskctl takes its words the way the command line splits them.
        line += line.empty() ? "" : " ";
        // Words that are empty or hold a space are quoted, so {"key", "Quit", "ENTER"} gives key
        // Quit ENTER, while a title of two words stays one argument.
        line += a.find(' ') == std::string::npos && !a.empty() ? a : "\"" + a + "\"";
    }
    auto p = desktop_->Start(std::string(CASINO_BIN_DIR) + "/deskctl", line, Folder(), 0);
    if (!p.pid)
        return -1;
    return desktop_->WaitExit(p, 30000);
}

std::string DesktopFixture::Boxes(win::DWORD pid)
{
    std::string all;
    if (auto log = Auto().Log(pid, false))
        for (const auto& e : *log)
            if (e.kind == "msgbox")
                all += e.text + "\n";
    return all;
}

win::HWND DesktopFixture::WaitWindow(const std::string& name, uint32_t timeoutMs)
{
    win::HWND h = Auto().Wait(name, timeoutMs);
    EXPECT_NE(h, nullptr) << "no window " << name;
    return h;
}

std::string DesktopFixture::CopyFolder(const std::string& relative)
{
    const std::filesystem::path to = std::filesystem::path(Folder()) / relative;
    // The recursive copy makes only the last folder of the path itself, so the parents must exist
    // first. Calling again overwrites the copied files but leaves those a program has added.
    std::filesystem::create_directories(to);
    std::filesystem::copy(Dist(relative), to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return to.string();
}

std::string ModuleFixture::Log() const
{
    // Read afresh on each call, so a waiting condition sees new lines; a log not yet written reads
    // as empty.
    std::ifstream in(LogFile());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

win::desk::PrivateDesktop::Program ModuleFixture::StartMain(const std::string& modulePath,
                                                            const std::string& extra)
{
    std::string args = "--module " + modulePath + " --log " + LogFile() + " " + extra;
    main = Start("tools/fakemain", args, 0);
    return main;
}

bool ModuleFixture::UntilDone(const std::function<bool()>& done, uint64_t ms, uint64_t step)
{
    // With ms 3000 and step 10 this makes up to 300 rounds, each asking done() before the clocks
    // move; the loop below asks again after the last move. The step must be above 0 for the time
    // to run out.
    for (uint64_t t = 0; t < ms; t += step) {
        if (done())
            return true;
        // The module is 0 until ModuleWindow has found its process; until then only fakemain's
        // clock moves.
        if (module)
            Auto().AdvanceClock(module, step);
        Auto().AdvanceClock(main.pid, step);
    }
    // A program slow to start or to answer (a loaded machine, a sanitizer build) gets
    // real time too: the clocks go on, paced by it, for up to 10 s more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (module)
            Auto().AdvanceClock(module, step);
        Auto().AdvanceClock(main.pid, step);
    }
    return true;
}

bool ModuleFixture::Until(const std::string& text, uint64_t ms)
{
    return UntilDone([&] { return Log().find(text) != std::string::npos; }, ms);
}

win::HWND ModuleFixture::ModuleWindow(const std::string& name)
{
    win::HWND w = WaitWindow(name);
    for (const auto& info : Auto().List(false))
        if (info.hwnd == w)
            module = info.pid;
    return w;
}

bool ModuleFixture::WhileRunning(const std::function<bool(win::desk::Automation&)>& call, uint64_t ms)
{
    std::string error;
    // The call blocks its own thread on this second connection, while this thread goes on using
    // the first to move the clocks.
    auto second = win::desk::Automation::Connect(Desktop().SocketPath(), false, &error);
    if (!second)
        return false;
    auto answer = std::async(std::launch::async, [&] { return call(*second); });
    UntilDone([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, ms);
    // Waits for the call even when UntilDone has given up, and by then the clocks stand still, so
    // a call must be able to end by itself.
    return answer.get();
}

win::desk::WindowInfo ModuleFixture::Window(const std::string& name, bool withControls)
{
    for (auto& w : Auto().List(withControls))
        if (w.title == name || w.cls == name)
            return w;
    return {};
}

std::vector<win::desk::LogEntry> ModuleFixture::Titles()
{
    std::vector<win::desk::LogEntry> out;
    std::string last;
    if (auto log = Auto().Log(module, false))
        for (auto& e : *log) {
            // Busy entries do not reset the last title: A, busy on, A, B comes out as A, busy on,
            // B.
            if (e.kind == "title" && e.text == last)
                continue;
            if (e.kind == "title")
                last = e.text;
            if (e.kind == "title" || e.kind == "busy")
                out.push_back(std::move(e));
        }
    return out;
}

} // namespace e2e
