#include "platform/ui/common_dialogs.h"

#include "platform/ui/dialog.h"

namespace win::ui {
namespace {

constexpr int kPromptId = 100;
constexpr int kTextId = 101;
constexpr size_t kInputLimit = 255;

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
        {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 7, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 184, 25, 50, 14},
        {kTextId, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 64, 226, 13},
    };
    InputState st;
    st.initial = &defaultText;
    INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner, InputProc, reinterpret_cast<LPARAM>(&st));
    if (r != IDOK)
        return std::nullopt;
    return st.text;
}

} // namespace win::ui
