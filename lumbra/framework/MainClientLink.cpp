/*
 * Carries a module's packets to the main client's window as WM_COPYDATA and its control requests
 * as a registered message. Register must come first, then Connect or Attach; until the state is
 * connected, Send and NotifyExit give 0. Both wait for the main client's answer and then post a
 * wake-up, and a post that fails is remembered in postPending for Flush to repeat.
 */
#include "lumbra/framework/MainClientLink.h"

#include "lumbra/framework/Boxes.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {

void MainClientLink::Reset()
{
    mainWindow = nullptr;
    state = kLinkUnregistered;
}

int MainClientLink::Register(int channelNumber)
{
    channel = channelNumber;
    struct Entry {
        const char* name;
        win::UINT MainClientLink::*slot;
        const char* failure;
    };
    static constexpr Entry kMessages[] = {
        {kSingleMessageName, &MainClientLink::singleMsg, "Cannot register VXD internal single message id!"},
        {kCommunicationMessageName, &MainClientLink::communicationMsg,
         "Cannot register VXD internal message id!"},
        {kWakeUpMessageName, &MainClientLink::wakeUpMsg,
         "Cannot register VXD internal heartbeat message id!"},
    };
    for (const Entry& e : kMessages) {
        // Windows gives the same id to every program that registers the same string, which is how
        // both ends agree on the numbers.
        win::UINT id = win::RegisterWindowMessage(e.name);
        if (id == 0) {
            ShowBox(nullptr, e.failure, "Fatal error", kBoxOk);
            return 0;
        }
        this->*e.slot = id;
    }
    state = kLinkRegistered;
    return 1;
}

int MainClientLink::SetMainWindow(win::HWND window)
{
    // Only the registered state is accepted, so a second call while connected gives 0, and after
    // Reset the messages must be registered again.
    if (state != kLinkRegistered)
        return 0;
    mainWindow = window;
    state = kLinkConnected;
    return 1;
}

const char* MainClientLink::Connect(win::HWND module)
{
    win::HWND found = win::FindWindow(MainClientWindowClass, nullptr);
    if (!found)
        return kNoMainClientText;
    if (!SetMainWindow(found))
        return kSetMainWindowText;
    moduleWindow = module;
    // SendMessage returns only after the main client has handled the greeting, so the flag is set
    // for exactly that span.
    inGreeting = true;
    win::LRESULT r = win::SendMessage(mainWindow, singleMsg, kControlGreeting,
                                      reinterpret_cast<win::LPARAM>(moduleWindow));
    inGreeting = false;
    return r == 0 ? kGreetingRefusedText : nullptr;
}

int MainClientLink::Attach(win::HWND main, win::HWND module)
{
    // A link that already has a main window keeps it; Reset must clear it before another can be
    // attached.
    if (mainWindow)
        return 0;
    if (!SetMainWindow(main))
        return 0;
    moduleWindow = module;
    return 1;
}

int MainClientLink::Send(const char* data, std::size_t length)
{
    if (state != kLinkConnected)
        return 0;
    // The text is only lent to the receiver and has to stay valid just until SendMessage returns.
    // The data word carries the channel number, which tells the receiver which conversation the
    // packet belongs to.
    win::COPYDATASTRUCT cd;
    cd.dwData = static_cast<win::ULONG_PTR>(channel);
    cd.cbData = static_cast<win::DWORD>(length);
    cd.lpData = const_cast<char*>(data);
    if (win::SendMessage(mainWindow, win::WM_COPYDATA, reinterpret_cast<win::WPARAM>(moduleWindow),
                         reinterpret_cast<win::LPARAM>(&cd)) == 0)
        return 0;
    PostWakeUp();
    return 1;
}

int MainClientLink::NotifyExit()
{
    if (state != kLinkConnected)
        return 0;
    win::SetFocus(mainWindow);
    if (win::SendMessage(mainWindow, singleMsg, kControlExit, kExitNoticeLParam) == 0)
        return 0;
    PostWakeUp();
    return 1;
}

void MainClientLink::Flush()
{
    if (postPending)
        PostWakeUp();
}

int MainClientLink::PostWakeUp()
{
    win::BOOL ok = win::PostMessage(mainWindow, wakeUpMsg, 0, 0);
    // By now the message itself has been accepted, so callers still report success and only the
    // wake-up is owed. One flag is enough, as a single later post makes up for several failed
    // ones.
    postPending = ok ? 0 : 1;
    return ok;
}

long MainClientLink::QueryAlive()
{
    if (!mainWindow)
        return 0;
    return static_cast<long>(win::SendMessage(mainWindow, singleMsg, kControlAlive, 0));
}

} // namespace lumbra
