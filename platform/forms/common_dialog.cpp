/*
 * Runs the system's open-file dialog on the control's fields and leaves the chosen path in
 * FileName, or an empty string when the dialog returns without one.
 */
#include "platform/forms/common_dialog.h"

#include <vector>

#include "platform/forms/form.h"
#include "platform/kernel/files.h"
#include "platform/ui/common_dialogs.h"
#include "platform/win/activation.h"

namespace forms {

void CommonDialog::ShowOpen()
{
    // "a|b|c|d|" becomes "a\0b\0c\0d\0\0".
    std::string pairs = Filter;
    if (!pairs.empty() && pairs.back() != '|')
        pairs += '|';
    for (char& c : pairs)
        if (c == '|')
            c = '\0';
    pairs += '\0';
    std::vector<char> file(win::MAX_PATH, '\0');
    win::OPENFILENAME ofn;
    // The active window owns the dialog; without one the main form does, and with neither the
    // owner stays null.
    ofn.hwndOwner = win::GetActiveWindow();
    if (!ofn.hwndOwner && Form::Main())
        ofn.hwndOwner = Form::Main()->Hwnd();
    ofn.lpstrFilter = pairs.c_str();
    // Zero and negative indexes are raised to 1, the first pair.
    ofn.nFilterIndex = static_cast<win::DWORD>(FilterIndex < 1 ? 1 : FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<win::DWORD>(file.size());
    ofn.lpstrInitialDir = InitDir.empty() ? nullptr : InitDir.c_str();
    ofn.lpstrTitle = DialogTitle.empty() ? nullptr : DialogTitle.c_str();
    ofn.Flags = win::OFN_HIDEREADONLY;
    FileName = win::GetOpenFileName(&ofn) ? std::string(file.data()) : std::string();
}

} // namespace forms
