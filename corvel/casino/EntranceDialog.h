// The entrance: the casino's front with its door. It reaches the dispatcher and the
// casino server, opens its door (clicked, or by itself after about 12 s), zooms in and
// runs the login road, whose result code ends it.
#pragma once

#include <memory>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/pictures/DibBitmap.h"
#include "corvel/casino/pictures/PictureButton.h"

namespace corvel {

// The part of the background the zoom shows at a step (20 down to 7), as stretched into
// the whole picture.
layout::Rect ZoomSource(int zoomStep, int width, int height);

class EntranceDialog : public afx::CDialog {
public:
    EntranceDialog(CasinoSession& session, afx::CWnd* lobby);
    ~EntranceDialog() override;

    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }
    afx::CPalette* SetPalette(afx::CPalette* palette);

    // The login road (after the zoom): its code ends the entrance.
    void EnterCasino();
    int zoomStep = 20;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    afx::HCURSOR OnQueryDragIcon() { return icon_; }
    afx::BOOL OnSetCursor(afx::CWnd*, afx::UINT, afx::UINT) { return afx::TRUE; }
    void OnMouseMove(afx::UINT flags, afx::CPoint p);
    void OnLButtonDown(afx::UINT flags, afx::CPoint p);
    void OnTimer(afx::UINT_PTR id);
    void OnDoor();
    void OnClose();
    void OnHelp();
    void OnDestroy();
    afx::BOOL OnQueryNewPalette();
    void OnPaletteChanged(afx::CWnd* focus);
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }

private:
    void ReachServers();
    void DemoStep();
    void ZoomStep();
    int Road();
    void CheckMailAndTerms();
    bool RealizeOwnPalette();
    void SetTitle(const afx::CString& text) { SetWindowText(text); }

    CasinoSession& s_;
    afx::HICON icon_ = nullptr;
    afx::HCURSOR doorCursor_ = nullptr, reportCursor_ = nullptr;
    std::unique_ptr<CDibBitmap> background_;
    afx::CDC offscreen_;
    afx::CBitmap offscreenBitmap_;
    afx::CBitmap* oldOffscreen_ = nullptr;
    std::unique_ptr<CPictureButton> keyButton_;
    int titleStep_ = 0;
    int demoTicks_ = 0;
    bool zooming_ = false;
    afx::CPalette* palette_ = nullptr;
    afx::CWnd* lobby_ = nullptr;
};

} // namespace corvel
