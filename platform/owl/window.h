// Windows of the layer. TWindow is the virtual base of every window object: it owns its
// window (made by Create, destroyed with the object at the latest), dispatches the
// window's messages through the class's response table, paints through Paint and closes
// through CanClose. TFrameWindow is a top-level window with a menu.
#pragma once

#include <string>
#include <vector>

#include "platform/owl/dc.h"
#include "platform/owl/geometry.h"
#include "platform/owl/response_table.h"
#include "platform/ui/ui.h"

namespace owl {

enum class TTransferDirection { Get, Set };

class TWindow {
public:
    // What the window is made with; Menu is a menu resource id (0 for none).
    struct TAttr {
        win::DWORD Style = win::WS_CHILD | win::WS_VISIBLE;
        win::DWORD ExStyle = 0;
        int X = win::CW_USEDEFAULT, Y = win::CW_USEDEFAULT, W = win::CW_USEDEFAULT, H = win::CW_USEDEFAULT;
        int Menu = 0;
        int Id = 0;
    };

    TWindow(TWindow* parent, const char* title = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The response-table lookup every class with a table overrides.
    virtual const TResponseEntry* FindResponse(win::UINT msg, win::UINT id) const;
    static const TResponseTable& ClassResponseTable();

    win::HWND GetHandle() const { return hwnd_; }
    TWindow* GetParent() const { return parent_; }
    const std::string& GetTitle() const { return title_; }
    // The object of a window made by the layer; null for any other.
    static TWindow* FromHandle(win::HWND hwnd);

    // Registers the class when it is new (GetClassName, GetWindowClass), makes the
    // window and runs SetupWindow; false when the window could not be made.
    virtual bool Create();
    // After the window (or dialog) exists: the children's set-up.
    virtual void SetupWindow();
    // WM_PAINT, between BeginPaint and EndPaint.
    virtual void Paint(TDC& dc, bool erase, TRect& rect);
    virtual bool CanClose();
    // Destroys the window when CanClose allows.
    virtual void CloseWindow(int retVal = 0);
    virtual void Destroy(int retVal = 0);
    virtual const char* GetClassName();
    // The class the window registers: the layer's procedure, the arrow cursor, the
    // standard icon and the window colour; a class fills in its own after these.
    virtual void GetWindowClass(win::WNDCLASS& wc);
    // A box owned by the window; a null caption is the application's name.
    int MessageBox(const char* text, const char* caption = nullptr, win::UINT type = win::MB_OK);
    // The bytes of the transfer buffer the control fills (Get) or takes (Set); 0 for
    // windows that transfer nothing.
    virtual unsigned Transfer(void* buffer, TTransferDirection direction);

    // Through the table, else the default procedure.
    win::LRESULT Dispatch(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    TAttr Attr;

protected:
    // For classes that derive from TWindow as a virtual base: the most derived object
    // makes TWindow with this, and the class's own constructor calls Init.
    TWindow() = default;
    void Init(TWindow* parent, const char* title);
    // The default procedure of the message being dispatched now.
    win::LRESULT DefaultProcessing();
    // Messages no table takes: WM_PAINT through Paint, the rest to DefWindowProc.
    virtual win::LRESULT DefaultMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    const std::vector<TWindow*>& Children() const { return children_; }

private:
    friend win::LRESULT WindowProcedure(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    friend class TDialog;
    struct Current {
        win::UINT msg = 0;
        win::WPARAM wParam = 0;
        win::LPARAM lParam = 0;
    };
    void Attach(win::HWND hwnd);
    void Detach();

    win::HWND hwnd_ = nullptr;
    TWindow* parent_ = nullptr;
    std::string title_;
    std::vector<TWindow*> children_;
    Current current_;
};

// The procedure of every class the layer registers.
win::LRESULT WindowProcedure(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

class TFrameWindow : virtual public TWindow {
public:
    OWL_DECLARE_RESPONSE_TABLE(TFrameWindow)

    TFrameWindow(TWindow* parent, const char* title);
    // The menu resource of the window, now or when it is made.
    void AssignMenu(int menuId);

protected:
    // WM_CLOSE: CloseWindow, so CanClose decides.
    void EvClose();
};

} // namespace owl
