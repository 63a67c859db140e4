// Dialogs from the program's templates and the edit controls bound to them.
//
// A dialog's transfer buffer is a record of the controls' data in the order the
// controls were made (an edit's share is its text limit, terminator included): at set-up
// the buffer fills the controls; "Ok" (IDOK) fills the buffer from the controls before
// the dialog ends; any other end leaves the buffer as it was.
#pragma once

#include <string>

#include "platform/owl/window.h"

namespace owl {

class TDialog : virtual public TWindow {
public:
    OWL_DECLARE_RESPONSE_TABLE(TDialog)

    TDialog(TWindow* parent, int resourceId);

    // Runs the dialog modally over its parent; the id it ended with (IDOK, IDCANCEL for
    // Escape or the close box, ...), -1 when it could not be made.
    virtual int Execute();
    // The buffer stays the caller's and must outlive the dialog's runs.
    void SetTransferBuffer(void* buffer) { transfer_ = buffer; }
    void* GetTransferBuffer() const { return transfer_; }
    // The buffer to the controls (Set) or the controls to the buffer (Get).
    virtual void TransferData(TTransferDirection direction);
    // Ends a modal dialog with retVal.
    void Destroy(int retVal = win::IDCANCEL) override;
    void SetupWindow() override;
    int GetResourceId() const { return resourceId_; }

protected:
    // IDOK: CanClose, the controls into the buffer, the end with IDOK.
    virtual void CmOk();
    // IDCANCEL: the end with IDCANCEL.
    virtual void CmCancel();
    // What no table takes goes back to the dialog manager.
    win::LRESULT DefaultMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    static win::INT_PTR DialogProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    int resourceId_;
    void* transfer_ = nullptr;
    bool unhandled_ = false;
};

// An edit control of a dialog's template, found by its id when the dialog is set up.
class TEdit : virtual public TWindow {
public:
    // textLimit counts the terminator: the edit takes textLimit - 1 characters.
    TEdit(TWindow* parent, int resourceId, unsigned textLimit);

    // Made alone (outside a template) it is an "EDIT" window.
    const char* GetClassName() override;
    void SetupWindow() override;
    unsigned Transfer(void* buffer, TTransferDirection direction) override;
    std::string GetText() const;
    void SetText(const std::string& text);
    unsigned GetTextLimit() const { return textLimit_; }

private:
    unsigned textLimit_;
};

} // namespace owl
