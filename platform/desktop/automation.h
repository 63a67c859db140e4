// The automation client: looks at and drives the programs of a desktop from outside
// (deskctl, the end-to-end tests). Every call blocks until the service or the target
// process has answered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/protocol.h"
#include "platform/kernel/types.h"

namespace win::desk {

class Connection;

struct ControlInfo {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    int id = 0;
    std::string cls;
    std::string text;
    RECT rect; // in the top-level window's client area
    bool visible = false;
    bool enabled = false;
    // An entry the window lists of its own (hwnd null): its name, index (-1 when it is
    // no element of an array) and tag; cls is its kind.
    std::string name;
    std::string tag;
};

struct WindowInfo {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    DWORD pid = 0;
    DWORD thread = 0;
    std::string cls;
    std::string title;
    RECT rect; // on the screen
    bool visible = false;
    bool enabled = false;
    std::vector<ControlInfo> controls;
};

class Automation {
public:
    // Connects to the desktop at path; start: start the service when none runs.
    static std::unique_ptr<Automation> Connect(const std::string& path, bool start, std::string* error);
    ~Automation();

    // Every top-level window, front first; controls filled when asked for.
    std::vector<WindowInfo> List(bool withControls = true);
    // A window named by its handle (decimal or 0x hex), its class or its title.
    HWND Resolve(const std::string& name);
    // Waits until a window whose class or title is name appears (its handle) or, with
    // gone, until none is left (non-null on success). Null on time-out.
    HWND Wait(const std::string& name, uint32_t timeoutMs, bool gone = false);
    HWND Foreground();

    // PNG bytes of what the window shows; empty when it cannot be had.
    std::vector<uint8_t> Capture(HWND hwnd);
    bool Mouse(HWND hwnd, MouseAction action, int x, int y, MouseButton button = MouseButton::Left);
    bool Click(HWND hwnd, int x, int y) { return Mouse(hwnd, MouseAction::Click, x, y); }
    bool Key(HWND hwnd, KeyAction action, UINT vk);
    bool Type(HWND hwnd, const std::string& text);
    bool Activate(HWND hwnd);
    bool Show(HWND hwnd, int cmdShow);
    // Moves the virtual clock of a process forward; false when its clock is real.
    bool AdvanceClock(DWORD pid, uint64_t ms);
    std::optional<std::vector<LogEntry>> Log(DWORD pid, bool clear);

private:
    explicit Automation(std::unique_ptr<Connection> conn);
    std::optional<Frame> Exchange(Frame f, Kind answerKind, uint32_t id, int timeoutMs);
    std::optional<Frame> Request(Ask what, uint64_t hwnd, const std::string& a, const std::string& b,
                                 uint32_t flags, uint32_t timeoutMs = 0);
    std::optional<Frame> Call(Op op, HWND hwnd, DWORD pid, UINT msg, uint64_t wParam, int64_t lParam,
                              const std::string& data = {});

    std::unique_ptr<Connection> conn_;
    uint32_t nextId_ = 0;
};

} // namespace win::desk
