// A form: a top-level window built from a form table. Its picture lies top left,
// unscaled, under the lightweight controls, which it draws in table order (the first
// row lowest); windowed controls stand above them. Sizes in the table are twips, the
// code's coordinates pixels of the client area.
//
//     class Board : public forms::Form {
//     public:
//         Board() : Form(BoardTable()) {}
//     protected:
//         void OnLoad() override { Get<forms::Label>("lblTitle").SetCaption("Hello"); }
//     };
//     int WinMain(...) { Board board; return forms::Run(board); }
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/menu.h"
#include "platform/forms/timer.h"
#include "platform/kernel/types.h"

namespace forms {

enum class BorderStyle { None, FixedSingle };

struct FormSpec {
    std::string name = {};
    std::string caption = {};
    int width = 0, height = 0; // twips: the client area
    win::COLORREF backColor = kSystemColour;
    BorderStyle border = BorderStyle::FixedSingle;
    bool centred = true;
    bool showInTaskbar = true;
    int icon = 0; // the resource id of the window's icon, 0 for none
    std::vector<ControlSpec> controls = {};
    std::vector<MenuSpec> menu = {};
    std::vector<TimerSpec> timers = {};
};

class ToolTip;

class Form {
public:
    explicit Form(FormSpec spec);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form Run shows first: unloading it ends the program.
    static Form* Main();

    const std::string& Name() const { return spec_.name; }
    win::HWND Hwnd() const { return hwnd_; }
    bool Loaded() const { return hwnd_ != nullptr; }
    bool Visible() const { return visible_; }

    // Makes the window (hidden) and runs OnLoad, once until the next Unload.
    void Load();
    // Loads the form when needed and shows it; modal: returns once it is hidden or
    // unloaded, its owner disabled meanwhile.
    void Show(bool modal = false);
    void Hide();
    // OnUnload, then the window goes; the main form takes every other form with it and
    // ends the program's loop.
    void Unload();
    // Draws the form and its controls now, before returning.
    void Refresh();

    std::string Caption() const { return caption_; }
    void SetCaption(std::string caption);
    win::COLORREF BackColor() const { return back_; }
    void SetBackColor(win::COLORREF colour);
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture picture);
    // The client area in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // A control of the table by name (and index for an element of an array).
    Control* Find(const std::string& name, int index = -1) const;
    template <class T> T& Get(const std::string& name, int index = -1) const
    {
        auto* c = dynamic_cast<T*>(Find(name, index));
        if (!c)
            throw std::logic_error("no control " + name + "(" + std::to_string(index) + ") of that kind");
        return *c;
    }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Timer& GetTimer(const std::string& name) const;
    MenuItem& Menu(const std::string& name) const;

    // The lightweight control a click at p (client pixels) goes to: the topmost
    // visible image or label there; shapes let clicks through.
    Control* LightweightAt(win::POINT p) const;
    // The control whose tooltip shows at p: the topmost visible control there.
    const Control* ControlAt(win::POINT p) const;
    // The form's picture and its visible lightweight controls, as painting draws them.
    void DrawInto(win::HDC dc) const;
    // A lightweight control's place is to be drawn again.
    void Invalidate(win::RECT r) const;

    // For the window procedure.
    win::LRESULT Handle(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void MouseOver(win::POINT client);
    // The tooltip's popup while one shows, else null; a press hides it.
    win::HWND ToolTipWindow() const;
    void HideToolTip();

protected:
    virtual void OnLoad() {}
    virtual void OnResize() {}
    virtual void OnUnload() {}

private:
    void Paint();
    void DrawButton(const void* item);
    win::LRESULT ColourText(win::HDC dc, win::HWND child);
    WindowedControl* WindowedById(int id) const;
    WindowedControl* WindowedByHwnd(win::HWND hwnd) const;
    // Timers, menu and listing let go, then the window (and its children) destroyed.
    void DestroyWindowNow();
    void Destroyed();

    FormSpec spec_;
    std::string caption_;
    win::COLORREF back_;
    Picture picture_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unique_ptr<MenuBar> menu_;
    std::unique_ptr<ToolTip> tip_;
    win::HWND hwnd_ = nullptr;
    bool visible_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool shown_ = false; // shown since it was loaded (the first show runs OnResize)
    Control* pressed_ = nullptr;
    std::map<win::COLORREF, win::HBRUSH> brushes_; // the text boxes' backgrounds
};

// Shows the main form and runs the message loop until it is unloaded; the exit code.
int Run(Form& main);

} // namespace forms
