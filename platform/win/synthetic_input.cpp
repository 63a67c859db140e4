/*
 * Turns simple test or automation actions into calls on the input layer. The compound ones, Click,
 * KeyPress and TypeText, are built from the single steps, so they produce the same press and
 * release pairs as separate calls would.
 */
#include "platform/win/synthetic_input.h"

#include "platform/win/internal/user_state.h"
#include "platform/win/user_constants.h"
#include "platform/win/window.h"

namespace win::synthetic {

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
    // The move comes first because the button calls carry no position of their own.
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
        // Shift is held around this one key and released at once, so "Ab" sends Shift down, A
        // down, A up, Shift up, then B down and up.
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

} // namespace win::synthetic
