// The keyboard layout: a US keyboard, which is what the programs' key handling expects.
#include "platform/win/internal/user_state.h"

namespace win::detail {
namespace {

// Row order matters to KeyForChar, which takes the first match: '*' gives '8' with Shift and '.'
// gives VK_OEM_PERIOD, because those rows stand before VK_MULTIPLY and VK_DECIMAL. Letters and
// VK_NUMPAD digits are computed and have no row.
constexpr KeyChar kKeys[] = {
    {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},  {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    {'0', '0', ')'},          {'1', '1', '!'},
    {'2', '2', '@'},          {'3', '3', '#'},
    {'4', '4', '$'},          {'5', '5', '%'},
    {'6', '6', '^'},          {'7', '7', '&'},
    {'8', '8', '*'},          {'9', '9', '('},
    {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},
    {VK_TAB, '\t', '\t'},     {VK_ESCAPE, '\x1b', '\x1b'},
    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

} // namespace

UINT CharForKey(UINT vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift and Caps Lock: Ctrl with 'C' gives 3 in either case.
        if (ctrl)
            return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so 'A' with both gives 'a'.
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return '0' + (vk - VK_NUMPAD0);
    if (ctrl && vk == VK_RETURN)
        return '\n';
    // Letters, pad digits and Return are settled above; of the rest, only Backspace and Escape
    // keep a character under Ctrl.
    if (ctrl && vk != VK_BACK && vk != VK_ESCAPE)
        return 0;
    for (const KeyChar& k : kKeys)
        if (k.vk == vk)
            return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    return 0;
}

bool KeyForChar(char ch, UINT* vk, bool* shift)
{
    if (ch >= 'a' && ch <= 'z') {
        *vk = static_cast<UINT>(ch - 'a' + 'A');
        *shift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = static_cast<UINT>(ch);
        *shift = true;
        return true;
    }
    // No row holds a line feed, so it is typed as a plain Return.
    if (ch == '\n')
        ch = '\r';
    for (const KeyChar& k : kKeys) {
        if (k.plain == ch) {
            *vk = k.vk;
            *shift = false;
            return true;
        }
        if (k.shifted == ch) {
            *vk = k.vk;
            *shift = true;
            return true;
        }
    }
    // vk and shift are left untouched here, so a caller must test the result before using them.
    return false;
}

bool IsInputMessage(UINT msg)
{
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

} // namespace win::detail
