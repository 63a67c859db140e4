/*
 * Runs dialogs made from templates, modal or modeless, and moves values between their controls and
 * the object's members. The object travels as the creation parameter to DialogObjectProc, which
 * binds it to the window on WM_INITDIALOG and calls HandleInitDialog, where the default
 * OnInitDialog loads the controls. A modal run then pumps messages until EndDialog sets ended_ or
 * the window is gone. UpdateData drives the DDX_ and DDV_ routines through one CDataExchange, and
 * a failed check leaves DoDataExchange as a CheckFailed exception that UpdateData turns into
 * FALSE.
 */
#include "platform/afx/dialog.h"

#include <cstring>

#include "platform/afx/app.h"
#include "platform/afx/file.h"
#include "platform/afx/frame.h"

namespace afx {

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// A failed check, caught by UpdateData.
struct CheckFailed {};

// Climbs only while the window is a WS_CHILD with a parent, so an owned popup is returned itself
// and not its owner. Null gives null.
HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && win::GetParent(hwnd))
        hwnd = win::GetParent(hwnd);
    return hwnd;
}

void SetModalState(HWND owner, bool begin)
{
    // An owner without a permanent object has no modal state to keep and is passed over.
    if (auto* w = CWnd::FromHandlePermanent(owner)) {
        if (begin)
            w->BeginModalState();
        else
            w->EndModalState();
    }
}

} // namespace

INT_PTR DialogObjectProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    // A window that already has its object keeps it; otherwise the creation parameter is bound
    // here, before any handler of the object needs m_hWnd.
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) {
        wnd = reinterpret_cast<CWnd*>(lParam);
        if (!wnd)
            return TRUE;
        wnd->SubclassWindow(hwnd);
    }
    try {
        return wnd->HandleInitDialog();
    } catch (const CException& e) {
        // The exception is reported here because it must not unwind through the window system's
        // call into this procedure.
        e.ReportError();
        return TRUE;
    }
}

namespace detail {

// The flag ended is a reference because the loop reads it again while handlers run; a copy would
// never change.
void RunModalDialogObject(CWnd* self, const DialogTemplate& tmpl, CWnd* parent, const bool& ended)
{
    HWND owner = parent && parent->m_hWnd ? TopLevelOf(parent->m_hWnd) : GetActiveWindow();
    owner = TopLevelOf(owner);
    // The owner is disabled before WM_INITDIALOG, as the dialog's code expects.
    bool disable = owner && IsWindowEnabled(owner);
    // Only an owner that was enabled is disabled, and only that one is enabled again. In nested
    // dialogs the inner run therefore leaves alone an owner that someone else had disabled.
    if (disable) {
        SetModalState(owner, true);
        win::EnableWindow(owner, FALSE);
    }
    DialogTemplate shown = tmpl;
    // Without WS_VISIBLE the window stays hidden while WM_INITDIALOG fills it. If EndDialog is
    // called during that step, ended is already true below and the dialog is not shown at all.
    shown.style &= ~WS_VISIBLE;
    HWND dlg = CreateDialogIndirectParam(AfxGetInstanceHandle(), &shown, owner, &DialogObjectProc,
                                         reinterpret_cast<LPARAM>(self));
    if (dlg && !ended && IsWindow(dlg)) {
        win::ShowWindow(dlg, SW_SHOW);
        win::SetActiveWindow(dlg);
    }
    if (dlg)
        RunModal([&] { return ended || !IsWindow(dlg); });
    // The owner is enabled before the dialog is hidden and destroyed. With the owner still
    // disabled, the system would have to activate some other window when the dialog goes.
    if (disable && IsWindow(owner)) {
        win::EnableWindow(owner, TRUE);
        SetModalState(owner, false);
    }
    if (IsWindow(dlg)) {
        win::ShowWindow(dlg, SW_HIDE);
        win::DestroyWindow(dlg);
    }
    if (owner && IsWindow(owner) && win::IsWindowVisible(owner))
        win::SetActiveWindow(owner);
}

} // namespace detail

// The standard dialog keys arrive here too: IsDialogMessage turns Escape into IDCANCEL, and Enter
// into the default button's command.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* t = ui::FindDialogTemplate(MAKEINTRESOURCE(static_cast<WORD>(m_nIDTemplate)));
    if (!t)
        return -1;
    // Both are reset on each run so that one object can be shown again without ending at once on
    // the old flag.
    ended_ = false;
    result_ = -1;
    detail::RunModalDialogObject(this, *t, m_pParentWnd, ended_);
    // A window that was destroyed without EndDialog leaves result_ at -1, which is handed back as
    // IDCANCEL.
    if (!ended_)
        result_ = result_ == -1 ? IDCANCEL : result_;
    return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    ended_ = false;
    HWND h = CreateDialogParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(static_cast<WORD>(templateId)),
                               parent ? parent->m_hWnd : nullptr, &DialogObjectProc,
                               reinterpret_cast<LPARAM>(this));
    return h != nullptr;
}

// The result and the flag are stored before the window is touched, so the modal loop sees them as
// soon as the calling handler returns. It also works while m_hWnd is null.
void CDialog::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (m_hWnd)
        win::EndDialog(m_hWnd, result);
}

BOOL CDialog::HandleInitDialog()
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// A failed check keeps the dialog open, with the focus on the field in question.
void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

// No exchange takes place, so the members keep the values they had.
void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Only CheckFailed is caught; other exceptions pass on to the caller. There is no rollback:
// members stored before the failing check keep their new values.
BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (const CheckFailed&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // The last argument, 1, says that the first is a window handle and not a direction. The
    // message also keeps the default button in step, which a plain SetFocus would not do.
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // The dialog's keys (Tab, Enter, Escape, mnemonics) for the dialog and its controls.
    if (!m_hWnd || !msg)
        return FALSE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return IsDialogMessage(m_hWnd, msg);
}

HWND CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    // Cleared for each control, so that Fail does not send an edit message to a check box that
    // follows an edit field.
    m_bEditLastControl = false;
    return win::GetDlgItem(m_pDlgWnd->m_hWnd, id);
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND h = PrepareCtrl(id);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return h;
}

void CDataExchange::Fail()
{
    if (HWND c = win::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
        win::SetFocus(c);
        if (m_bEditLastControl)
            win::SendMessage(c, EM_SETSEL, 0, -1);
    }
    // Thrown even when the control is not found, so code after a failed check does not run.
    throw CheckFailed{};
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND c = dx->PrepareEditCtrl(id);
    if (!c)
        return;
    CWnd* w = CWnd::FromHandle(c);
    if (dx->m_bSaveAndValidate)
        w->GetWindowText(value);
    else
        w->SetWindowText(value);
}

// Negative numbers survive the unsigned calls because both directions ask for signed handling: -5
// is passed as 4294967291, shown as -5, and cast back to -5 on save. When the text is no integer,
// Fail throws and value stays as it was.
void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND c = dx->PrepareEditCtrl(id);
    if (!c)
        return;
    if (!dx->m_bSaveAndValidate) {
        win::SetDlgItemInt(dx->m_pDlgWnd->m_hWnd, id, static_cast<UINT>(value), TRUE);
        return;
    }
    BOOL ok = FALSE;
    UINT v = win::GetDlgItemInt(dx->m_pDlgWnd->m_hWnd, id, &ok, TRUE);
    if (!ok) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
    value = static_cast<int>(v);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND c = dx->PrepareCtrl(id);
    if (!c)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(win::SendMessage(c, BM_GETCHECK, 0, 0));
    else
        win::SendMessage(c, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    // Set first, so a group with no checked button yields -1. On load, -1 matches no index and
    // unchecks the whole group.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    HWND parent = dx->m_pDlgWnd->m_hWnd;
    // The buttons of the group: from the first one to the next WS_GROUP, in tab order.
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so only a later one ends the group.
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        // Other control types are passed over without taking an index: with a radio button, a push
        // button and a second radio button, the second radio button has index 1.
        if ((GetWindowLongPtr(h, GWL_STYLE) & 0xF) != BS_AUTORADIOBUTTON &&
            (GetWindowLongPtr(h, GWL_STYLE) & 0xF) != BS_RADIOBUTTON)
            continue;
        if (dx->m_bSaveAndValidate) {
            if (win::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            win::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
    (void)parent;
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND c = dx->PrepareEditCtrl(id);
    if (!c)
        return;
    auto* box = static_cast<CComboBox*>(CWnd::FromHandle(c));
    if (dx->m_bSaveAndValidate) {
        int sel = box->GetCurSel();
        // The low two style bits hold the combo box type. A drop-down list has no edit field, so
        // its text comes from the selected item.
        if (sel >= 0 && (box->GetStyle() & 0x3) == CBS_DROPDOWNLIST)
            box->GetLBText(sel, value);
        else
            box->GetWindowText(value);
        return;
    }
    // The first item that starts with the text; an editable box shows the text anyway.
    if (box->SelectString(-1, value) == CB_ERR)
        box->SetWindowText(value);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND c = dx->PrepareCtrl(id);
    if (!c)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(win::SendMessage(c, CB_GETCURSEL, 0, 0));
    else
        win::SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Call it right after the DDX_ routine of the same field, since it works on the last prepared
// control. A combo box needs its own message to limit the edit inside it. With max 8, a text of 8
// characters passes and one of 9 fails.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max)
{
    HWND c = win::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl);
    if (!dx->m_bSaveAndValidate) {
        if (c) {
            char cls[32] = {};
            win::GetClassName(c, cls, sizeof cls);
            win::SendMessage(c, CString(cls).CompareNoCase("COMBOBOX") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT,
                             static_cast<WPARAM>(max), 0);
        }
        return;
    }
    if (value.GetLength() > max) {
        CString t;
        t.Format("Enter no more than %d characters.", max);
        AfxMessageBox(t, MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

// Both bounds are allowed: for 1 to 10, 10 passes and 11 fails. Nothing is checked on load.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max)
{
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString t;
    t.Format("Enter an integer between %d and %d.", min, max);
    AfxMessageBox(t, MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}

} // namespace afx
