#include "platform/backend/headless/headless.h"

#include "platform/win/backend.h"
#include "platform/win/paint.h"
#include "platform/win/user_constants.h"
#include "platform/win/user_state.h"
#include "platform/win/window.h"

namespace win {
namespace detail {
namespace {

// Nothing to show and no events of its own: waits go through the queues' condition
// variables.
class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool HasScreen() const override { return false; }
};

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace detail

namespace headless {

void MouseMove(int screenX, int screenY)
{
    input::MouseMove(POINT{screenX, screenY});
}

void MouseMoveClient(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    input::MouseMove(p);
}

void MouseDown(input::Button button)
{
    input::MouseButton(button, true);
}

void MouseUp(input::Button button)
{
    input::MouseButton(button, false);
}

void Click(HWND hwnd, int x, int y, input::Button button)
{
    MouseMoveClient(hwnd, x, y);
    MouseDown(button);
    MouseUp(button);
}

void KeyDown(UINT vk)
{
    input::Key(vk, true);
}

void KeyUp(UINT vk)
{
    input::Key(vk, false);
}

void KeyPress(UINT vk)
{
    KeyDown(vk);
    KeyUp(vk);
}

void TypeText(std::string_view text)
{
    for (char ch : text) {
        UINT vk = 0;
        bool shift = false;
        if (!detail::KeyForChar(ch, &vk, &shift)) {
            input::Char(static_cast<unsigned char>(ch));
            continue;
        }
        if (shift)
            KeyDown(VK_SHIFT);
        KeyPress(vk);
        if (shift)
            KeyUp(VK_SHIFT);
    }
}

void Activate(HWND top)
{
    input::AppActivate(top);
}

void Deactivate()
{
    input::AppActivate(nullptr);
}

void Close(HWND top)
{
    input::CloseRequest(top);
}

Surface Snapshot(HWND hwnd)
{
    Surface s;
    ComposeWindow(hwnd, s);
    return s;
}

} // namespace headless
} // namespace win
