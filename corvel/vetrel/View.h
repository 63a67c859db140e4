// The roulette table: the one view of vetrel's frame, 640 x 462. It owns the game
// objects, turns clicks and keys into bets, runs a spin on three timers (ball and wheel,
// chip sweep, message ticker) and shows results, history, sounds and voices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corvel/casino/pictures/BitmapFont.h"
#include "corvel/casino/pictures/PictureButton.h"
#include "corvel/casino/pictures/SpriteStrip.h"
#include "corvel/vetrel/FlcPlayer.h"
#include "corvel/vetrel/MainFrame.h"
#include "corvel/vetrel/TextPanel.h"
#include "corvel/vetrel/rules/BetBoard.h"
#include "corvel/vetrel/rules/ChipTray.h"
#include "corvel/vetrel/table/TableProtocol.h"
#include "platform/afx/afx.h"

namespace vetrel {

inline constexpr unsigned kBallTimer = 1, kSweepTimer = 2, kTickerTimer = 3;
inline constexpr unsigned kBallTickMs = 75, kSweepTickMs = 175, kTickerTickMs = 150;
inline constexpr const char* kAlphabetFile = "res\\r_alph.bmp";

class CVetrelView : public afx::CView {
    DECLARE_DYNCREATE(CVetrelView)
public:
    CVetrelView();
    ~CVetrelView() override;

    void OnInitialUpdate() override;
    void OnDraw(afx::CDC* dc) override;
    afx::BOOL PreCreateWindow(afx::CREATESTRUCT& cs) override;

    // Makes the table's connection on the first paint; tests give their own line.
    static std::function<std::unique_ptr<TableProtocol>()>& ProtocolFactory();
    // Cancels a blocked call: 0 when one was cancelled.
    int CancelBlocking();

    // Drawing (Draw.cpp), on `screen` (the view's DC with the palette selected).
    void DrawStakes(afx::CDC* screen);
    void DrawTray(afx::CDC* screen);
    // A placed stack of `amount` centred on (x, y), at most nine chips; a chip sound per
    // chip when asked (and sound effects are on).
    void DrawStack(afx::CDC* target, int x, int y, int32_t amount, bool sounds);
    void DrawMarker(afx::CDC* screen, int number);
    void DrawResults(afx::CDC* screen);
    void DrawHistory(afx::CDC* screen);
    void DrawNoise(afx::CDC* screen);
    // One step of the message ticker in the panel's bottom line.
    void DrawTicker(afx::CDC* screen);
    // The whole table (background, tray and panel, stakes, results, wheel, button).
    void PaintTable(afx::CDC* screen);

    Switches& EffectSwitches();
    bool BettingOpen() const { return spinButton && spinButton->enabled == 1; }

    // The game and its pictures; read by tests.
    BetBoard board;
    ChipTray tray;
    std::unique_ptr<TableProtocol> table;
    CFlcPlayer wheel, ring;
    std::unique_ptr<corvel::CDibBitmap> background;
    std::unique_ptr<corvel::CPictureButton> spinButton;
    std::unique_ptr<CTextPanel> panel;
    std::unique_ptr<corvel::CBitmapFont> digits;
    std::unique_ptr<corvel::CSpriteStrip> ball, trayChips, placedChips, marker;
    // The clean bet area, its work buffer, the tray's background (with the stakes under
    // it) and work buffer, the panel's work buffer.
    std::unique_ptr<corvel::CDibBitmap> betClean, betWork, trayBack, trayWork, panelWork;
    std::vector<uint8_t> history;
    std::string ticker;
    int sweepPosition = 1;
    int spinTicks = 0;
    int ballFrame = 0;
    bool firstPaintDone = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnMouseMove(afx::UINT flags, afx::CPoint point);
    void OnLButtonDown(afx::UINT flags, afx::CPoint point);
    void OnLButtonUp(afx::UINT flags, afx::CPoint point);
    void OnRButtonDown(afx::UINT flags, afx::CPoint point);
    void OnRButtonUp(afx::UINT flags, afx::CPoint point);
    void OnKeyDown(afx::UINT key, afx::UINT repeat, afx::UINT flags);
    void OnTimer(afx::UINT_PTR id);
    afx::BOOL OnSetCursor(afx::CWnd* wnd, afx::UINT hitTest, afx::UINT message);
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }
    void OnDestroy();

private:
    void FirstPaint(afx::CDC* dc);
    void Spin();
    void BallTick();
    void EndOfSpin();
    void SweepTick();
    void CheckTableState();
    void RefuseBet(const char* caption);
    int Box(const char* text, const char* caption, afx::UINT type);
    void Play(const std::string& file, bool sync) const;
    void Status(afx::UINT id);
    void RedrawTray();
    bool OverSpinArea(afx::CPoint p) const;
    afx::CPalette* Palette() const { return background ? background->palette : nullptr; }
    CMainFrame* FrameOf() const;

    afx::HCURSOR handCursor_ = nullptr;
    afx::HCURSOR cursor_ = nullptr;
    layout::Point lastBall_{-100, -100};
    uint32_t noiseSeed_ = 1;
};

} // namespace vetrel
