/*
 * Shows the cashier's order log in a modal dialog. RunAccountLog passes its setup through the
 * dialog parameter; WM_INITDIALOG keeps that pointer in gOpen and fills the list once from the
 * channel, and later messages read the name, balance and help callback through gOpen. The setup
 * and what it points to are borrowed, so they must outlive the modal call. gOpen is emptied when
 * the dialog goes away.
 */
#include "lumbra/Cash/AccountLog.h"

#include <string>

#include "lumbra/Cash/Format.h"
#include "lumbra/Cash/OrderLog.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/framework/ModuleParams.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/dialog.h"

namespace lumbra::cash {

using namespace win;
namespace L = layout;

namespace {

struct Open {
    HWND dialog = nullptr;
    AccountLogSetup* setup = nullptr;
};
Open gOpen; // one dialog at a time

// The columns must exist before the rows, because cells 1 and up are set as sub-items of columns
// already inserted.
void FillList(HWND list, MessageChannel& channel)
{
    for (int c = 0; c < kOrderLogColumns; ++c) {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(kOrderLogColumnInfo[c].title);
        column.cx = kOrderLogColumnInfo[c].width;
        column.iSubItem = c;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    const std::vector<OrderLogRow> rows = ReadOrderLog(channel);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The list-view structures take a writable char pointer, so each cell is copied into a
        // local string that lives through its SendMessage call.
        std::string first = rows[r][0];
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        item.pszText = first.data();
        // The row number the list hands back is used for the other cells, so they land in the same
        // row even if it differs from r.
        const int at =
            static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        for (int c = 1; c < kOrderLogColumns; ++c) {
            std::string cell = rows[r][static_cast<std::size_t>(c)];
            LVITEM sub;
            sub.iSubItem = c;
            sub.pszText = cell.data();
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
    }
}

// A place holder's rectangle in the dialog's client area, moved to where its text goes.
POINT TextPlace(HWND dialog, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // The rectangle is passed as two points, its top left and bottom right corners, and a null
    // source window means screen coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return POINT{r.left + L::kLogTextOffset.x, r.top + L::kLogTextOffset.y};
}

// Two passes: the label in weight 700, then the value in weight 400. The gap is counted from the
// label's start, so for "User: " the name begins 35 units right of at.x; a longer label needs a
// larger gap.
void LabelAndValue(HDC dc, POINT at, const char* label, int gap, const std::string& value)
{
    for (int weight : {700, 400}) {
        HFONT font = CreateFont(14, 5, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        if (weight == 700)
            TextOut(dc, at.x, at.y, label, static_cast<int>(std::char_traits<char>::length(label)));
        else
            TextOut(dc, at.x + gap, at.y, value.c_str(), static_cast<int>(value.size()));
        // The old font goes back first, since a font must not be deleted while it is selected into
        // a device context.
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

void End(HWND dialog, int result)
{
    EndDialog(dialog, result);
}

} // namespace

INT_PTR AccountLogDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        gOpen.dialog = dialog;
        gOpen.setup = reinterpret_cast<AccountLogSetup*>(lParam);
        if (gOpen.setup && gOpen.setup->channel)
            FillList(GetDlgItem(dialog, kIdLogList), *gOpen.setup->channel);
        return TRUE;
    }
    // Messages sent before WM_INITDIALOG find gOpen empty and get the default handling.
    if (gOpen.dialog != dialog || !gOpen.setup)
        return FALSE;
    const AccountLogSetup& setup = *gOpen.setup;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        SetBkMode(dc, TRANSPARENT);
        LabelAndValue(dc, TextPlace(dialog, kIdLogUser), "User: ", 35,
                      setup.cashier ? setup.cashier->account.GetName() : "");
        LabelAndValue(dc, TextPlace(dialog, kIdLogBalance), "Current balance: ", 97,
                      Format("$%.2f", setup.client ? setup.client->ACCOUNTSUM : 0.0));
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            End(dialog, 1);
            return TRUE;
        case IDCANCEL:
            End(dialog, 0);
            return TRUE;
        case 9: // Help
        case kHelpCommand:
            if (setup.help)
                setup.help(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
        // Colour messages return the brush itself as the procedure's result. A stock brush needs
        // no deleting.
        return static_cast<INT_PTR>(reinterpret_cast<LONG_PTR>(GetStockObject(LTGRAY_BRUSH)));
    case WM_DESTROY:
        gOpen = {};
        return FALSE;
    default:
        return FALSE;
    }
}

int RunAccountLog(HWND owner, AccountLogSetup& setup)
{
    const INT_PTR r = DialogBoxParam(nullptr, MAKEINTRESOURCE(L::kAccountLogDialog), owner,
                                     &AccountLogDlgProc, reinterpret_cast<LPARAM>(&setup));
    // Covers a dialog that failed to open and so may never have had WM_DESTROY.
    gOpen = {};
    return r < 0 ? -1 : static_cast<int>(r);
}

} // namespace lumbra::cash
