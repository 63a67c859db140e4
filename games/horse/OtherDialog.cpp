/*
 * Runs the wager dialog through a fixed character buffer that carries the text in and out.
 */
#include "games/horse/OtherDialog.h"

#include <array>
#include <cstring>

namespace horse {

TOtherDialog::TOtherDialog(owl::TWindow* parent)
    : owl::TDialog(parent, kOtherDialogId), edit_(this, kWagerEditId, kWagerBufferBytes)
{
}

int RunWagerDialog(owl::TWindow& parent, std::string& text)
{
    // At most 14 characters are copied into the zeroed buffer, so a terminator always follows
    // them.
    std::array<char, kWagerBufferBytes> buffer{};
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
    TOtherDialog dialog(&parent);
    dialog.SetTransferBuffer(buffer.data());
    int end = dialog.Execute();
    if (end == win::IDOK)
        text = buffer.data();
    return end;
}

} // namespace horse
