// The small activity bar a processor shows while a blocking call runs. The processor
// asks a factory for it in Open, so the bar's drawing lives with the program that shows
// it; until the program installs its own, a window that only counts its starts stands in.
#pragma once

#include <functional>
#include <memory>

#include "platform/kernel/types.h"

namespace corvel {

inline constexpr int kWaitWndId = 1999;
inline constexpr int kWaitWndWidth = 31;
inline constexpr int kWaitWndHeight = 5;

class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

using WaitIndicatorFactory = std::function<std::unique_ptr<WaitIndicator>(win::HWND parent, int x, int y)>;

// Replaces the factory every later Open uses; an empty one restores the stand-in.
void SetWaitIndicatorFactory(WaitIndicatorFactory factory);
std::unique_ptr<WaitIndicator> MakeWaitIndicator(win::HWND parent, int x, int y);

// The stand-in: a visible borderless child window 31 x 5, id 1999, counting calls.
class RecordingWaitWindow : public WaitIndicator {
public:
    RecordingWaitWindow(win::HWND parent, int x, int y);
    ~RecordingWaitWindow() override;
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    win::HWND Window() const { return hwnd; }
    int starts = 0;
    int stops = 0;

private:
    win::HWND hwnd = nullptr;
};

} // namespace corvel
