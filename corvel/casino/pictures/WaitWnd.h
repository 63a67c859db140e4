// The small activity bar a processor shows while a blocking call runs: 31 x 5 pixels,
// eight cells filling and emptying every 200 ms while it is started.
#pragma once

#include <array>

#include "corvel/casino/processor/WaitIndicator.h"
#include "platform/afx/afx.h"

namespace corvel {

// The bar's state and its steps, apart from the window.
struct WaitBar {
    int position = -3;
    int limit = 17;
    int step = 1;

    void Tick();
    void Reset()
    {
        position = -3;
        step = 1;
    }
    static constexpr int kCells = 8;
    // The colour of cell i (0 to 7): green or yellow when lit, else red while emptying
    // and grey while filling.
    afx::COLORREF CellColour(int i) const;
    // Cell i's rectangle: x 4i to 4i + 3, y 0 to 6 (the window clips it).
    static afx::CRect CellRect(int i) { return afx::CRect(4 * i, 0, 4 * i + 3, 6); }
    void Paint(afx::CDC* dc, const afx::CRect& client) const;
};

class CWaitWnd : public afx::CWnd, public WaitIndicator {
public:
    // A visible borderless child of parent at (x, y), id 1999.
    CWaitWnd(afx::HWND parent, int x, int y);
    ~CWaitWnd() override;

    void Start() override;
    void Stop() override;
    const WaitBar& Bar() const { return bar_; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnTimer(afx::UINT_PTR id);
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }

private:
    WaitBar bar_;
};

// Makes every later MessageProcessor::Open show a CWaitWnd.
void InstallWaitWindow();

} // namespace corvel
