/*
 * Passes drawing calls on to the held DC. TClientDC gets its DC from the window when made and
 * releases it when destroyed, so it keeps the window handle for ReleaseDC.
 */
#include "platform/owl/dc.h"

namespace owl {

bool TDC::TextOut(int x, int y, std::string_view text)
{
    return win::TextOut(hdc_, x, y, text.data(), static_cast<int>(text.size())) != win::FALSE;
}

win::COLORREF TDC::SetTextColor(win::COLORREF colour)
{
    return win::SetTextColor(hdc_, colour);
}

int TDC::SetBkMode(int mode)
{
    return win::SetBkMode(hdc_, mode);
}

win::HGDIOBJ TDC::SelectObject(win::HGDIOBJ object)
{
    return win::SelectObject(hdc_, object);
}

TClientDC::TClientDC(win::HWND hwnd) : hwnd_(hwnd)
{
    hdc_ = win::GetDC(hwnd);
}

TClientDC::~TClientDC()
{
    if (hdc_)
        win::ReleaseDC(hwnd_, hdc_);
}

} // namespace owl
