// Device contexts: TDC over a DC it does not own (the paint DC), TClientDC over a
// window's client area for drawing outside WM_PAINT. What TDC does not wrap is drawn
// through the drawing layer's calls on GetHDC().
#pragma once

#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/win/user.h"

namespace owl {

class TDC {
public:
    explicit TDC(win::HDC hdc) : hdc_(hdc) {}
    virtual ~TDC() = default;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    win::HDC GetHDC() const { return hdc_; }
    operator win::HDC() const { return hdc_; }

    bool TextOut(int x, int y, std::string_view text);
    win::COLORREF SetTextColor(win::COLORREF colour);
    int SetBkMode(int mode);
    win::HGDIOBJ SelectObject(win::HGDIOBJ object);

protected:
    TDC() = default;
    win::HDC hdc_ = nullptr;
};

class TClientDC : public TDC {
public:
    explicit TClientDC(win::HWND hwnd);
    ~TClientDC() override;

private:
    win::HWND hwnd_;
};

} // namespace owl
