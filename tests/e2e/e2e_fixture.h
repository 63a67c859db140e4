// The end-to-end fixture: each test gets its own headless desktop with a virtual clock,
// starts programs from the run-time tree (build/dist) with a current folder and show
// command, drives them through automation (or deskctl), and leaves nothing running: at
// the end every program it started and every program those started are killed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/private_desktop.h"

namespace e2e {

class DesktopFixture : public ::testing::Test {
protected:
    DesktopFixture();
    ~DesktopFixture() override;

    // A path in the run-time tree, e.g. "tools/windemo".
    static std::string Dist(const std::string& relative);
    // Starts a program of the run-time tree; the current folder is its own unless given.
    win::desk::PrivateDesktop::Program Start(const std::string& relative, const std::string& args = {},
                                             int showCommand = 1, const std::string& folder = {});
    // Runs deskctl on this desktop and returns its exit code (-1: it did not end).
    int Deskctl(const std::vector<std::string>& args);
    // The texts of the message boxes a program has shown, a line each.
    std::string Boxes(win::DWORD pid);
    // Waits for a window by class or title; fails the test when none comes.
    win::HWND WaitWindow(const std::string& name, uint32_t timeoutMs = 10000);
    // Copies a folder of the run-time tree (e.g. "tools/demo") to the same place
    // under this test's folder, so that what the program writes beside itself (and two
    // levels up) stays the test's; the copy's path.
    std::string CopyFolder(const std::string& relative);

    win::desk::Automation& Auto() { return desktop_->Auto(); }
    win::desk::PrivateDesktop& Desktop() { return *desktop_; }
    const std::string& Folder() const { return desktop_->Folder(); }

private:
    std::unique_ptr<win::desk::PrivateDesktop> desktop_;
};

// A module under fakemain: both virtual clocks moved on by the test, fakemain's log read.
class ModuleFixture : public DesktopFixture {
protected:
    std::string LogFile() const { return Folder() + "/fakemain.log"; }
    std::string Log() const;
    // fakemain with --module module (a path) and the extra options.
    win::desk::PrivateDesktop::Program StartMain(const std::string& module, const std::string& extra = {});
    // Moves both clocks on in 10 ms steps (or `step`) until done() or `ms` have passed,
    // then paced by the real clock for up to 10 s more (slow machines); done()'s last
    // answer.
    bool UntilDone(const std::function<bool()>& done, uint64_t ms, uint64_t step = 10);
    // The same until fakemain's log holds `text`.
    bool Until(const std::string& text, uint64_t ms);
    // Waits for a window of the module (class or title) and learns the module's process.
    win::HWND ModuleWindow(const std::string& name);
    // Runs an automation call on a connection of its own while the clocks move on (the
    // module's thread runs only while its clock does); the call's answer.
    bool WhileRunning(const std::function<bool(win::desk::Automation&)>& call, uint64_t ms = 3000);
    // Activates a window of the module while the clocks move on.
    bool Activate(win::HWND w)
    {
        return WhileRunning([w](win::desk::Automation& a) { return a.Activate(w); });
    }
    // A top-level window's description (visible or not); an empty one when there is none.
    win::desk::WindowInfo Window(const std::string& name, bool withControls = false);
    // The module's busy title as it went, from its automation log with its own clock's
    // times: each title it wrote ("title", a repeat of the one before left out) and each
    // start and end of a busy time ("busy", "on" / "off").
    std::vector<win::desk::LogEntry> Titles();

    win::desk::PrivateDesktop::Program main;
    win::DWORD module = 0;
};

} // namespace e2e
