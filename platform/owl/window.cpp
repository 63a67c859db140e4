/*
 * Joins window objects to system windows and routes messages to them. Create registers the window
 * class if needed and makes the window; WindowProcedure attaches the object in tCreating at the
 * first message and afterwards finds it by handle. Dispatch then searches the response tables from
 * the most derived class to the root and falls back to DefaultMessage, which paints or calls
 * DefWindowProc. At WM_NCDESTROY the two are parted, and the end of the main window posts the quit
 * message.
 */
#include "platform/owl/window.h"

#include <algorithm>
#include <unordered_map>

#include "platform/kernel/process.h"
#include "platform/owl/application.h"
#include "platform/ui/message_box.h"

namespace owl {
namespace {

// The windows the layer made, by handle. One user-interface thread uses the layer.
std::unordered_map<win::HWND, TWindow*>& Objects()
{
    static std::unordered_map<win::HWND, TWindow*> m;
    return m;
}

// The object whose window is being made, for the window's first messages.
thread_local TWindow* tCreating = nullptr;

// Menus and accelerators send WM_COMMAND with code 0 or 1; control notifications with
// other codes are not commands.
bool IsCommand(win::WPARAM wParam)
{
    return win::HIWORD(wParam) <= 1;
}

} // namespace

const TResponseEntry* TResponseTable::Find(win::UINT msg, win::UINT id) const
{
    for (const TResponseTable* t = this; t; t = t->base ? &t->base() : nullptr) {
        for (const TResponseEntry* e = t->entries; e && e->call; ++e) {
            if (e->msg != msg)
                continue;
            // Only commands are matched by id: with a range of 510..512, 511 is taken and 513
            // moves on to the next entry.
            if (msg == win::WM_COMMAND && (id < e->idFirst || id > e->idLast))
                continue;
            return e;
        }
    }
    return nullptr;
}

const TResponseTable& TWindow::ClassResponseTable()
{
    // The root table holds just the end entry, and its null base stops Find.
    static const TResponseEntry kNone[] = {TResponseEntry{}};
    static const TResponseTable kTable{nullptr, kNone};
    return kTable;
}

const TResponseEntry* TWindow::FindResponse(win::UINT msg, win::UINT id) const
{
    return ClassResponseTable().Find(msg, id);
}

TWindow::TWindow(TWindow* parent, const char* title)
{
    Init(parent, title);
}

// The most derived class constructs a virtual base, so the constructors in between call Init
// instead of passing arguments up. Call it once with a parent, or the window is listed twice.
void TWindow::Init(TWindow* parent, const char* title)
{
    parent_ = parent;
    title_ = title ? title : "";
    if (parent_)
        parent_->children_.push_back(this);
}

TWindow::~TWindow()
{
    // Children may outlive their parent; clearing parent_ keeps their destructors away from the
    // dead list.
    for (TWindow* c : children_)
        c->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->children_, this);
    // Only a window in the map is destroyed here; a template's control goes with its dialog. The
    // derived parts are already gone, so messages sent meanwhile reach TWindow's own virtuals.
    if (hwnd_ && FromHandle(hwnd_) == this) {
        win::HWND h = hwnd_;
        win::DestroyWindow(h);
        // A window that would not go still leaves its object.
        Detach();
    }
}

TWindow* TWindow::FromHandle(win::HWND hwnd)
{
    auto it = Objects().find(hwnd);
    return it == Objects().end() ? nullptr : it->second;
}

void TWindow::Attach(win::HWND hwnd)
{
    hwnd_ = hwnd;
    Objects()[hwnd] = this;
}

void TWindow::Detach()
{
    if (hwnd_) {
        auto it = Objects().find(hwnd_);
        if (it != Objects().end() && it->second == this)
            Objects().erase(it);
    }
    hwnd_ = nullptr;
}

const char* TWindow::GetClassName()
{
    return "OwlWindow";
}

void TWindow::GetWindowClass(win::WNDCLASS& wc)
{
    wc.style = win::CS_DBLCLKS;
    wc.lpfnWndProc = &WindowProcedure;
    wc.hInstance = win::detail::ProcessInstance();
    wc.hIcon = win::LoadIcon(nullptr, win::IDI_APPLICATION);
    wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<uintptr_t>(win::COLOR_WINDOW + 1));
}

bool TWindow::Create()
{
    if (hwnd_)
        return true;
    win::HINSTANCE instance = win::detail::ProcessInstance();
    const char* className = GetClassName();
    win::WNDCLASS existing;
    // Registered once per name, so a class that changes GetWindowClass needs its own GetClassName.
    // System classes such as "EDIT" are found and not registered.
    if (!win::GetClassInfo(instance, className, &existing)) {
        win::WNDCLASS wc;
        GetWindowClass(wc);
        wc.lpszClassName = className;
        if (!win::RegisterClass(&wc))
            return false;
    }
    // For a child window CreateWindowEx takes the id in the menu argument.
    win::HMENU menu = nullptr;
    if (Attr.Menu)
        menu = win::LoadMenu(instance, win::MAKEINTRESOURCE(Attr.Menu));
    else if (Attr.Style & win::WS_CHILD)
        menu = reinterpret_cast<win::HMENU>(static_cast<intptr_t>(Attr.Id));
    // Saved so that a Create running inside another puts the outer object back.
    TWindow* outer = tCreating;
    tCreating = this;
    win::HWND made =
        win::CreateWindowEx(Attr.ExStyle, className, title_.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                            Attr.H, parent_ ? parent_->hwnd_ : nullptr, menu, instance, nullptr);
    tCreating = outer;
    // A window of a class the layer did not register keeps its own procedure.
    if (made && !hwnd_)
        hwnd_ = made;
    if (!made) {
        // A window would have owned the loaded menu; without one it is destroyed here. A child's
        // id is no menu.
        if (menu && Attr.Menu)
            win::DestroyMenu(menu);
        return false;
    }
    SetupWindow();
    return true;
}

void TWindow::SetupWindow()
{
    // Looping over a copy lets a child's Create add to children_.
    for (TWindow* c : std::vector<TWindow*>(children_))
        if (!c->hwnd_)
            c->Create();
}

void TWindow::Paint(TDC&, bool, TRect&) {}

bool TWindow::CanClose()
{
    return true;
}

void TWindow::CloseWindow(int retVal)
{
    if (CanClose())
        Destroy(retVal);
}

void TWindow::Destroy(int)
{
    if (hwnd_)
        win::DestroyWindow(hwnd_);
}

int TWindow::MessageBox(const char* text, const char* caption, win::UINT type)
{
    if (!caption) {
        TApplication* app = TApplication::Current();
        caption = app ? app->GetName().c_str() : "";
    }
    return win::MessageBox(hwnd_, text, caption, type);
}

unsigned TWindow::Transfer(void*, TTransferDirection)
{
    return 0;
}

win::LRESULT TWindow::Dispatch(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // A handler can cause nested messages; restoring current_ keeps DefaultProcessing on the outer
    // one. The object must outlive the handler.
    Current saved = current_;
    current_ = Current{msg, wParam, lParam};
    const TResponseEntry* e = nullptr;
    if (msg != win::WM_COMMAND || IsCommand(wParam))
        e = FindResponse(msg, msg == win::WM_COMMAND ? win::LOWORD(wParam) : 0);
    win::LRESULT r = e ? e->call(*this, wParam, lParam) : DefaultMessage(msg, wParam, lParam);
    current_ = saved;
    return r;
}

win::LRESULT TWindow::DefaultProcessing()
{
    return DefaultMessage(current_.msg, current_.wParam, current_.lParam);
}

win::LRESULT TWindow::DefaultMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_PAINT) {
        win::PAINTSTRUCT ps;
        // Detach clears hwnd_ if Paint destroys the window, so EndPaint needs this copy.
        win::HWND h = hwnd_;
        win::HDC hdc = win::BeginPaint(h, &ps);
        {
            TDC dc(hdc);
            TRect rect(ps.rcPaint);
            Paint(dc, ps.fErase != win::FALSE, rect);
        }
        // Paint may have destroyed the window; its DC goes all the same.
        win::EndPaint(h, &ps);
        return 0;
    }
    return win::DefWindowProc(hwnd_, msg, wParam, lParam);
}

win::LRESULT WindowProcedure(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    TWindow* w = TWindow::FromHandle(hwnd);
    if (!w && tCreating) {
        w = tCreating;
        // Cleared at once, so that another window made during the first messages is not taken for
        // this one.
        tCreating = nullptr;
        w->Attach(hwnd);
    }
    if (!w)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    win::LRESULT r = w->Dispatch(msg, wParam, lParam);
    if (msg == win::WM_NCDESTROY) {
        // Done after Dispatch, so that handlers of the last message still have the handle.
        w->Detach();
        // The main window's end is the end of the message loop.
        TApplication* app = TApplication::Current();
        if (app && app->GetMainWindow() == w)
            win::PostQuitMessage(0);
    }
    return r;
}

OWL_BEGIN_RESPONSE_TABLE(TFrameWindow, TWindow)
OWL_WM_CLOSE
OWL_END_RESPONSE_TABLE

TFrameWindow::TFrameWindow(TWindow* parent, const char* title)
{
    Init(parent, title);
    Attr.Style = win::WS_OVERLAPPEDWINDOW;
}

void TFrameWindow::AssignMenu(int menuId)
{
    Attr.Menu = menuId;
    if (!GetHandle())
        return;
    // SetMenu does not destroy the menu it replaces, so the old one is fetched first.
    win::HMENU old = win::GetMenu(GetHandle());
    win::SetMenu(GetHandle(), win::LoadMenu(win::detail::ProcessInstance(), win::MAKEINTRESOURCE(menuId)));
    if (old)
        win::DestroyMenu(old);
    win::DrawMenuBar(GetHandle());
}

void TFrameWindow::EvClose()
{
    // WM_CLOSE ends here and does not reach DefWindowProc, which would destroy the window without
    // asking CanClose.
    CloseWindow();
}

} // namespace owl
