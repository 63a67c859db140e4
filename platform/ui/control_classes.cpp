/*
 * Registers the window classes of the controls and of dialogs. The static initialiser at the end
 * passes RegisterControlClasses to the window layer; when that function is called, it walks a
 * table of class names and procedures, then installs the menu bar, scroll bar and cursor hooks.
 * The table and RegisterControlClass both go through Register, so a class added singly gets the
 * same style bits.
 */
#include "platform/ui/common_controls.h"
#include "platform/ui/control_base.h"
#include "platform/ui/control_common.h"
#include "platform/ui/icons.h"
#include "platform/ui/menu_bar.h"
#include "platform/win/cursor_image.h"
#include "platform/win/nonclient.h"
#include "platform/win/system_classes.h"

namespace win::ui {
namespace {

struct ClassRow {
    const char* name;
    WNDPROC proc;
    int background; // a system colour, or -1 for none
    LPCSTR cursor;
};

void Register(const ClassRow& row)
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = row.proc;
    wc.hCursor = LoadCursor(nullptr, row.cursor);
    // A class brush may be a system colour index plus one, which keeps colour 0 apart from a null
    // brush: COLOR_BTNFACE, 15, is stored as 16.
    if (row.background >= 0)
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(row.background + 1));
    wc.lpszClassName = row.name;
    RegisterClass(&wc);
}

} // namespace

void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor)
{
    Register(ClassRow{name, proc, -1, cursor});
}

void RegisterControlClasses()
{
    const ClassRow rows[] = {
        {"STATIC", StaticProc, -1, IDC_ARROW},
        {"BUTTON", ButtonProc, -1, IDC_ARROW},
        {"EDIT", EditProc, -1, IDC_IBEAM},
        {"LISTBOX", ListBoxProc, -1, IDC_ARROW},
        {"COMBOBOX", ComboBoxProc, -1, IDC_ARROW},
        {"ComboLBox", DropListProc, -1, IDC_ARROW},
        {"SCROLLBAR", ScrollBarProc, -1, IDC_ARROW},
        {PROGRESS_CLASS, ProgressProc, -1, IDC_ARROW},
        {STATUSCLASSNAME, StatusBarProc, -1, IDC_ARROW},
        {WC_TABCONTROL, TabControlProc, -1, IDC_ARROW},
        {WC_LISTVIEW, ListViewProc, -1, IDC_ARROW},
        {"#32770", DialogClassProc, COLOR_BTNFACE, IDC_ARROW},
    };
    for (const ClassRow& r : rows)
        Register(r);
    // These draw their scroll bars inside their client area.
    for (const char* name : {"EDIT", "LISTBOX", "COMBOBOX", "ComboLBox", WC_LISTVIEW})
        detail::KeepScrollBarsInClient(name);
    InstallMenuBar();
    InstallOwnScrollBars();
    detail::SetCursorImageLoader(&LoadProgramCursor);
}

} // namespace win::ui

// The program links this file because the build names the symbol below; its static
// initialiser hands the registrar to the window layer.
extern "C" {
// A const at namespace scope is local to its file in C++ unless it is first declared extern;
// without this line the linker could not find the symbol by name.
extern const int casino_ui_control_classes;
// The comma expression makes the call for its effect and yields 1. As the call is no constant
// expression, it runs during static initialisation.
const int casino_ui_control_classes =
    (win::detail::SetSystemClassRegistrar(&win::ui::RegisterControlClasses), 1);
}
