// The layer's own records of windows, classes and thread queues. Internal to the
// windowing library (platform_user) and its tests: the backends and the desktop client
// reach them through backend.h and desktop_link.h.
//
// Locking: State::mu guards windows, classes and the process-wide activation state;
// a Queue's mu guards that queue. State::mu is taken before any Queue::mu, and no lock
// is held while a window procedure runs.
#pragma once

#ifndef CASINO_PLATFORM_WIN_INTERNAL
#error "platform/win/internal is the windowing library's own: use backend.h or desktop_link.h"
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/nonclient.h"
#include "platform/win/surface.h"
#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win::detail {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH brush = nullptr;
    LPCSTR menuName = nullptr;
    ATOM atom = 0;
    bool barsInClient = false; // draws its own scroll bars in its client area
};

struct Queue;

struct Window {
    HWND hwnd = nullptr;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // owned top-level windows
    UINT_PTR id = 0;       // a child's control id (the hMenu of CreateWindowEx)
    HMENU menu = nullptr;  // a top-level window's menu
    HICON icons[2] = {};   // WM_SETICON's small and big icon
    OwnScrollBar bars[2];  // SB_HORZ, SB_VERT
    bool barsDirty = false;
    HINSTANCE instance = nullptr;
    RECT rect;                  // window rectangle: screen (top-level) or parent client (child)
    RECT normalRect;            // the restored rectangle while minimized or maximized
    std::vector<HWND> children; // front first
    std::shared_ptr<Queue> queue;
    bool minimized = false;
    bool maximized = false;
    bool shownOnce = false;
    bool destroying = false;
    // The update region is kept as its bounding rectangle, in client coordinates.
    bool hasUpdate = false;
    bool needErase = false;
    RECT update;
    uint64_t beginPaints = 0; // BeginPaint calls: a WM_PAINT whose procedure made none painted nothing
    Surface surface;
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
    // A message from another process: task runs in place of the window procedure on
    // the receiving thread, and reply takes the result back instead of sender.
    std::function<LRESULT()> task;
    std::function<void(LRESULT)> reply;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

// A message in a thread's queue. Keys and characters from the keyboard (input::Key,
// input::Char) wait there unaddressed: the thread gives them the window that has the
// focus when it takes them out (else its active window, else hwnd, the window that had
// the keyboard when they were posted), so a key typed right behind a click reaches the
// window the click gave the focus.
struct PostedMessage : MSG {
    PostedMessage(const MSG& m, bool fromKeyboard = false) : MSG(m), keyboard(fromKeyboard) {}
    bool keyboard;
};

struct Queue {
    DWORD threadId = 0;
    std::thread::id thread;
    std::mutex mu;
    std::condition_variable cv;
    std::deque<PostedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
    // Windows of this thread with a pending update (guarded by State::mu), and a
    // count of invalidations so a waiting thread wakes for a new one.
    std::atomic<int> paintCount{0};
    std::atomic<uint64_t> paintGen{0};
    // Depth of messages from other threads being handled now.
    int receiving = 0;
    // When the last message sent from another program came in (under mu): a wait spins
    // briefly only while such a conversation goes on.
    std::chrono::steady_clock::time_point lastForeignSent{};
    std::shared_ptr<SentMessage> current; // the one being handled, for ReplyMessage
    int modalDepth = 0;
    MSG last; // GetMessageTime / GetMessagePos
    UINT_PTR nextTimerId = 1;
};

struct State {
    std::mutex mu;
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels;                                       // front first
    std::map<std::string, std::shared_ptr<const WindowClass>> classes; // lower-case names
    std::map<DWORD, std::weak_ptr<Queue>> queues;
    uint32_t processPart = 0;
    uint32_t nextSerial = 0x100;
    ATOM nextAtom = 0xC000;
    HWND active = nullptr;
    bool appActive = false;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos;
    int cursorShow = 0;
    int screenW = 1024;
    int screenH = 768;
    std::unique_ptr<Backend> backend;
};

// The layer's state; the first call reads the settings and chooses the backend.
State& S();
// The calling thread's queue, made on first use.
const std::shared_ptr<Queue>& CurrentQueue();
std::shared_ptr<Queue> QueueOfThread(DWORD threadId);

// With S().mu held.
Window* Find(HWND hwnd);
HWND TopLevelOf(HWND hwnd); // the window itself for a top-level window
bool EnabledChain(const Window& w);
bool VisibleChain(const Window& w);
RECT ClientRectOf(const Window& w); // in the window's own client coordinates (0,0,w,h)
POINT ClientOriginOnScreen(const Window& w);
HWND NewHandleLocked();

// Sizes of the non-client parts: how far the client lies inside the window rectangle.
RECT NonClientMargins(DWORD style, DWORD exStyle, bool menu);
const ScrollBarHooks& BarHooks();
// Whether the window shows a scroll bar (0 horizontal, 1 vertical) outside its client.
bool FrameBarLocked(const Window& w, int bar);
// The bar's rectangle relative to the window's client origin (empty without it).
RECT FrameBarRect(const Window& w, int bar);

// Wakes the thread that owns the queue (its condition variable and, when it is the
// backend's thread, the backend).
void WakeQueue(Queue& q);
// Posts with the queue's lock not held; fromKeyboard: addressed when it is taken out.
void PostToQueue(Queue& q, const MSG& msg, bool fromKeyboard = false);
// Handles the messages other threads have sent to this thread.
void ReceiveSentMessages(Queue& q);
// Gives a sent message its result and wakes its sender (or replies to its process).
void CompleteSent(SentMessage& m, LRESULT result);

// Called on the window's thread when a window is going away.
void ForgetTimersOf(Queue& q, HWND hwnd);
void ForgetDcsOf(HWND hwnd);
void ForgetActivationOf(HWND hwnd);

// Marks the update region of a window (State::mu held).
void InvalidateLocked(Window& w, const RECT* rect, bool erase);
void ValidateLocked(Window& w, const RECT* rect);

// Earliest timer deadline of the queue (q.mu held), or clock::kForever.
uint64_t NextTimerDue(Queue& q);
// Takes a due timer as a WM_TIMER message (q.mu held).
bool TakeDueTimer(Queue& q, HWND filter, bool remove, MSG* out);

void SetKeyDown(UINT vk, bool down);
// Keeps the calling thread's key state in step with the input messages it takes.
void NoteInputMessage(const MSG& m);
bool IsInputMessage(UINT msg);
// Waits for a message (as WaitMessage) or the layer clock's deadline.
bool WaitMessageUntil(uint64_t deadlineMs);

// The character a key gives on the layout, and the key (and shift) that types a character.
struct KeyChar {
    UINT vk;
    char plain;
    char shifted;
};
UINT CharForKey(UINT vk, bool shift, bool caps, bool ctrl); // 0: none
bool KeyForChar(char ch, UINT* vk, bool* shift);

// Activation steps (no lock held). how is WA_ACTIVE or WA_CLICKACTIVE; a null top
// deactivates the process. fromDesktop: the desktop moved activation to another
// process's thread otherThread, so it is not told again.
void ActivateTopLevel(HWND top, WORD how, DWORD otherThread = 0, bool fromDesktop = false);
// The window is being hidden, minimized or destroyed: if it is active, activation
// moves to its owner or the next visible window of the process.
void PassActivationOn(HWND hwnd);

// The show command the process was started with (SW_SHOWDEFAULT resolves to it).
int ProcessShowCommand();

} // namespace win::detail
