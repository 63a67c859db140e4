// The horse race's main window: the game's state (its rules), the screen drawn from the
// bitmaps, the sounds, the intro race of the first paint, the menu and the close check.
#pragma once

#include <memory>

#include "games/horse/HorseRules.h"
#include "games/horse/Sounds.h"
#include "games/horse/WindowScreen.h"
#include "platform/owl/owl.h"

namespace horse {

inline constexpr int kMainMenuId = 300;

class THorseWindow : public owl::TFrameWindow {
public:
    OWL_DECLARE_RESPONSE_TABLE(THorseWindow)
    bool CanClose() override;
    const char* GetClassName() override;
    void GetWindowClass(win::WNDCLASS& wc) override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

    // Without a draw source the rules seed their generator from the calendar time.
    THorseWindow(owl::TWindow* parent, const char* title, std::unique_ptr<DrawSource> draws = nullptr);
    ~THorseWindow() override;

    HorseRules& Rules() { return rules_; }
    // What the rules draw on (for tests and the benchmark).
    HorseScreen& Screen() { return screen_; }

private:
    void CmCommand(win::UINT id);
    void EvLButtonDown(win::UINT modKeys, owl::TPoint& point);
    void EvChar(win::UINT key, win::UINT repeatCount, win::UINT flags);
    // The system passes the version check: 3.95 or later.
    static bool VersionSupported();
    // The intro race of the first paint; its length in milliseconds.
    int32_t RunIntro();

    HorsePictures pictures_;
    HorseSounds sounds_;
    WindowScreen screen_;
    HorseRules rules_;
    // Cleared by a failed version check: the close check then asks nothing.
    bool versionPassed_ = true;
};

} // namespace horse
