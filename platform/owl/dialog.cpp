/*
 * Runs a template as a modal dialog and ties its controls to child objects. Execute passes the
 * object through DialogBoxParam to DialogProc, which attaches it at WM_INITDIALOG, gives each
 * child without a window the control with its id, and fills the controls from the buffer. Later
 * messages go through Dispatch, and unhandled_ tells the dialog manager whether one was taken.
 * WM_NCDESTROY undoes the binding, so the same object can run again.
 */
#include "platform/owl/dialog.h"

#include <cstring>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_constants.h"

namespace owl {

OWL_BEGIN_RESPONSE_TABLE(TDialog, TWindow)
OWL_COMMAND(win::IDOK, CmOk)
OWL_COMMAND(win::IDCANCEL, CmCancel)
OWL_END_RESPONSE_TABLE

TDialog::TDialog(TWindow* parent, int resourceId) : resourceId_(resourceId)
{
    Init(parent, nullptr);
}

int TDialog::Execute()
{
    // An object holds one window handle, so a dialog that is already up cannot be run a second
    // time.
    if (GetHandle())
        return -1;
    win::HWND owner = GetParent() ? GetParent()->GetHandle() : nullptr;
    return static_cast<int>(win::DialogBoxParam(win::detail::ProcessInstance(),
                                                win::MAKEINTRESOURCE(resourceId_), owner, &DialogProc,
                                                reinterpret_cast<win::LPARAM>(this)));
}

void TDialog::SetupWindow()
{
    // The children are the template's controls: set up when the template has them.
    for (TWindow* c : Children())
        if (c->GetHandle())
            c->SetupWindow();
    TransferData(TTransferDirection::Set);
}

void TDialog::TransferData(TTransferDirection direction)
{
    if (!transfer_)
        return;
    // Each child's Transfer returns its share: limits of 6 and 4 put two edits at offsets 0 and 6,
    // and a child that returns 0 takes no space.
    auto* at = static_cast<uint8_t*>(transfer_);
    for (TWindow* c : Children())
        at += c->Transfer(at, direction);
}

void TDialog::Destroy(int retVal)
{
    if (GetHandle())
        win::EndDialog(GetHandle(), retVal);
}

void TDialog::CmOk()
{
    if (!CanClose())
        return;
    TransferData(TTransferDirection::Get);
    Destroy(win::IDOK);
}

void TDialog::CmCancel()
{
    Destroy(win::IDCANCEL);
}

win::LRESULT TDialog::DefaultMessage(win::UINT, win::WPARAM, win::LPARAM)
{
    unhandled_ = true;
    return 0;
}

win::INT_PTR TDialog::DialogProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_INITDIALOG) {
        auto* d = reinterpret_cast<TDialog*>(lParam);
        d->Attach(hwnd);
        // The controls of the template stand in for the children's own windows.
        for (TWindow* c : d->Children())
            if (!c->hwnd_)
                c->hwnd_ = win::GetDlgItem(hwnd, c->Attr.Id);
        d->SetupWindow();
        return win::TRUE;
    }
    auto* d = dynamic_cast<TDialog*>(FromHandle(hwnd));
    if (!d)
        return win::FALSE;
    if (msg == win::WM_NCDESTROY) {
        // The controls are not in the handle map. Their handles must be cleared here, or the next
        // run would skip binding the new controls.
        for (TWindow* c : d->Children())
            if (!FromHandle(c->hwnd_))
                c->hwnd_ = nullptr;
        d->Detach();
        return win::FALSE;
    }
    // A handler may send this dialog another message; saving the flag keeps the inner outcome from
    // changing the outer one.
    bool outer = d->unhandled_;
    d->unhandled_ = false;
    win::LRESULT r = d->Dispatch(msg, wParam, lParam);
    bool handled = !d->unhandled_;
    d->unhandled_ = outer;
    if (handled)
        win::SetDialogMsgResult(hwnd, r);
    return handled ? win::TRUE : win::FALSE;
}

TEdit::TEdit(TWindow* parent, int resourceId, unsigned textLimit) : textLimit_(textLimit)
{
    Init(parent, nullptr);
    Attr.Id = resourceId;
    Attr.Style = win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_TABSTOP | win::ES_AUTOHSCROLL;
}

const char* TEdit::GetClassName()
{
    return "EDIT";
}

void TEdit::SetupWindow()
{
    if (GetHandle() && textLimit_ > 0)
        win::SendMessage(GetHandle(), win::EM_LIMITTEXT, textLimit_ - 1, 0);
}

unsigned TEdit::Transfer(void* buffer, TTransferDirection direction)
{
    // A limit of 0 must stop here, as textLimit_ - 1 would wrap around.
    if (!buffer || textLimit_ == 0)
        return textLimit_;
    auto* text = static_cast<char*>(buffer);
    if (direction == TTransferDirection::Get) {
        // One byte is kept for the terminator: a limit of 4 turns "long text" into "lon".
        std::string now = GetText().substr(0, textLimit_ - 1);
        std::memcpy(text, now.c_str(), now.size() + 1);
    } else {
        // strnlen bounds the read when the buffer holds no terminator.
        SetText(std::string(text, strnlen(text, textLimit_ - 1)));
    }
    return textLimit_;
}

std::string TEdit::GetText() const
{
    if (!GetHandle())
        return {};
    int n = win::GetWindowTextLength(GetHandle());
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    win::GetWindowText(GetHandle(), buf.data(), n + 1);
    return buf.data();
}

void TEdit::SetText(const std::string& text)
{
    if (GetHandle())
        win::SetWindowText(GetHandle(), text.c_str());
}

} // namespace owl
