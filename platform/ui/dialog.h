// Dialogs from templates: modal and modeless, the dialog manager's keys, and the
// calls that reach a dialog's controls by id.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"

namespace win {

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// One control of a template. Position and size are in dialog units.
struct DialogItemTemplate {
    int id = 0;
    const char* className = "STATIC"; // "BUTTON", "EDIT", "COMBOBOX", PROGRESS_CLASS, ...
    const char* text = "";
    DWORD style = 0; // WS_CHILD is implied; WS_VISIBLE as given
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD exStyle = 0;
};

// A dialog as a program's resource file declares it.
struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::vector<DialogItemTemplate> items = {};
    DWORD exStyle = 0;
};

// Dialog units to pixels: the dialog font's fixed base units (6 by 13 pixels for
// the 8-point face; horizontal units are quarters, vertical ones eighths).
inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, RECT* rect);

// Templates found by id in the program's resource table (resources.h); an
// instance is accepted and not needed.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init);
// Any code; when called more than once before the dialog ends, the last one counts.
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The value a dialog procedure gives back for a message it handled (DWLP_MSGRESULT).
void SetDialogMsgResult(HWND dialog, LRESULT result);

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace ui {
// The last reason a dialog could not be made from its template (unknown class, no
// such template), for the program's error box.
std::string LastDialogError();
// True for a window of the dialog class made by this layer.
bool IsDialogWindow(HWND hwnd);
// The template id a dialog was made from (0 for none).
int DialogTemplateId(HWND hwnd);
// A modal dialog over exactly the owner given (none: no window is disabled).
INT_PTR RunModalDialog(const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init);
} // namespace ui

} // namespace win
