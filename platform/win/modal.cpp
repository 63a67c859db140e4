/*
 * Runs message loops nested inside another call. RunModalLoop takes one message at a time and,
 * when none is waiting, sleeps until something arrives or the poll deadline passes, testing its
 * end condition before each round. PumpWaitingMessages drains the queue without sleeping. Both
 * post WM_QUIT again when they take it.
 */
#include "platform/win/modal.h"

#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win {

ModalEnd RunModalLoop(const ModalLoop& loop)
{
    const auto& q = detail::CurrentQueue();
    ++q->modalDepth;
    // An owner that a caller had disabled already stays disabled afterwards.
    bool disabledOwner = loop.owner && IsWindowEnabled(loop.owner);
    if (disabledOwner)
        EnableWindow(loop.owner, FALSE);
    ModalEnd end = ModalEnd::Done;
    for (;;) {
        if (loop.done && loop.done())
            break;
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                end = ModalEnd::Quit;
                break;
            }
            if (loop.preTranslate && loop.preTranslate(m))
                continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        // The peek handles sent messages, and one of them may have ended the loop.
        if (loop.done && loop.done())
            break;
        // With pollMs 50 at clock time 1000 the deadline is 1050; kForever is passed on as it is.
        uint64_t deadline = loop.pollMs == clock::kForever ? clock::kForever : clock::NowMs() + loop.pollMs;
        detail::WaitMessageUntil(deadline);
    }
    // A handler may have destroyed the owner while the loop ran, hence the second look.
    if (disabledOwner && IsWindow(loop.owner))
        EnableWindow(loop.owner, TRUE);
    --q->modalDepth;
    return end;
}

bool PumpWaitingMessages()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return true;
}

int ModalDepth()
{
    return detail::CurrentQueue()->modalDepth;
}

} // namespace win
