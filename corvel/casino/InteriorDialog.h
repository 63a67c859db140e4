// The lobby, the casino's main window: it runs the entrance, turns the entrance's code
// into a message or opens: the interior with its four doors (games, cashier, help, exit)
// lit under the pointer, the close button, the mode plate and sign, and the game list
// rising from the games door. It owns the session's processor, local server, practice
// account and music until it ends; the whole window is a handle for moving it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/GameKinds.h"
#include "corvel/casino/pictures/PictureButton.h"

namespace corvel {

// The game start's command line: "%s /NAME:%s /PORT:%d %s /IPADR:%s /PASS:%s /PATH:%s".
std::string GameCommandLine(const std::string& program, const std::string& user, int port, bool practice,
                            const std::string& address, const std::string& password, const std::string& path);

// The cashier door's window: the Ecash window, run modally (ecash/EcashWindow.cpp).
void RunEcashWindow(afx::CWnd* lobby);

class InteriorDialog : public afx::CDialog {
public:
    explicit InteriorDialog(CasinoSession& session);
    ~InteriorDialog() override;
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

    // The message the lobby shows for an entrance code (false: none, the lobby opens or
    // ends silently).
    static bool EntranceMessage(int code, afx::CString& text, afx::UINT& caption, const char*& ref,
                                afx::UINT& icon);

    // The row of the game list at a client point, -1 outside it.
    int RowAt(afx::CPoint p) const;
    afx::CRect RowRect(int row) const;
    void StartGame(int row);

    bool busy = false;
    bool listShown = false;
    std::array<bool, kMaxGameRows> rowLit{};
    afx::CRect listRect;
    bool built = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnClose();
    void OnDestroy();
    void OnHelp() { ShowHelp(0, m_hWnd); }
    void OnMouseMove(afx::UINT flags, afx::CPoint p);
    void OnLButtonDown(afx::UINT flags, afx::CPoint p);
    void OnLButtonUp(afx::UINT flags, afx::CPoint p);
    void OnTimer(afx::UINT_PTR id);
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }
    afx::HCURSOR OnQueryDragIcon() { return icon_; }
    afx::BOOL OnQueryNewPalette();
    void OnPaletteChanged(afx::CWnd* focus);

private:
    bool RecordFileWritable() const;
    void Open();
    void Build();
    void DrawRow(afx::CDC* dc, int row, CFrameStrip* strip);
    void RaiseList();
    int Rows() const;
    bool RealizeOwnPalette();
    void SelectOwnPalette(afx::CDC& dc);

    CasinoSession& s_;
    afx::HICON icon_ = nullptr;
    std::unique_ptr<CDibBitmap> background_;
    std::unique_ptr<CPictureButton> close_;
    std::array<std::unique_ptr<CPictureButton>, 4> doors_; // games, cashier, help, exit
    std::unique_ptr<CFrameStrip> plates_, litPlates_, pressedPlates_, modePlate_, modeSign_;
    std::unique_ptr<CDibBitmap> gameList_;
    afx::CPalette* palette_ = nullptr;
    bool dragging_ = false;
    afx::CPoint dragFrom_;
    bool starting_ = false; // inside StartGame: a GO may be waiting
};

// The update offer of a refused game start (dialog 214).
struct OfferTexts {
    std::string message, url, pass, user;
};
// The answer without its padding blanks from its seventh character, the tags "<Comment",
// "<URL", "<Pass", "<User" each valued and removed with its ">", leading blanks dropped, the
// comment after the text.
OfferTexts ParseOffer(std::string_view answer);

class ServerNotificationDialog : public afx::CDialog {
public:
    explicit ServerNotificationDialog(afx::CWnd* parent);
    void ParseOffer(std::string_view answer) { texts = corvel::ParseOffer(answer); }
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    OfferTexts texts;

protected:
    DECLARE_MESSAGE_MAP()
    void OnDownload();
};

} // namespace corvel
