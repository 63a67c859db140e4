// The nested message loop of dialogs, message boxes and blocking calls.
#pragma once

#include <functional>

#include "platform/kernel/clock.h"
#include "platform/win/user_types.h"

namespace win {

struct ModalLoop {
    // Disabled while the loop runs (with WM_CANCELMODE), enabled again when it ends.
    HWND owner = nullptr;
    // Checked after every dispatched message and every wake-up; true ends the loop.
    std::function<bool()> done;
    // Sees each message before it is translated; true means it was handled (a dialog's
    // keyboard handling goes here).
    std::function<bool(MSG&)> preTranslate;
    // Wakes the loop at least this often to check done (kForever: only on messages).
    uint64_t pollMs = clock::kForever;
};

enum class ModalEnd {
    Done, // done() said so
    Quit, // WM_QUIT arrived; it is posted again for the outer loop
};

ModalEnd RunModalLoop(const ModalLoop& loop);

// Dispatches every message that is waiting (sent, posted, paints, due timers) without
// waiting. Returns false when WM_QUIT was seen (it is posted again). A blocking call's
// hook calls this.
bool PumpWaitingMessages();

// How deep the calling thread is in modal loops.
int ModalDepth();

} // namespace win
