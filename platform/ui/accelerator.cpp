/*
 * Keeps accelerator tables by handle and turns a key message into the WM_COMMAND of the first
 * entry that fits it. A table is copied from the caller's array or, through LoadAccelerators, from
 * a named resource, and stays until DestroyAcceleratorTable. The map and the handle counter are
 * shared, so both are used under one mutex.
 */
#include <map>
#include <mutex>

#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace win {
namespace {

std::mutex gMutex;
std::map<HACCEL, std::vector<ACCEL>> gTables;
uintptr_t gNext = 0xACC0;

bool Down(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

// Alt is in the message itself: WM_SYSKEYDOWN, or the context bit of lParam.
bool AltOf(const MSG& m)
{
    return m.message == WM_SYSKEYDOWN || m.message == WM_SYSCHAR || (m.lParam & (1 << 29)) != 0;
}

// A virtual-key entry needs the exact modifiers: one for Ctrl+S does not fit while Shift is down
// too. A character entry compares only Alt, because Shift and Ctrl have already gone into the
// character code.
bool Matches(const ACCEL& a, const MSG& m)
{
    bool alt = AltOf(m);
    if (a.fVirt & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)
            return false;
        return m.wParam == a.key && ((a.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) && ((a.fVirt & FALT) != 0) == alt;
    }
    // A character entry: the code the key gives (Ctrl+letter is the control code).
    if (m.message != WM_CHAR && m.message != WM_SYSCHAR)
        return false;
    return m.wParam == a.key && ((a.fVirt & FALT) != 0) == alt;
}

} // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    std::lock_guard g(gMutex);
    // The counter only goes up, so a destroyed table's handle is not handed out again for a later
    // one.
    HACCEL h = reinterpret_cast<HACCEL>(gNext++);
    gTables[h].assign(entries, entries + count);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    std::lock_guard g(gMutex);
    return gTables.erase(table) ? TRUE : FALSE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const AcceleratorTemplate* t = ui::FindAcceleratorTemplate(name);
    if (!t || t->entries.empty())
        return nullptr;
    return CreateAcceleratorTable(t->entries.data(), static_cast<int>(t->entries.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    if (!msg || !hwnd)
        return 0;
    std::vector<ACCEL> entries;
    {
        std::lock_guard g(gMutex);
        auto it = gTables.find(table);
        if (it == gTables.end())
            return 0;
        // Copied so that the lock is free before SendMessage: a handler that creates or destroys a
        // table would otherwise lock the same mutex twice.
        entries = it->second;
    }
    for (const ACCEL& a : entries) {
        if (!Matches(a, *msg))
            continue;
        // A command whose menu item is disabled is eaten, not sent.
        if (HMENU bar = GetMenu(hwnd)) {
            UINT state = GetMenuState(bar, a.cmd, MF_BYCOMMAND);
            if (state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
            if (state != 0xFFFFFFFFu)
                SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        }
        // The 1 in the high word marks the command as coming from an accelerator; a menu choice
        // has 0 there.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

} // namespace win
