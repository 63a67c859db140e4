/*
 * Turns a form description into a window and runs it: Load makes the window, menu, child windows
 * and timers, Show displays it, and Unload takes the window down while the Form object stays for
 * another Load. FormProc hands messages to Handle, which paints, routes clicks, fires timers and
 * runs menu commands. Lightweight controls are drawn and hit-tested in table order, later rows on
 * top, while child windows are found by an id derived from their row. A shared list of forms lets
 * the main form close the others, and its unloading ends the message loop in Run.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <map>

#include "platform/forms/tooltip.h"
#include "platform/forms/units.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/control_common.h"
#include "platform/ui/ui.h"
#include "platform/win/modal.h"
#include "platform/win/own_entries.h"
#include "platform/win/window_tree.h"

namespace forms {
namespace {

// Windowed controls' ids: 100 + their row in the table.
constexpr int kFirstChildId = 100;
constexpr win::UINT_PTR kFirstTimerId = 1;

// A function-local static is finished before the first form's constructor is, so it outlives forms
// with static storage and their destructors can still take themselves off the list.
std::vector<Form*>& AllForms()
{
    static std::vector<Form*> forms;
    return forms;
}

Form*& MainForm()
{
    static Form* main = nullptr;
    return main;
}

// The form, text boxes and buttons keep the marker and resolve it at each drawing, so they follow
// a change of the system colours.
win::COLORREF Resolve(win::COLORREF colour, int sysIndex)
{
    return colour == kSystemColour ? win::GetSysColor(sysIndex) : colour;
}

std::unique_ptr<Control> MakeControl(Form& form, const ControlSpec& spec)
{
    switch (spec.kind) {
    case ControlKind::Image:
        return std::make_unique<Image>(form, spec);
    case ControlKind::Shape:
        return std::make_unique<Shape>(form, spec);
    case ControlKind::Label:
        return std::make_unique<Label>(form, spec);
    case ControlKind::TextBox:
        return std::make_unique<TextBox>(form, spec);
    case ControlKind::CommandButton:
        return std::make_unique<CommandButton>(form, spec);
    case ControlKind::ProgressBar:
        return std::make_unique<ProgressBar>(form, spec);
    }
    return nullptr;
}

// CreateWindowEx passes the Form in the creation record; WM_NCCREATE stores it in the window's
// user data for later messages. Until Load has the handle in hwnd_, and again once
// DestroyWindowNow has cleared it, the two handles differ and messages get the default treatment.
win::LRESULT FormProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        auto* cs = reinterpret_cast<const win::CREATESTRUCT*>(lParam);
        win::SetWindowLongPtr(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(cs->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(win::GetWindowLongPtr(hwnd, win::GWLP_USERDATA));
    if (!form || form->Hwnd() != hwnd)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    return form->Handle(msg, wParam, lParam);
}

// Windowed controls pass the cursor's moves on to their form for the tooltips.
struct Subclassed {
    Form* form;
    win::WNDPROC proc;
};

std::map<win::HWND, Subclassed>& SubclassedChildren()
{
    static std::map<win::HWND, Subclassed> children;
    return children;
}

win::LRESULT ChildProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    auto& children = SubclassedChildren();
    auto it = children.find(hwnd);
    if (it == children.end())
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // Copied because WM_NCDESTROY, the last message of a window, erases the entry while the
    // original procedure still has to be called.
    Subclassed s = it->second;
    if (msg == win::WM_NCDESTROY)
        children.erase(it);
    if (msg == win::WM_LBUTTONDOWN)
        s.form->HideToolTip();
    if (msg == win::WM_MOUSEMOVE) {
        // Through short, positions left of or above the child stay negative: a low word of 65533
        // is -3. Mouse capture makes these possible.
        win::POINT p{static_cast<short>(win::LOWORD(static_cast<win::DWORD_PTR>(lParam))),
                     static_cast<short>(win::HIWORD(static_cast<win::DWORD_PTR>(lParam)))};
        win::MapWindowPoints(hwnd, s.form->Hwnd(), &p, 1);
        s.form->MouseOver(p);
    }
    return win::CallWindowProc(s.proc, hwnd, msg, wParam, lParam);
}

void Subclass(Form& form, win::HWND child)
{
    // The old procedure is recorded before the new one goes in, so ChildProc finds the entry from
    // its first message on.
    auto old = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(child, win::GWLP_WNDPROC));
    SubclassedChildren()[child] = {&form, old};
    win::SetWindowLongPtr(child, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&ChildProc));
}

// A 32-bit memory surface of the client's size: the form's picture and its lightweight
// controls are drawn here, then copied to the window in one piece.
class Backing {
public:
    Backing(win::HDC like, int w, int h) : dc_(win::CreateCompatibleDC(like))
    {
        win::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = win::CreateDIBSection(dc_, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        old_ = win::SelectObject(dc_, bitmap_);
    }
    ~Backing()
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    Backing(const Backing&) = delete;
    Backing& operator=(const Backing&) = delete;
    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_ = nullptr;
    win::HGDIOBJ old_ = nullptr;
};

void Blit(win::HDC dc, const Picture& picture, win::RECT to, bool stretch)
{
    if (picture.Empty())
        return;
    win::HDC src = win::CreateCompatibleDC(dc);
    win::HGDIOBJ old = win::SelectObject(src, picture.Handle());
    int w = to.right - to.left, h = to.bottom - to.top;
    // Stretching scales the whole picture to the rectangle; otherwise it keeps its size and is
    // cropped: a 100-wide picture in a 60-wide place shows its left 60 columns, and a 40-wide one
    // leaves 20 untouched.
    if (stretch)
        win::StretchBlt(dc, to.left, to.top, w, h, src, 0, 0, picture.Width(), picture.Height(),
                        win::SRCCOPY);
    else
        win::BitBlt(dc, to.left, to.top, std::min(w, picture.Width()), std::min(h, picture.Height()), src, 0,
                    0, win::SRCCOPY);
    win::SelectObject(src, old);
    win::DeleteDC(src);
}

// Draws one-pixel outlines inwards until the width is reached or nothing is left: a 3 by 3
// rectangle with width 5 gets a 3 by 3 and a 1 by 1 outline, then the loop stops.
void Frame(win::HDC dc, win::RECT r, win::COLORREF colour, int width)
{
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    for (int i = 0; i < width && r.right - r.left > 0 && r.bottom - r.top > 0; ++i) {
        win::FrameRect(dc, &r, brush);
        win::InflateRect(&r, -1, -1);
    }
    win::DeleteObject(brush);
}

win::UINT TextFormat(Alignment a)
{
    switch (a) {
    case Alignment::Center:
        return win::DT_CENTER;
    case Alignment::Right:
        return win::DT_RIGHT;
    case Alignment::Left:
        break;
    }
    return 0;
}

void DrawLabel(win::HDC dc, Label& label)
{
    win::RECT r = label.Rect();
    if (label.Opaque())
        win::ui::FillSolid(dc, r, label.BackColor());
    win::HGDIOBJ old = win::SelectObject(dc, label.Font().Handle());
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, label.ForeColor());
    const std::string& text = label.Caption();
    win::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  win::DT_WORDBREAK | TextFormat(label.GetAlignment()));
    win::SelectObject(dc, old);
    if (label.Border())
        Frame(dc, label.Rect(), win::RGB(0, 0, 0), 1);
}

} // namespace

// The initialisers read spec_ because spec has been moved from, so spec_ has to be declared ahead
// of the members built from it. A control's position in controls_ equals its table row, on which
// the child ids depend; timers are numbered 1, 2 and so on.
Form::Form(FormSpec spec)
    : spec_(std::move(spec)), caption_(spec_.caption), back_(spec_.backColor),
      menu_(std::make_unique<MenuBar>(spec_.menu)), tip_(std::make_unique<ToolTip>(*this))
{
    for (const ControlSpec& c : spec_.controls)
        controls_.push_back(MakeControl(*this, c));
    win::UINT_PTR id = kFirstTimerId;
    for (const TimerSpec& t : spec_.timers)
        timers_.push_back(std::make_unique<Timer>(t, id++));
    AllForms().push_back(this);
}

// Unlike Unload this does not call OnUnload. The window goes while the controls still exist; the
// cached brushes are freed only after it, as its children may be using them.
Form::~Form()
{
    tip_->Hide();
    DestroyWindowNow();
    for (auto& [colour, brush] : brushes_)
        win::DeleteObject(brush);
    auto& all = AllForms();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (MainForm() == this)
        MainForm() = nullptr;
}

Form* Form::Main()
{
    return MainForm();
}

void Form::Load()
{
    // loading_ covers the time in which the window is being created and hwnd_ is still null; a
    // nested call returns instead of making a second window.
    if (hwnd_ || loading_)
        return;
    loading_ = true;
    std::string cls = "Forms" + spec_.name;
    win::WNDCLASS wc;
    // The class is registered once per form name, so a form loaded again, or a second one of that
    // name, finds it there.
    if (!win::GetClassInfo(nullptr, cls.c_str(), &wc)) {
        wc = {};
        wc.lpfnWndProc = FormProc;
        wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
        if (spec_.icon)
            wc.hIcon = win::LoadIcon(nullptr, win::MAKEINTRESOURCE(spec_.icon));
        wc.lpszClassName = cls.c_str();
        win::RegisterClass(&wc);
    }
    win::DWORD style = spec_.border == BorderStyle::None
                           ? win::WS_POPUP
                           : win::WS_OVERLAPPED | win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX;
    win::DWORD ex = spec_.showInTaskbar ? 0 : win::WS_EX_TOOLWINDOW;
    // The table gives the client size. AdjustWindowRectEx adds the caption, borders and a menu
    // line if there is one, so the client area comes out at that size.
    win::RECT r{0, 0, TwipsToPixels(spec_.width), TwipsToPixels(spec_.height)};
    win::AdjustWindowRectEx(&r, style, menu_->Empty() ? win::FALSE : win::TRUE, ex);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = win::CW_USEDEFAULT, y = win::CW_USEDEFAULT;
    if (spec_.centred) {
        x = (win::GetSystemMetrics(win::SM_CXSCREEN) - w) / 2;
        y = (win::GetSystemMetrics(win::SM_CYSCREEN) - h) / 2;
    }
    // Other forms are owned by the main form's window, which keeps them above it and hides them
    // when it is minimised.
    win::HWND owner = MainForm() && MainForm() != this ? MainForm()->hwnd_ : nullptr;
    // The procedure takes the form from the creation record; hwnd_ is set as soon as
    // the window exists, so messages during creation already reach the form.
    hwnd_ = win::CreateWindowEx(ex, cls.c_str(), caption_.c_str(), style, x, y, w, h, owner, nullptr, nullptr,
                                this);
    if (!hwnd_) {
        loading_ = false;
        return;
    }
    if (win::HMENU m = menu_->Make(hwnd_))
        win::SetMenu(hwnd_, m);
    for (size_t i = 0; i < controls_.size(); ++i) {
        auto* wc2 = dynamic_cast<WindowedControl*>(controls_[i].get());
        if (!wc2)
            continue;
        // Row 3 gets id 103, and WindowedById turns that back into the row. Rows of lightweight
        // controls leave gaps in the ids.
        wc2->Create(hwnd_, kFirstChildId + static_cast<int>(i));
        if (wc2->Hwnd())
            Subclass(*this, wc2->Hwnd());
    }
    for (auto& t : timers_)
        t->Attach(hwnd_);
    // The controls by name for the automation listing (the lightweight ones have no
    // window to list).
    win::SetOwnEntries(hwnd_, [this] {
        std::vector<win::OwnEntry> out;
        for (const auto& c : controls_)
            out.push_back(
                {c->Name(), c->Index(), KindName(c->Kind()), c->Text(), c->Tag(), c->Visible(), c->Rect()});
        return out;
    });
    // Runs last, when the menu, children and timers are in place, so the handler can use them.
    OnLoad();
    loading_ = false;
}

void Form::Show(bool modal)
{
    // A modal form's owner: the main form, else the window that was active.
    win::HWND owner = MainForm() && MainForm() != this ? MainForm()->hwnd_ : win::GetActiveWindow();
    // The owner was picked before this, because making the window can change which one is active.
    Load();
    if (!hwnd_)
        return;
    if (owner == hwnd_)
        owner = nullptr;
    // The flags are set before ShowWindow since Handle ignores WM_SIZE without them. The first
    // show also calls OnResize itself, so the handler runs even when no size message comes.
    bool first = !shown_;
    shown_ = true;
    visible_ = true;
    win::ShowWindow(hwnd_, win::SW_SHOW);
    if (first)
        OnResize();
    win::UpdateWindow(hwnd_);
    if (!modal)
        return;
    win::ModalLoop loop;
    loop.owner = owner;
    // Hiding the form ends the loop as well as unloading it: Hide clears visible_, Unload clears
    // both.
    loop.done = [this] { return !visible_ || !hwnd_; };
    win::RunModalLoop(loop);
    if (owner && win::IsWindow(owner))
        win::SetActiveWindow(owner);
}

void Form::Hide()
{
    visible_ = false;
    tip_->Hide();
    if (hwnd_)
        win::ShowWindow(hwnd_, win::SW_HIDE);
}

void Form::Unload()
{
    if (!hwnd_ || unloading_)
        return;
    // Keeps OnUnload, or the main form unloading the others, from starting a second unload of this
    // form.
    unloading_ = true;
    OnUnload();
    bool main = MainForm() == this;
    // The main form takes the others with it. The loop walks a copy because an unload handler may
    // create a form and so grow the list.
    if (main)
        for (Form* other : std::vector<Form*>(AllForms()))
            if (other != this)
                other->Unload();
    tip_->Hide();
    visible_ = false;
    // Clearing shown_ makes the next Show count as the first again, with its OnResize.
    shown_ = false;
    DestroyWindowNow();
    unloading_ = false;
    if (main)
        win::PostQuitMessage(0);
}

void Form::DestroyWindowNow()
{
    if (!hwnd_)
        return;
    for (auto& t : timers_)
        t->Attach(nullptr);
    // The menu bar keeps its menu; the window's end must not take it along.
    win::SetMenu(hwnd_, nullptr);
    win::SetOwnEntries(hwnd_, nullptr);
    win::HWND h = hwnd_;
    // Cleared before the window goes, so FormProc gives the messages of its destruction the
    // default treatment and a nested call here does nothing.
    hwnd_ = nullptr;
    win::DestroyWindow(h);
    Destroyed();
}

// The children died with their parent. Their handles are cleared so that no destructor or setter
// uses them, and the next Load makes new ones.
void Form::Destroyed()
{
    for (auto& c : controls_)
        if (auto* w = dynamic_cast<WindowedControl*>(c.get()))
            w->Destroyed();
}

void Form::Refresh()
{
    if (hwnd_)
        win::RedrawWindow(hwnd_, nullptr, nullptr,
                          win::RDW_INVALIDATE | win::RDW_UPDATENOW | win::RDW_ALLCHILDREN);
}

void Form::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (hwnd_)
        win::SetWindowText(hwnd_, caption_.c_str());
}

void Form::SetBackColor(win::COLORREF colour)
{
    back_ = colour;
    Invalidate({0, 0, ScaleWidth(), ScaleHeight()});
}

void Form::SetPicture(Picture picture)
{
    picture_ = std::move(picture);
    Invalidate({0, 0, ScaleWidth(), ScaleHeight()});
}

int Form::ScaleWidth() const
{
    return TwipsToPixels(spec_.width);
}

int Form::ScaleHeight() const
{
    return TwipsToPixels(spec_.height);
}

Control* Form::Find(const std::string& name, int index) const
{
    for (const auto& c : controls_)
        if (c->Name() == name && c->Index() == index)
            return c.get();
    return nullptr;
}

Timer& Form::GetTimer(const std::string& name) const
{
    for (const auto& t : timers_)
        if (t->Name() == name)
            return *t;
    throw std::logic_error("no timer " + name);
}

MenuItem& Form::Menu(const std::string& name) const
{
    if (MenuItem* m = menu_->Find(name))
        return *m;
    throw std::logic_error("no menu entry " + name);
}

// Walks the table backwards, since the last control drawn is on top. PtInRect leaves out the right
// and bottom edges: left 10 and width 5 cover 10 to 14.
Control* Form::LightweightAt(win::POINT p) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control& c = **it;
        if (c.Windowed() || c.Kind() == ControlKind::Shape || !c.Visible())
            continue;
        win::RECT r = c.Rect();
        if (win::PtInRect(&r, p))
            return &c;
    }
    return nullptr;
}

// Child windows stand above the lightweight controls, so they are tried first. The test uses a
// control's whole place, which for a text box includes the part below its edit window.
const Control* Form::ControlAt(win::POINT p) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const Control& c = **it;
        win::RECT r = c.Rect();
        if (c.Windowed() && c.Visible() && win::PtInRect(&r, p))
            return &c;
    }
    return LightweightAt(p);
}

void Form::Invalidate(win::RECT r) const
{
    // No erasing is asked for, as Paint covers the whole client area.
    if (hwnd_)
        win::InvalidateRect(hwnd_, &r, win::FALSE);
}

void Form::DrawInto(win::HDC dc) const
{
    win::ui::FillSolid(dc, {0, 0, ScaleWidth(), ScaleHeight()}, Resolve(back_, win::COLOR_BTNFACE));
    Blit(dc, picture_, {0, 0, picture_.Width(), picture_.Height()}, false);
    for (const auto& c : controls_) {
        if (c->Windowed() || !c->Visible())
            continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            Blit(dc, image->GetPicture(), image->Rect(), image->Stretch());
            if (image->Border())
                Frame(dc, image->Rect(), win::RGB(0, 0, 0), 1);
        } else if (auto* shape = dynamic_cast<const Shape*>(c.get())) {
            Frame(dc, shape->Rect(), shape->BorderColor(), shape->BorderWidth());
        } else if (auto* label = dynamic_cast<Label*>(c.get())) {
            DrawLabel(dc, *label);
        }
    }
    // The text boxes' borders and back colours, above every lightweight control as their
    // windows are.
    for (const auto& c : controls_)
        if (auto* box = dynamic_cast<const TextBox*>(c.get()); box && box->Visible()) {
            win::ui::FillSolid(dc, box->Rect(), Resolve(box->BackColor(), win::COLOR_WINDOW));
            Frame(dc, box->Rect(), win::RGB(128, 128, 128), 1);
        }
}

void Form::Paint()
{
    win::PAINTSTRUCT ps;
    win::HDC dc = win::BeginPaint(hwnd_, &ps);
    int w = ScaleWidth(), h = ScaleHeight();
    {
        Backing backing(dc, w, h);
        DrawInto(backing.Dc());
        win::BitBlt(dc, 0, 0, w, h, backing.Dc(), 0, 0, win::SRCCOPY);
    }
    win::EndPaint(hwnd_, &ps);
}

void Form::DrawButton(const void* item)
{
    const auto& di = *static_cast<const win::DRAWITEMSTRUCT*>(item);
    auto* button = dynamic_cast<CommandButton*>(WindowedByHwnd(di.hwndItem));
    if (!button)
        return;
    bool down = (di.itemState & win::ODS_SELECTED) != 0;
    win::RECT r = di.rcItem;
    win::ui::FillSolid(di.hDC, r, Resolve(button->BackColor(), win::COLOR_BTNFACE));
    win::ui::DrawEdge3d(di.hDC, r, down);
    if (down)
        win::OffsetRect(&r, 1, 1);
    win::HGDIOBJ old = win::SelectObject(di.hDC, button->Font().Handle());
    win::SetBkMode(di.hDC, win::TRANSPARENT);
    win::SetTextColor(di.hDC, Resolve(button->ForeColor(), win::COLOR_BTNTEXT));
    const std::string& text = button->Caption();
    win::DrawText(di.hDC, text.c_str(), static_cast<int>(text.size()), &r,
                  win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    win::SelectObject(di.hDC, old);
}

win::LRESULT Form::ColourText(win::HDC dc, win::HWND child)
{
    WindowedControl* c = WindowedByHwnd(child);
    if (!c)
        return win::DefWindowProc(hwnd_, win::WM_CTLCOLORSTATIC, reinterpret_cast<win::WPARAM>(dc),
                                  reinterpret_cast<win::LPARAM>(child));
    win::COLORREF back = Resolve(c->BackColor(), win::COLOR_WINDOW);
    win::SetBkColor(dc, back);
    win::SetTextColor(dc, Resolve(c->ForeColor(), win::COLOR_WINDOWTEXT));
    // One brush per colour is made on first use and kept until the form is destroyed. The child
    // paints with it after this returns, so it cannot be deleted here.
    win::HBRUSH& brush = brushes_[back];
    if (!brush)
        brush = win::CreateSolidBrush(back);
    return reinterpret_cast<win::LRESULT>(brush);
}

WindowedControl* Form::WindowedById(int id) const
{
    // For id 99 the subtraction wraps to a huge row, which the checks turn away; the cast gives
    // null for a lightweight control's row.
    size_t row = static_cast<size_t>(id - kFirstChildId);
    if (id < kFirstChildId || row >= controls_.size())
        return nullptr;
    return dynamic_cast<WindowedControl*>(controls_[row].get());
}

WindowedControl* Form::WindowedByHwnd(win::HWND hwnd) const
{
    return hwnd ? WindowedById(win::GetDlgCtrlID(hwnd)) : nullptr;
}

void Form::MouseOver(win::POINT client)
{
    tip_->Moved(client);
}

void Form::HideToolTip()
{
    tip_->Hide();
}

win::HWND Form::ToolTipWindow() const
{
    return tip_->Window();
}

win::LRESULT Form::Handle(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    auto point = [lParam] {
        return win::POINT{static_cast<short>(win::LOWORD(static_cast<win::DWORD_PTR>(lParam))),
                          static_cast<short>(win::HIWORD(static_cast<win::DWORD_PTR>(lParam)))};
    };
    switch (msg) {
    case win::WM_PAINT:
        Paint();
        return 0;
    case win::WM_ERASEBKGND:
        return 1;
    case win::WM_LBUTTONDOWN:
        tip_->Hide();
        pressed_ = LightweightAt(point());
        return 0;
    case win::WM_CANCELMODE:
    case win::WM_ENABLE:
        // A modal box or form over this one: no tip stays above it.
        tip_->Hide();
        break;
    case win::WM_LBUTTONUP: {
        Control* c = LightweightAt(point());
        Control* pressed = pressed_;
        // Cleared before the handler runs, which may open a modal form with its own messages. A
        // click counts only if press and release find the same topmost control.
        pressed_ = nullptr;
        if (c && c == pressed && c->Click)
            c->Click();
        return 0;
    }
    case win::WM_MOUSEMOVE:
        MouseOver(point());
        return 0;
    case win::WM_TIMER:
        // The tooltip sees the id first; the form's timers are tried only when it does not claim
        // it.
        if (!tip_->Timer(wParam))
            for (auto& t : timers_)
                if (t->Id() == wParam)
                    t->Fire();
        return 0;
    case win::WM_COMMAND:
        // A zero lParam means a menu command; a control sends its window there, with its id in the
        // low word of wParam and the notification in the high word.
        if (lParam == 0) {
            menu_->Command(win::LOWORD(static_cast<win::DWORD_PTR>(wParam)));
        } else if (win::HIWORD(static_cast<win::DWORD_PTR>(wParam)) == win::BN_CLICKED) {
            if (WindowedControl* c = WindowedById(win::LOWORD(static_cast<win::DWORD_PTR>(wParam)));
                c && c->Click)
                c->Click();
        }
        return 0;
    case win::WM_DRAWITEM:
        DrawButton(reinterpret_cast<const void*>(lParam));
        return 1;
    case win::WM_CTLCOLORSTATIC:
    case win::WM_CTLCOLOREDIT:
        return ColourText(reinterpret_cast<win::HDC>(wParam), reinterpret_cast<win::HWND>(lParam));
    case win::WM_SIZE:
        if (visible_ && shown_)
            OnResize();
        return 0;
    case win::WM_CLOSE:
        Unload();
        return 0;
    default:
        break;
    }
    return win::DefWindowProc(hwnd_, msg, wParam, lParam);
}

int Run(Form& main)
{
    // From here on other forms take this one's window as their owner, including forms shown from
    // its OnLoad.
    MainForm() = &main;
    main.Show();
    if (!main.Loaded())
        return 1;
    win::MSG msg;
    // GetMessage returns 0 for the quit message and -1 on failure; both end the loop.
    while (win::GetMessage(&msg, nullptr, 0, 0) > 0) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace forms
