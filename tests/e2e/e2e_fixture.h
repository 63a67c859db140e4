// The end-to-end fixture: each test gets its own headless desktop with a virtual clock,
// starts programs from the run-time tree (build/dist) with a current folder and show
// command, drives them through automation (or deskctl), and leaves nothing running.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/private_desktop.h"

namespace e2e {

class DesktopFixture : public ::testing::Test {
protected:
    DesktopFixture();

    // A path in the run-time tree, e.g. "tools/windemo".
    static std::string Dist(const std::string& relative);
    // Starts a program of the run-time tree; the current folder is its own unless given.
    win::desk::PrivateDesktop::Program Start(const std::string& relative, const std::string& args = {},
                                             int showCommand = 1, const std::string& folder = {});
    // Runs deskctl on this desktop and returns its exit code (-1: it did not end).
    int Deskctl(const std::vector<std::string>& args);
    // Waits for a window by class or title; fails the test when none comes.
    win::HWND WaitWindow(const std::string& name, uint32_t timeoutMs = 10000);

    win::desk::Automation& Auto() { return desktop_->Auto(); }
    win::desk::PrivateDesktop& Desktop() { return *desktop_; }
    const std::string& Folder() const { return desktop_->Folder(); }

private:
    std::unique_ptr<win::desk::PrivateDesktop> desktop_;
};

} // namespace e2e
