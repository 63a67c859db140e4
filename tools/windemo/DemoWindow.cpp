/*
 * Makes a window whose whole state is one heap object, built when the window is created and
 * reached through the window's user data. The window procedure passes that object to the painting
 * and mouse code: a press draws its mark at once and also stores it, so that each later repaint
 * can draw it again. The picture is built once as 8-bit indices with two colour tables, one of
 * real colours and one of palette indices, and both are drawn on each paint. The tune restarts
 * itself through the notification it sends when it ends. Destroying the window stops the sounds,
 * frees the object and ends the message loop.
 */
#include "tools/windemo/DemoWindow.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/media/media.h"
#include "platform/win/user.h"

namespace windemo {
namespace {

using namespace win;

constexpr int kClientW = 640, kClientH = 480;
constexpr int kPictureW = 128, kPictureH = 96; // the DIB; drawn at 1x and at 2x
constexpr POINT kPictureAt{24, 150}, kStretchedAt{200, 150};
constexpr COLORREF kColours[] = {RGB(224, 64, 64),  RGB(64, 176, 64),  RGB(64, 96, 224),
                                 RGB(224, 192, 32), RGB(192, 64, 192), RGB(32, 192, 192)};

struct Mark {
    RECT rect;
    COLORREF colour;
    bool framed;
};

// Everything the window holds, owned for its lifetime (GWLP_USERDATA).
struct Demo {
    std::string folder;
    HFONT sans = nullptr, serif = nullptr;
    HPALETTE palette = nullptr;
    std::vector<uint8_t> header;         // BITMAPINFOHEADER and 256 RGBQUADs
    std::vector<uint8_t> pictureIndices; // the same header with 256 WORD palette indices
    std::vector<uint8_t> bits;           // bottom-up rows
    std::vector<Mark> marks;
    // Counts presses; its remainder by 6 picks the colour, so the seventh mark has the first
    // colour again.
    int next = 0;
    // True only when the sequencer opened the file; playing, repeating and closing all depend on
    // it.
    bool tuneOpen = false;
};

// Writes the low byte first, as the bitmap and palette structures need: 0x300 becomes the bytes 00
// 03.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The picture's colours: a sunset ramp in 0..127, a sea ramp in 128..255.
COLORREF Entry(int i)
{
    // No channel passes 255 in either ramp: the last sunset entry is (255, 207, 103) and the last
    // sea entry is (41, 167, 247).
    if (i < 128)
        return RGB(255, 80 + i, 40 + i / 2);
    int k = i - 128;
    return RGB(10 + k / 4, 40 + k, 120 + k);
}

// Fills the palette, both header blocks and the pixels. The byte offsets are those of
// BITMAPINFOHEADER, whose colour table starts at 40, and of LOGPALETTE, whose entries start at 4.
void BuildPicture(Demo& d)
{
    d.header.assign(40 + 256 * 4, 0);
    Put32(d.header, 0, 40);
    Put32(d.header, 4, kPictureW);
    Put32(d.header, 8, kPictureH); // bottom-up
    Put16(d.header, 12, 1);
    Put16(d.header, 14, 8);
    Put32(d.header, 32, 256);
    std::vector<uint8_t> logPalette(4 + 256 * 4, 0);
    Put16(logPalette, 0, 0x300);
    Put16(logPalette, 2, 256);
    for (int i = 0; i < 256; ++i) {
        COLORREF c = Entry(i);
        size_t at = 40 + static_cast<size_t>(i) * 4;
        // The bitmap's table stores blue, green, red, while the palette's entries store red,
        // green, blue, so the same colour is written in two orders.
        d.header[at] = GetBValue(c);
        d.header[at + 1] = GetGValue(c);
        d.header[at + 2] = GetRValue(c);
        size_t p = 4 + static_cast<size_t>(i) * 4;
        logPalette[p] = GetRValue(c);
        logPalette[p + 1] = GetGValue(c);
        logPalette[p + 2] = GetBValue(c);
    }
    d.palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(logPalette.data()));
    // DIB_PAL_COLORS: entry i is palette index i.
    d.pictureIndices.assign(40 + 256 * 2, 0);
    // Both blocks share the 40 header bytes and differ only in the table after them.
    std::memcpy(d.pictureIndices.data(), d.header.data(), 40);
    for (int i = 0; i < 256; ++i)
        Put16(d.pictureIndices, 40 + static_cast<size_t>(i) * 2, static_cast<uint32_t>(i));
    // Sky above, sea below, a sun on the horizon. Row 0 of the bits is the bottom row.
    const int stride = (kPictureW + 3) & ~3;
    d.bits.assign(static_cast<size_t>(stride) * kPictureH, 0);
    for (int y = 0; y < kPictureH; ++y) {
        // `y` counts from the top of the picture, so it is turned over here: y = 0 goes to row 95,
        // the last in memory.
        uint8_t* row = d.bits.data() + static_cast<size_t>(kPictureH - 1 - y) * stride;
        for (int x = 0; x < kPictureW; ++x) {
            int dx = x - kPictureW / 2, dy = y - kPictureH / 2;
            // The sun is tested only above the horizon, so half a disc shows, in the brightest
            // sunset entry. The sky runs from 0 to 94. The sea starts at 128 and adds 6 in every
            // other 8-pixel column: x = 8, y = 60 gives 128 + 24 + 6 = 158.
            if (y < kPictureH / 2)
                row[x] = dx * dx + dy * dy < 18 * 18 ? 127 : static_cast<uint8_t>(y * 2);
            else
                row[x] = static_cast<uint8_t>(128 + ((y - kPictureH / 2) * 2 + (x / 8 % 2) * 6));
        }
    }
}

const BITMAPINFO* Info(const std::vector<uint8_t>& block)
{
    return reinterpret_cast<const BITMAPINFO*>(block.data());
}

// FrameRect draws a line one pixel wide, so three rectangles, each a pixel further in, make a
// frame three pixels thick.
void DrawMark(HDC dc, const Mark& m)
{
    HBRUSH b = CreateSolidBrush(m.colour);
    if (m.framed) {
        for (int i = 0; i < 3; ++i) {
            RECT r{m.rect.left + i, m.rect.top + i, m.rect.right - i, m.rect.bottom - i};
            FrameRect(dc, &r, b);
        }
    } else {
        FillRect(dc, &m.rect, b);
    }
    DeleteObject(b);
}

void Paint(HWND hwnd, Demo& d)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    // The first font is kept and put back before EndPaint, so neither of the demo's fonts is still
    // selected when it is deleted.
    HGDIOBJ oldFont = SelectObject(dc, d.sans);
    SetTextColor(dc, RGB(0, 0, 128));
    const char* title = "Platform demo";
    TextOut(dc, 24, 20, title, static_cast<int>(std::strlen(title)));
    SelectObject(dc, d.serif);
    SetTextColor(dc, RGB(128, 0, 0));
    const char* line = "Click to draw and hear a click; Escape quits.";
    TextOut(dc, 24, 70, line, static_cast<int>(std::strlen(line)));
    SelectObject(dc, oldFont);

    // Must come before the stretched picture, whose table holds only indices into the palette
    // selected in the device context.
    HPALETTE oldPalette = SelectPalette(dc, d.palette, FALSE);
    RealizePalette(dc);
    SetDIBitsToDevice(dc, kPictureAt.x, kPictureAt.y, kPictureW, kPictureH, 0, 0, 0, kPictureH, d.bits.data(),
                      Info(d.header), DIB_RGB_COLORS);
    StretchDIBits(dc, kStretchedAt.x, kStretchedAt.y, 2 * kPictureW, 2 * kPictureH, 0, 0, kPictureW,
                  kPictureH, d.bits.data(), Info(d.pictureIndices), DIB_PAL_COLORS, SRCCOPY);
    SelectPalette(dc, oldPalette, FALSE);
    // Drawn in the order they were made, so later marks cover earlier ones just as they did when
    // pressed.
    for (const Mark& m : d.marks)
        DrawMark(dc, m);
    EndPaint(hwnd, &ps);
}

void Press(HWND hwnd, Demo& d, int x, int y, bool framed)
{
    // Returns at once while the sound plays, and stays silent when the file is missing.
    PlaySound((d.folder + "/click.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    Mark m{RECT{x - 30, y - 20, x + 30, y + 20}, kColours[d.next++ % 6], framed};
    // Stored as well as drawn, because the next repaint would otherwise lose it.
    d.marks.push_back(m);
    // Drawn at once, outside WM_PAINT; the layer shows it without waiting for the loop.
    HDC dc = GetDC(hwnd);
    DrawMark(dc, m);
    ReleaseDC(hwnd, dc);
}

void PlayTune(HWND hwnd)
{
    // Returns while the tune plays; `notify` makes its end arrive at this window as MM_MCINOTIFY.
    mciSendString("play tune from 0 notify", nullptr, 0, hwnd);
}

// Null before WM_CREATE has stored the object and again after WM_DESTROY, which is why the
// handlers test it.
Demo* Of(HWND hwnd)
{
    return reinterpret_cast<Demo*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Demo* d = Of(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto owned = std::make_unique<Demo>();
        // Copies the path, so the caller's string has to last only until CreateWindowEx returns.
        owned->folder = static_cast<const char*>(cs->lpCreateParams);
        owned->sans = CreateFont(-36, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, "Arial");
        owned->serif = CreateFont(-22, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                  VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
        BuildPicture(*owned);
        std::string open = "open \"" + owned->folder + "/tune.mid\" type sequencer alias tune";
        owned->tuneOpen = mciSendString(open.c_str(), nullptr, 0, nullptr) == 0;
        // The window owns the object from here. `d` was read before this and is still null, so the
        // next line fetches the pointer again.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
        if (Of(hwnd)->tuneOpen)
            PlayTune(hwnd);
        return 0;
    }
    case WM_PAINT:
        if (d)
            Paint(hwnd, *d);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (d)
            Press(hwnd, *d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), msg == WM_RBUTTONDOWN);
        return 0;
    case MM_MCINOTIFY:
        // The tune played to its end: from the top again. Stopped or replaced: leave it.
        if (wParam == MCI_NOTIFY_SUCCESSFUL && d && d->tuneOpen)
            PlayTune(hwnd);
        return 0;
    case WM_KEYDOWN:
        // DestroyWindow runs the WM_DESTROY case before it returns, so `d` must not be used after
        // it.
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (d) {
            if (d->tuneOpen)
                mciSendString("close tune", nullptr, 0, nullptr);
            PlaySound(nullptr, nullptr, 0);
            DeleteObject(d->sans);
            DeleteObject(d->serif);
            DeleteObject(d->palette);
            // Cleared before the delete, so messages that still follow WM_DESTROY find null and
            // not a freed object.
            SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
            delete d;
        }
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

HWND CreateDemoWindow(HINSTANCE instance, const std::string& folder)
{
    // Runs once, on the first call, and its result is kept: if registering fails, later calls
    // return null too.
    static const bool registered = [instance] {
        WNDCLASS wc;
        wc.lpfnWndProc = DemoProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = "WinDemo";
        return RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    RECT r{0, 0, kClientW, kClientH};
    // Grows the rectangle from the wanted client area to the outer size. Its left and top become
    // negative, hence the subtractions below.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowEx(0, "WinDemo", "Platform demo - click to draw, Escape quits", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          instance, const_cast<char*>(folder.c_str()));
}

} // namespace windemo
