// The desktop client's answers to automation (tools/deskctl): activation, the window
// tree, pictures, synthetic input, the virtual clock and the automation log.
#include <vector>

#include "platform/desktop/internal/client_session.h"
#include "platform/gdi/screenshot.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"
#include "platform/win/own_entries.h"
#include "platform/win/paint.h"
#include "platform/win/synthetic_input.h"
#include "platform/win/user.h"

namespace win::desk_client {

// Answers one automation request: it unpacks the frame, picks a branch by op and replies under the
// frame's id. Work that touches a window goes through OnWindowThread, where the lambda's return
// value becomes the reply's value and the string it is handed becomes the reply's data; clock and
// log requests are answered directly. The lambdas capture by copy, so they need nothing from the
// frame later. For Op::Describe, Describe gathers a window's tree through EntryOf and encodes it
// into that string.
void Client::OnAutomation(const Frame& f)
{
    uint32_t id = f.U32(deliver::Id);
    auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(f.U64(deliver::Hwnd)));
    UINT msg = f.U32(deliver::Msg);
    WPARAM wParam = static_cast<WPARAM>(f.U64(deliver::WParam));
    LPARAM lParam = static_cast<LPARAM>(f.I64(deliver::LParam));
    switch (static_cast<Op>(f.U32(deliver::Op))) {
    case Op::Activate:
        OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
            synthetic::Activate(detail::TopLevelWindowOf(hwnd));
            return 1;
        });
        return;
    case Op::Describe:
        OnWindowThread(id, hwnd, [=](std::string& out) -> LRESULT {
            out = Describe(hwnd);
            return 1;
        });
        return;
    case Op::Capture:
        OnWindowThread(id, hwnd, [=](std::string& out) -> LRESULT {
            Surface sf;
            if (!ComposeWindow(hwnd, sf))
                return 0;
            // The picture travels as the reply's data. A window that can't be composed, or an
            // encoder that yields no bytes, gives value 0, so the value alone tells whether there
            // is a picture.
            std::vector<uint8_t> png = EncodePng(sf);
            out.assign(png.begin(), png.end());
            return png.empty() ? 0 : 1;
        });
        return;
    case Op::Mouse:
        OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
            // The position travels as wParam = x and lParam = y. Both are signed: an x of -5
            // arrives as a huge unsigned wParam and becomes -5 again through these casts.
            int x = static_cast<int>(static_cast<int64_t>(wParam)), y = static_cast<int>(lParam);
            // msg packs two values, the button above bit 8 and the action in the low byte: 0x0201
            // splits into button 2 and action 1. The button is checked before the action, so even
            // a plain move needs a valid one.
            const auto which = static_cast<MouseButton>(msg >> 8);
            if (which != MouseButton::Left && which != MouseButton::Right)
                return 0;
            const input::Button button =
                which == MouseButton::Right ? input::Button::Right : input::Button::Left;
            switch (static_cast<MouseAction>(msg & 0xFF)) {
            case MouseAction::Move:
                synthetic::MouseMoveClient(hwnd, x, y);
                break;
            case MouseAction::Down:
                // MouseDown and MouseUp take no position, so the pointer has to be moved to the
                // point first.
                synthetic::MouseMoveClient(hwnd, x, y);
                synthetic::MouseDown(button);
                break;
            case MouseAction::Up:
                synthetic::MouseMoveClient(hwnd, x, y);
                synthetic::MouseUp(button);
                break;
            case MouseAction::Click:
                synthetic::Click(hwnd, x, y, button);
                break;
            default:
                return 0;
            }
            return 1;
        });
        return;
    case Op::Key:
    case Op::Type: {
        bool type = static_cast<Op>(f.U32(deliver::Op)) == Op::Type;
        std::string text = f.Str(deliver::Data);
        OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
            // Keys go where the keyboard is: the window is activated first, as a
            // user would click it.
            HWND top = detail::TopLevelWindowOf(hwnd);
            if (GetActiveWindow() != top)
                synthetic::Activate(top);
            // Typing uses only the text. For Op::Key, wParam is the virtual key and msg the
            // action.
            if (type) {
                synthetic::TypeText(text);
                return 1;
            }
            UINT vk = static_cast<UINT>(wParam);
            switch (static_cast<KeyAction>(msg)) {
            case KeyAction::Down:
                synthetic::KeyDown(vk);
                break;
            case KeyAction::Up:
                synthetic::KeyUp(vk);
                break;
            case KeyAction::Press:
                synthetic::KeyPress(vk);
                break;
            default:
                return 0;
            }
            return 1;
        });
        return;
    }
    case Op::Clock:
        // Only a virtual clock can be moved; with a real one the answer is 0. The advance comes
        // before the reply, so whoever receives 1 knows the time has already changed.
        if (!clock::IsVirtual()) {
            Reply(id, 0);
            return;
        }
        clock::Advance(wParam);
        Reply(id, 1);
        return;
    case Op::Log: {
        std::vector<LogEntry> log;
        for (auto& e : detail::ReadAutomationLog(wParam != 0))
            log.push_back(LogEntry{e.kind, e.text, e.timeMs});
        // The value is the number of entries, so 0 here means an empty log.
        Reply(id, static_cast<LRESULT>(log.size()), EncodeLog(log));
        return;
    }
    default:
        break;
    }
    // Reached only by an op with no case above, since each case returns. It is still answered, so
    // the id doesn't stay open.
    Reply(id, 0);
}

namespace {

// Handles are stored as plain integers so they can be encoded. Name and tag are left at their
// defaults for the caller to fill in.
ControlEntry EntryOf(HWND hwnd, HWND parent, uint32_t id, bool visible, bool enabled, const RECT& r,
                     std::string cls, std::string text)
{
    ControlEntry e;
    e.hwnd = reinterpret_cast<uintptr_t>(hwnd);
    e.parent = reinterpret_cast<uintptr_t>(parent);
    e.id = id;
    e.flags = (visible ? kVisible : 0) | (enabled ? kEnabled : 0);
    e.left = r.left;
    e.top = r.top;
    e.right = r.right;
    e.bottom = r.bottom;
    e.cls = std::move(cls);
    e.text = std::move(text);
    return e;
}

} // namespace

// Runs on the window's own thread when called for Op::Describe.
std::string Client::Describe(HWND top)
{
    std::vector<ControlEntry> out;
    for (const detail::TreeEntry& t : detail::WindowTree(top))
        out.push_back(EntryOf(t.hwnd, t.parent, static_cast<uint32_t>(t.id), t.visible, t.enabled, t.rect,
                              t.cls, t.text));
    // What the window lists of its own, after its child windows.
    for (const OwnEntry& o : OwnEntriesOf(top)) {
        // Such an entry has no window of its own: its handle is 0, its parent is the top window,
        // its id is its index in the list, and it is reported as enabled.
        ControlEntry e =
            EntryOf(nullptr, top, static_cast<uint32_t>(o.index), o.visible, true, o.rect, o.kind, o.text);
        e.name = o.name;
        e.tag = o.tag;
        out.push_back(std::move(e));
    }
    return EncodeTree(out);
}

} // namespace win::desk_client
