// Thin objects over the controls and menus; FromHandle hands out the object of a
// control's kind, so a dialog item can be used as its class.
#pragma once

#include "platform/afx/wnd.h"

namespace afx {

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void GetSel(int& start, int& end) const;
    // Packs both positions into one value, the start in the low word and the end in the high word:
    // a selection from 3 to 7 gives 0x00070003. Positions above 65535 do not fit this form.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0)); }
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, start, end); }
    // With nothing selected the text goes in at the caret. undo decides whether the user can take
    // the change back.
    void ReplaceSel(LPCTSTR text, BOOL undo = FALSE)
    {
        SendMessage(EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text));
    }
    // A limit of 0 means the control's own maximum, not an empty field. The limit holds for what
    // the user enters, not for text set by the program.
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max), 0); }
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max, 0); }
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // 0 is unchecked, 1 checked and 2 the undetermined state of a three-state button.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0); }
};

// Indexes count from 0. Failures come back as the control's negative codes, such as CB_ERR (-1),
// so test a result before using it as an index.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // A sorted box puts the item in its sorted place, so use the returned index instead of
    // assuming the end.
    int AddString(LPCTSTR text)
    {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Does not sort, even in a sorted box; an index of -1 appends.
    int InsertString(int index, LPCTSTR text)
    {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL, 0, 0)); }
    // -1 clears the selection and returns CB_ERR although it worked. The parent gets no
    // CBN_SELCHANGE for a change made this way.
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0));
    }
    void GetLBText(int index, CString& out) const;
    // The search begins after start and wraps around; -1 covers the list from the top. The whole
    // text must match, without regard to case.
    int FindStringExact(int start, LPCTSTR text) const
    {
        return static_cast<int>(
            SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Unlike FindStringExact, this accepts an item that merely begins with the text, and selects
    // it.
    int SelectString(int start, LPCTSTR text)
    {
        return static_cast<int>(
            SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
    BOOL LimitText(int max)
    {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max), 0));
    }
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

// A menu handle; a menu loaded or made here is destroyed with the object unless it
// was given to a window.
class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    // Two copies would both destroy the same menu handle.
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);
    bool Attach(HMENU menu);
    HMENU Detach();
    BOOL LoadMenu(UINT id);
    BOOL CreateMenu() { return Attach(win::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(win::CreatePopupMenu()); }
    BOOL DestroyMenu();

    UINT CheckMenuItem(UINT item, UINT flags) { return win::CheckMenuItem(m_hMenu, item, flags); }
    UINT EnableMenuItem(UINT item, UINT flags)
    {
        // A missing item gives -1, which reaches the caller as 0xFFFFFFFF.
        return static_cast<UINT>(win::EnableMenuItem(m_hMenu, item, flags));
    }
    UINT GetMenuState(UINT item, UINT flags) const { return win::GetMenuState(m_hMenu, item, flags); }
    int GetMenuItemCount() const { return win::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int pos) const { return win::GetMenuItemID(m_hMenu, pos); }
    // The submenu remains part of this menu and is destroyed with it.
    CMenu* GetSubMenu(int pos) const { return FromHandle(win::GetSubMenu(m_hMenu, pos)); }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr)
    {
        return win::AppendMenu(m_hMenu, flags, id, text);
    }
    BOOL ModifyMenu(UINT pos, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr)
    {
        return win::ModifyMenu(m_hMenu, pos, flags, id, text);
    }
    BOOL DeleteMenu(UINT pos, UINT flags) { return win::DeleteMenu(m_hMenu, pos, flags); }
    // The choice reaches owner as WM_COMMAND unless flags hold TPM_RETURNCMD.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr)
    {
        return win::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
    }

private:
    bool owned_ = false;
};

} // namespace afx
