// vetrel's frame: caption and system menu without a sizing border, the menu of effect
// switches and help, the status bar, and the application palette the view hands it.
#pragma once

#include "platform/afx/afx.h"

namespace vetrel {

inline constexpr int kFrameWidth = 650, kFrameHeight = 508;

// The switches of the "&Effects" menu, read by the view (all on at start).
struct Switches {
    bool sound = true;
    bool voice = true;
    bool animation = true;
};

class CMainFrame : public afx::CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    afx::BOOL PreCreateWindow(afx::CREATESTRUCT& cs) override;

    Switches switches;
    afx::CPalette* palette = nullptr; // the application palette, not owned (the view's picture)
    afx::CStatusBar statusBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(afx::LPCREATESTRUCT cs);
    afx::BOOL OnQueryNewPalette();
    void OnPaletteChanged(afx::CWnd* focus);
    void OnSounds();
    void OnSpeech();
    void OnAnimation();
    void OnRules();
    void OnClose();
    void OnDestroy();

private:
    bool Flip(afx::UINT command, bool& value);
    // Selects the palette into a client DC, realizes it and repaints when entries changed.
    afx::BOOL Realize(bool background);
};

} // namespace vetrel
