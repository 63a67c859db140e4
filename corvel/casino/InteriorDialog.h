// The lobby, the casino's main window: it runs the entrance, turns the entrance's code
// into a message or opens, and owns the session's processor, local server, practice
// account and music until it ends. Its face shows the interior picture centred.
#pragma once

#include <memory>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/pictures/DibBitmap.h"

namespace corvel {

class InteriorDialog : public afx::CDialog {
public:
    explicit InteriorDialog(CasinoSession& session);
    ~InteriorDialog() override;
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

    // The message the lobby shows for an entrance code (false: none, the lobby opens or
    // ends silently); played sound first when one belongs to it.
    static bool EntranceMessage(int code, afx::CString& text, afx::UINT& caption, const char*& ref,
                                afx::UINT& icon);

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnClose();
    void OnDestroy();
    void OnHelp() { ShowHelp(0, m_hWnd); }
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }
    afx::HCURSOR OnQueryDragIcon() { return icon_; }

private:
    bool RecordFileWritable() const;
    void Open();

    CasinoSession& s_;
    afx::HICON icon_ = nullptr;
    std::unique_ptr<CDibBitmap> background_;
    bool built_ = false;
};

} // namespace corvel
