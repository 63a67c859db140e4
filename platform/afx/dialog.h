// Dialogs from the program's templates, with data exchange between controls and
// members (DoDataExchange, UpdateData and the DDX_/DDV_ routines).
#pragma once

#include "platform/afx/controls.h"

namespace afx {

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
private:
    using CWnd::Create; // a dialog is made from its template

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_nIDTemplate(templateId), m_pParentWnd(parent)
    {
    }

    // Runs the dialog modally; the code of the last EndDialog, or -1 when it could not
    // be made. Without a parent the active window owns it and is disabled meanwhile.
    virtual INT_PTR DoModal();
    // A modeless dialog; false when it could not be made.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Any code; a second call replaces the first, and the handler that calls it runs on.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    // Controls to members (save) or members to controls; false when a check failed
    // (its box was shown and its field has the focus).
    BOOL UpdateData(BOOL save = TRUE);
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDTemplate = 0;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL HandleInitDialog() override;
    bool ended_ = false;
    INT_PTR result_ = -1;
};

// The pass of one DoDataExchange: the direction and the control in work.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
    // The control for an id (its window), remembered for a failing check.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the pass: focus on the last control (its text selected), UpdateData false.
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// value: the index of the checked button of the group that starts at id, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// On load it limits the last edit to max characters; on save a longer text fails.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);

namespace detail {
// Makes the dialog of the template for the object and runs it modally until ended
// becomes true or the window goes. The owner (parent's top-level window, else the
// active window) is disabled meanwhile.
void RunModalDialogObject(CWnd* self, const DialogTemplate& tmpl, CWnd* parent, const bool& ended);
} // namespace detail

} // namespace afx
