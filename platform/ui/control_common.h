// What every control shares: its per-window state, the dialog font, the colours asked
// of the parent, notifications and the plain 3-D look.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"

namespace win::ui {

// Control state lives beside the window, not in its user data: programs that subclass
// a control keep their own pointer there.
template <class T> class ControlStore {
public:
    T* Get(HWND hwnd)
    {
        std::lock_guard g(mu_);
        auto it = items_.find(hwnd);
        return it == items_.end() ? nullptr : it->second.get();
    }
    T* Make(HWND hwnd)
    {
        std::lock_guard g(mu_);
        auto& p = items_[hwnd];
        p = std::make_unique<T>();
        return p.get();
    }
    void Erase(HWND hwnd)
    {
        std::unique_ptr<T> gone;
        std::lock_guard g(mu_);
        auto it = items_.find(hwnd);
        if (it != items_.end()) {
            gone = std::move(it->second);
            items_.erase(it);
        }
    }

private:
    std::mutex mu_;
    std::map<HWND, std::unique_ptr<T>> items_;
};

// The dialog font: Liberation Sans at 8 points (11 pixels of character height).
HFONT DialogFont();
// The font a control draws with: the one given by WM_SETFONT, else the dialog font.
HFONT ControlFont(HWND hwnd);
void SetControlFont(HWND hwnd, HFONT font);
void ForgetControlFont(HWND hwnd);
// Answers WM_SETFONT and WM_GETFONT for any control; false for other messages.
bool HandleFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Sends WM_COMMAND with the control's id and the code to its parent.
void NotifyParent(HWND hwnd, WORD code);
// Asks the parent for the colours (WM_CTLCOLOR...); the text and background colours
// of the DC are set, and the brush to fill with comes back (the default when the
// parent gives none).
HBRUSH AskColors(HWND hwnd, HDC hdc, UINT ctlColorMsg);

COLORREF SysColor(int index);
void FillSolid(HDC hdc, const RECT& r, COLORREF colour);
// A two-pixel 3-D edge inside r: sunken (fields) or raised (buttons).
void DrawEdge3d(HDC hdc, const RECT& r, bool sunken);
// A text drawn in the control's font and the DC's current colours.
void DrawLabel(HDC hdc, HWND hwnd, const std::string& text, RECT r, UINT format);
int TextWidth(HDC hdc, const std::string& text);
int LineHeight(HWND hwnd);

// A small RAII paint scope: BeginPaint/EndPaint with the control's font selected.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return ps_.hdc; }
    RECT client() const { return client_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    RECT client_;
    HGDIOBJ oldFont_ = nullptr;
};

// The character the mnemonic of a text names ('&' before it), upper-cased; 0 if none.
char MnemonicOf(const std::string& text);

// Registers every control class once; called through the window layer's hook.
void RegisterControlClasses();
// Hands the drawing and clicks of windows' own scroll bars to the window layer.
void InstallOwnScrollBars();

// Window procedures of the classes, each in its own file.
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DropListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StatusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);

} // namespace win::ui
