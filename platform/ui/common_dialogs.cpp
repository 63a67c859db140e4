/*
 * Builds two small modal dialogs from templates in memory, one asking for a line of text and one
 * for a number of copies. Each caller passes a pointer through DialogBoxIndirectParam; the dialog
 * procedure keeps it in GWLP_USERDATA at WM_INITDIALOG and writes the answer through it on OK. The
 * pointers stay valid because the call returns only after the dialog has ended. Cancel leaves the
 * input state as it was.
 */
#include "platform/ui/common_dialogs.h"

#include "platform/gdi/gdi.h"
#include "platform/media/playsound.h"
#include "platform/ui/dialog.h"

namespace win::ui {
namespace {

constexpr int kPromptId = 100;
constexpr int kTextId = 101;
constexpr size_t kInputLimit = 255;

// Shared by InputBox and its procedure. The initial text is borrowed from InputBox's argument and
// text is written only on OK.
struct InputState {
    std::string text;
    const std::string* initial = nullptr;
};

INT_PTR InputProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* st = reinterpret_cast<InputState*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
        SendDlgItemMessage(hwnd, kTextId, EM_LIMITTEXT, kInputLimit, 0);
        SetDlgItemText(hwnd, kTextId, st->initial->c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* st = reinterpret_cast<InputState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
            // One more than the limit set on the edit, for the ending 0.
            char buf[kInputLimit + 1] = {};
            GetDlgItemText(hwnd, kTextId, buf, sizeof buf);
            st->text = buf;
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::string> InputBox(HWND owner, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText)
{
    DialogTemplate t;
    t.caption = title.c_str();
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 240;
    t.cy = 86;
    t.items = {
        {kPromptId, "STATIC", prompt.c_str(), WS_VISIBLE | SS_LEFT, 7, 7, 170, 48},
        {kTextId, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 64, 226, 13},
        {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 7, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 184, 25, 50, 14},
    };
    // Lives on this stack frame, which is enough because the dialog is modal.
    InputState st;
    st.initial = &defaultText;
    INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner, InputProc, reinterpret_cast<LPARAM>(&st));
    // A dialog that could not be created counts as a cancel too. An empty line confirmed with OK
    // is different: it comes back as an empty string, not as nullopt.
    if (r != IDOK)
        return std::nullopt;
    return st.text;
}

} // namespace win::ui

namespace win {
namespace {

constexpr int kPrinterNameId = 1100;
constexpr int kMaxCopies = 999;

INT_PTR PrintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it, which is why that case reads lParam and the OK
    // branch tests pd.
    auto* pd = reinterpret_cast<PRINTDLG*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
        // Three digits match kMaxCopies, 999.
        SendDlgItemMessage(hwnd, kPrintDialogCopiesId, EM_LIMITTEXT, 3, 0);
        SetDlgItemInt(hwnd, kPrintDialogCopiesId, reinterpret_cast<PRINTDLG*>(lParam)->nCopies, FALSE);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && pd) {
            BOOL ok = FALSE;
            UINT copies = GetDlgItemInt(hwnd, kPrintDialogCopiesId, &ok, FALSE);
            // An empty field fails the conversion and 0 is below the range. Either way the dialog
            // beeps, stays open and returns to the field, and nCopies keeps its value.
            if (!ok || copies < 1 || copies > kMaxCopies) {
                MessageBeep(0);
                SetFocus(GetDlgItem(hwnd, kPrintDialogCopiesId));
                return TRUE;
            }
            pd->nCopies = static_cast<WORD>(copies);
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

DWORD CommDlgExtendedError()
{
    // No error is recorded, so after a FALSE from PrintDlg a caller takes it for a cancel.
    return 0;
}

BOOL PrintDlg(PRINTDLG* pd)
{
    if (!pd)
        return FALSE;
    // Makes 0 a valid count before it is shown, or returned without a dialog.
    if (pd->nCopies == 0)
        pd->nCopies = 1;
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        DialogTemplate t;
        t.caption = "Print";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.cx = 200;
        t.cy = 70;
        t.items = {
            {IDC_STATIC, "STATIC", "Printer:", WS_VISIBLE | SS_LEFT, 7, 9, 40, 8},
            {kPrinterNameId, "STATIC", kPrinterName, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 50, 9, 140, 8},
            {IDC_STATIC, "STATIC", "&Copies:", WS_VISIBLE | SS_LEFT, 7, 27, 40, 8},
            {kPrintDialogCopiesId, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 50, 25, 30,
             12},
            {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 86, 50, 50, 14},
            {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 50, 50, 14},
        };
        if (DialogBoxIndirectParam(nullptr, &t, pd->hwndOwner, PrintProc, reinterpret_cast<LPARAM>(pd)) !=
            IDOK)
            return FALSE;
    }
    // Reached after OK or with PD_RETURNDEFAULT, so a cancelled dialog creates no DC. The caller
    // has to delete the one it gets.
    if (pd->Flags & PD_RETURNDC)
        pd->hDC = CreateDC(nullptr, kPrinterName, nullptr, nullptr);
    return TRUE;
}

} // namespace win
