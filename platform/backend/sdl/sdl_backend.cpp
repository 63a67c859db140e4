#include "platform/backend/sdl/sdl_backend.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/sdl/display_watch.h"
#include "platform/kernel/clock.h"
#include "platform/win/activation.h"
#include "platform/win/backend.h"
#include "platform/win/cursor_image.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace win {
namespace {

struct KeyMap {
    SDL_Keycode key;
    UINT vk;
};
constexpr KeyMap kKeyMap[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

UINT VirtualKey(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<UINT>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<UINT>(k - SDLK_KP_1);
    if (k == SDLK_KP_0)
        return VK_NUMPAD0;
    for (const KeyMap& m : kKeyMap)
        if (m.key == k)
            return m.vk;
    return 0;
}

struct CursorMap {
    WORD id;
    SDL_SystemCursor cursor;
};
constexpr CursorMap kCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},   {32513, SDL_SYSTEM_CURSOR_IBEAM},
    {32514, SDL_SYSTEM_CURSOR_WAIT},    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {32646, SDL_SYSTEM_CURSOR_SIZEALL}, {32648, SDL_SYSTEM_CURSOR_NO},
    {32649, SDL_SYSTEM_CURSOR_HAND},    {32650, SDL_SYSTEM_CURSOR_WAITARROW},
};

// A real window shows the layer's composed picture through a streaming texture that
// keeps the last frame; drawing uploads only the rectangles it changed.
struct RealWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    POINT placedAt{INT32_MIN, INT32_MIN};
    bool shown = false;
    // Shown again even when nothing was drawn (exposed, shown, resized).
    bool forcePresent = true;
    std::vector<RECT> uploads; // since TakeUploads last looked
    // A menu bar's strip sits above the client picture in the real window: the window
    // manager draws the caption and frame, the layer draws the bar.
    int bar = 0;
    uint64_t barVersion = 0;
    // A drop-down list, a menu or a tip: shown beside the active window, never active.
    bool popup = false;
};

// A captionless topmost tool window is a popup of the active window (a drop-down list,
// a menu, a tip): the layer shows it without activating it and the keyboard stays
// where it was.
bool IsPopup(HWND hwnd, DWORD style)
{
    const auto ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && (ex & WS_EX_TOPMOST) &&
           (ex & WS_EX_TOOLWINDOW);
}

void DestroyRealWindow(RealWindow& rw)
{
    if (rw.texture)
        SDL_DestroyTexture(rw.texture);
    if (rw.renderer)
        SDL_DestroyRenderer(rw.renderer);
    SDL_DestroyWindow(rw.window);
    rw = RealWindow{};
}

SDL_Renderer* MakeRenderer(SDL_Window* window)
{
    // No vsync: a present must never hold the program up for a frame.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
        return r;
    std::fprintf(stderr, "win: SDL_CreateRenderer failed: %s\n", SDL_GetError());
    return nullptr;
}

class SdlBackend;
SdlBackend* gBackend = nullptr; // the one backend, for the read-back call

class SdlBackend final : public Backend {
public:
    SdlBackend() : owner_(std::this_thread::get_id()) { wakeEvent_ = SDL_RegisterEvents(1); }
    ~SdlBackend() override { End(); }

    void End() override
    {
        gBackend = nullptr;
        if (ended_.exchange(true))
            return;
        // A lost display must not be spoken to again: its event waits never return.
        if (sdl::DisplayGone())
            return;
        for (auto& [h, rw] : windows_)
            DestroyRealWindow(rw);
        windows_.clear();
        for (auto& [id, c] : cursors_)
            SDL_FreeCursor(c);
        cursors_.clear();
        for (auto& [id, c] : programCursors_)
            if (c)
                SDL_FreeCursor(c);
        programCursors_.clear();
        SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }

    void WindowChanged(HWND top) override
    {
        {
            std::lock_guard g(mu_);
            pending_.insert(top);
        }
        Wake();
    }
    void WindowDestroyed(HWND top) override { WindowChanged(top); }

    void CursorChanged(HCURSOR cursor) override
    {
        std::lock_guard g(mu_);
        wantCursor_ = CursorResourceId(cursor);
    }

    void CursorMoved(POINT screen) override
    {
        std::lock_guard g(mu_);
        warpTo_ = screen;
        warp_ = true;
    }

    // Once the display is gone the layer waits on its own queues, as without a backend.
    bool DrivesThisThread() const override
    {
        return std::this_thread::get_id() == owner_ && !sdl::DisplayGone() && !ended_;
    }

    void Pump() override
    {
        if (Lost() || !DrivesThisThread())
            return;
        SyncWindows();
        SDL_Event ev;
        bool any = false;
        while (!Lost() && SDL_PollEvent(&ev)) {
            Handle(ev);
            any = true;
        }
        if (Lost())
            return;
        if (any)
            FinishBatch();
        uint64_t now = clock::NowMs();
        if (now - lastPresent_ >= 16 || now < lastPresent_)
            Present();
    }

    void Wait(uint64_t timeoutMs) override
    {
        if (Lost() || !DrivesThisThread())
            return;
        Present();
        SDL_Event ev;
        waiting_ = true;
        int got = SDL_WaitEventTimeout(&ev, static_cast<int>(timeoutMs > 100 ? 100 : timeoutMs));
        waiting_ = false;
        if (Lost())
            return;
        if (got) {
            Handle(ev);
            FinishBatch();
        }
        Pump();
    }

    void Wake() override
    {
        if (!waiting_ || sdl::DisplayGone() || ended_)
            return;
        SDL_Event ev{};
        ev.type = wakeEvent_;
        SDL_PushEvent(&ev);
    }

    void Present() override
    {
        if (Lost() || !DrivesThisThread())
            return;
        lastPresent_ = clock::NowMs();
        for (auto& [hwnd, rw] : windows_) {
            if (Lost())
                return;
            if (rw.shown && rw.renderer)
                PresentWindow(hwnd, rw);
        }
    }

    std::optional<uint32_t> PixelAt(HWND top, int x, int y)
    {
        auto it = windows_.find(top);
        if (it == windows_.end() || !it->second.texture || sdl::DisplayGone())
            return std::nullopt;
        RealWindow& rw = it->second;
        y += rw.bar;
        if (x < 0 || y < 0 || x >= rw.textureW || y >= rw.textureH)
            return std::nullopt;
        // What the window shows is the texture drawn anew; read it from the renderer's
        // picture before anything else lands there.
        SDL_Rect all{0, 0, rw.textureW, rw.textureH};
        SDL_RenderCopy(rw.renderer, rw.texture, nullptr, &all);
        SDL_Rect one{x, y, 1, 1};
        uint32_t px = 0;
        if (SDL_RenderReadPixels(rw.renderer, &one, SDL_PIXELFORMAT_RGB888, &px, 4) != 0)
            return std::nullopt;
        return px & 0xFFFFFFu;
    }

    std::vector<RECT> TakeUploads(HWND top)
    {
        auto it = windows_.find(top);
        return it == windows_.end() ? std::vector<RECT>{} : std::exchange(it->second.uploads, {});
    }

    bool HasKeyboard(HWND top)
    {
        auto it = windows_.find(top);
        return it != windows_.end() && !sdl::DisplayGone() && sdl::HoldsXFocus(it->second.window);
    }

private:
    // True once the display is gone; the first time, on the backend's thread, the
    // program is asked to end through its message loop.
    bool Lost()
    {
        if (ended_)
            return true;
        if (!sdl::DisplayGone())
            return false;
        if (std::this_thread::get_id() == owner_ && sdl::TakeDisplayLoss())
            PostQuitMessage(0);
        return true;
    }

    void PresentWindow(HWND hwnd, RealWindow& rw)
    {
        bool again = rw.forcePresent;
        if (!again && !IsWindowTreeDirty(hwnd))
            return;
        // Taken before composing: drawing in between is marked for the next present.
        DirtyArea changed = TakeWindowTreeDirty(hwnd);
        if (!ComposeWindow(hwnd, frame_))
            return;
        rw.forcePresent = false;
        bool barChanged = false;
        if (rw.bar > 0)
            barChanged = AddMenuBar(hwnd, rw);
        const int w = frame_.width, h = frame_.height;
        if (w == 0 || h == 0)
            return;
        bool whole = changed.Whole();
        if (rw.bar > 0 && !whole) {
            // The client's rectangles move down by the strip; a redrawn strip goes too.
            DirtyArea moved;
            for (RECT r : changed.Rects()) {
                OffsetRect(&r, 0, rw.bar);
                moved.Add(r, w, h);
            }
            if (barChanged)
                moved.Add(RECT{0, 0, w, rw.bar}, w, h);
            changed = moved;
        }
        if (!rw.texture || rw.textureW != w || rw.textureH != h) {
            if (rw.texture)
                SDL_DestroyTexture(rw.texture);
            rw.texture =
                SDL_CreateTexture(rw.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
            rw.textureW = rw.texture ? w : 0;
            rw.textureH = rw.texture ? h : 0;
            if (!rw.texture) {
                std::fprintf(stderr, "win: SDL_CreateTexture failed: %s\n", SDL_GetError());
                return;
            }
            whole = true;
        }
        std::vector<RECT> uploads = whole ? std::vector<RECT>{RECT{0, 0, w, h}} : changed.Rects();
        if (uploads.empty() && !again)
            return;
        for (const RECT& r : uploads) {
            SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
            SDL_UpdateTexture(rw.texture, &area, frame_.Row(r.top) + r.left, w * 4);
        }
        // Kept for the tests' look at what went (in client pixels); bounded for a program
        // nobody asks.
        for (RECT r : uploads)
            if (rw.uploads.size() < 256) {
                OffsetRect(&r, 0, -rw.bar);
                rw.uploads.push_back(r);
            }
        SDL_SetRenderDrawColor(rw.renderer, 0, 0, 0, 255);
        SDL_RenderClear(rw.renderer);
        SDL_Rect all{0, 0, w, h};
        SDL_RenderCopy(rw.renderer, rw.texture, nullptr, &all);
        SDL_RenderPresent(rw.renderer);
    }

    // Puts the menu bar's strip above the composed client picture; true when the strip
    // was drawn anew since last shown.
    bool AddMenuBar(HWND hwnd, RealWindow& rw)
    {
        Surface strip;
        uint64_t version = 0;
        if (!detail::CopyMenuBar(hwnd, strip, &version) || strip.width != frame_.width)
            return false;
        Surface both;
        both.width = frame_.width;
        both.height = frame_.height + strip.height;
        both.pixels = std::move(strip.pixels);
        both.pixels.insert(both.pixels.end(), frame_.pixels.begin(), frame_.pixels.end());
        frame_ = std::move(both);
        bool changed = version != rw.barVersion;
        rw.barVersion = version;
        return changed;
    }

    // A cursor of the program's own resources (a standard id is the system's), made once.
    SDL_Cursor* ProgramCursor(WORD id)
    {
        for (const CursorMap& m : kCursors)
            if (m.id == id)
                return nullptr;
        auto it = programCursors_.find(id);
        if (it != programCursors_.end())
            return it->second;
        SDL_Cursor* made = nullptr;
        Surface px;
        if (detail::LoadCursorImage(id, px) && px.width > 0 && px.height > 0) {
            if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.pixels.data(), px.width, px.height, 32,
                                                                    px.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
                made = SDL_CreateColorCursor(s, 0, 0);
                SDL_FreeSurface(s);
            }
        }
        programCursors_[id] = made;
        return made;
    }

    // Real windows follow the layer's windows; only the backend's thread touches SDL.
    void SyncWindows()
    {
        std::set<HWND> todo;
        HCURSOR_ID cursor = 0;
        bool warp = false;
        POINT warpTo{};
        {
            std::lock_guard g(mu_);
            todo.swap(pending_);
            cursor = wantCursor_;
            warp = warp_;
            warpTo = warpTo_;
            warp_ = false;
        }
        for (HWND h : todo)
            SyncWindow(h);
        KeepKeyboard();
        if (cursor != shownCursor_) {
            shownCursor_ = cursor;
            if (SDL_Cursor* own = ProgramCursor(cursor)) {
                SDL_SetCursor(own);
            } else {
                SDL_SystemCursor sc = SDL_SYSTEM_CURSOR_ARROW;
                for (const CursorMap& m : kCursors)
                    if (m.id == cursor)
                        sc = m.cursor;
                auto it = cursors_.find(sc);
                if (it == cursors_.end())
                    it = cursors_.emplace(sc, SDL_CreateSystemCursor(sc)).first;
                if (it->second)
                    SDL_SetCursor(it->second);
            }
        }
        if (warp)
            for (auto& [hwnd, rw] : windows_) {
                POINT o{0, 0};
                ClientToScreen(hwnd, &o);
                RECT c{};
                GetClientRect(hwnd, &c);
                if (warpTo.x >= o.x && warpTo.y >= o.y && warpTo.x < o.x + c.right &&
                    warpTo.y < o.y + c.bottom)
                    SDL_WarpMouseInWindow(rw.window, warpTo.x - o.x, warpTo.y - o.y + rw.bar);
            }
    }

    // The window system's keyboard focus follows the layer's active window: a window
    // shown without a window manager takes the focus (SDL hands it over), and a window
    // that held it and went leaves it nowhere. Popups never keep it.
    void KeepKeyboard()
    {
        HWND active = GetForegroundWindow();
        auto it = windows_.find(active);
        if (it == windows_.end() || !it->second.shown || it->second.popup) {
            keyboardTo_ = nullptr;
            return;
        }
        if (active == keyboardTo_ && !shownSince_)
            return;
        SDL_SetWindowInputFocus(it->second.window);
        keyboardTo_ = active;
        shownSince_ = false;
    }

    void SyncWindow(HWND hwnd)
    {
        struct Facts {
            bool exists = false, mine = false, visible = false, minimized = false, resizable = false,
                 caption = false, popup = false;
            int bar = 0;
            std::string title;
            POINT origin;
            int w = 0, h = 0;
        } f;
        if (detail::TopLevelView v; detail::ViewOfTopLevel(hwnd, &v)) {
            f.exists = true;
            f.mine = v.thread == owner_;
            f.visible = (v.style & WS_VISIBLE) != 0;
            f.minimized = v.minimized;
            f.resizable = (v.style & WS_THICKFRAME) != 0;
            f.caption = (v.style & WS_CAPTION) == WS_CAPTION;
            f.popup = IsPopup(hwnd, v.style);
            f.title = std::move(v.title);
            f.origin = v.clientOrigin;
            f.w = v.clientWidth;
            f.h = v.clientHeight;
            if (v.menu && !v.minimized) {
                f.bar = detail::kMenuBarHeight;
                f.origin.y -= f.bar;
                f.h += f.bar;
            }
        }
        auto it = windows_.find(hwnd);
        if (!f.exists || !f.mine) {
            if (it != windows_.end()) {
                byId_.erase(SDL_GetWindowID(it->second.window));
                DestroyRealWindow(it->second);
                windows_.erase(it);
            }
            return;
        }
        if (it == windows_.end()) {
            if (!f.visible)
                return;
            // A popup is left to itself by a window manager (no frame, no focus, no
            // taskbar entry).
            Uint32 flags =
                SDL_WINDOW_HIDDEN | (f.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                (f.caption ? 0 : SDL_WINDOW_BORDERLESS) |
                (f.popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP : 0);
            SDL_Window* win = SDL_CreateWindow(f.title.c_str(), f.origin.x, f.origin.y, f.w > 0 ? f.w : 1,
                                               f.h > 0 ? f.h : 1, flags);
            if (!win) {
                std::fprintf(stderr, "win: SDL_CreateWindow failed: %s\n", SDL_GetError());
                return;
            }
            sdl::WatchDisplay(win);
            RealWindow rw;
            rw.window = win;
            rw.renderer = MakeRenderer(win);
            rw.placedAt = f.origin;
            rw.popup = f.popup;
            it = windows_.emplace(hwnd, std::move(rw)).first;
            byId_[SDL_GetWindowID(win)] = hwnd;
        }
        RealWindow& rw = it->second;
        // A window with a bar is told of changes to the bar too (DrawMenuBar, the hot
        // title): its next present looks at the strip.
        if (rw.bar != f.bar || f.bar > 0) {
            rw.bar = f.bar;
            rw.forcePresent = true;
        }
        if (SDL_GetWindowTitle(rw.window) != f.title)
            SDL_SetWindowTitle(rw.window, f.title.c_str());
        if (!f.minimized) {
            int cw = 0, ch = 0;
            SDL_GetWindowSize(rw.window, &cw, &ch);
            if ((cw != f.w || ch != f.h) && f.w > 0 && f.h > 0) {
                SDL_SetWindowSize(rw.window, f.w, f.h);
                rw.forcePresent = true;
            }
            if (rw.placedAt.x != f.origin.x || rw.placedAt.y != f.origin.y) {
                SDL_SetWindowPosition(rw.window, f.origin.x, f.origin.y);
                rw.placedAt = f.origin;
            }
        }
        bool show = f.visible && !f.minimized;
        if (show && !rw.shown) {
            SDL_ShowWindow(rw.window);
            rw.forcePresent = true;
            shownSince_ = true;
        } else if (!f.visible && rw.shown) {
            SDL_HideWindow(rw.window);
        } else if (f.visible && f.minimized && rw.shown) {
            SDL_MinimizeWindow(rw.window);
        }
        rw.shown = show;
    }

    HWND WindowOf(Uint32 id)
    {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

    // x, y are the real window's; its menu bar strip lies above the client area.
    void MoveTo(HWND hwnd, int x, int y)
    {
        auto it = windows_.find(hwnd);
        POINT p{x, y - (it == windows_.end() ? 0 : it->second.bar)};
        ClientToScreen(hwnd, &p);
        input::MouseMove(p);
    }

    void Handle(const SDL_Event& ev)
    {
        switch (ev.type) {
        case SDL_MOUSEMOTION:
            if (HWND h = WindowOf(ev.motion.windowID))
                MoveTo(h, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWND h = WindowOf(ev.button.windowID)) {
                MoveTo(h, ev.button.x, ev.button.y);
                input::Button b = ev.button.button == SDL_BUTTON_RIGHT    ? input::Button::Right
                                  : ev.button.button == SDL_BUTTON_MIDDLE ? input::Button::Middle
                                                                          : input::Button::Left;
                input::MouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_QUIT:
            // Asked to end from outside (a signal); a window's close button comes as
            // WM_CLOSE instead, since the last window closing does not mean quit here.
            PostQuitMessage(0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (UINT vk = VirtualKey(ev.key.keysym.sym))
                input::Key(vk, ev.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT: {
            HWND h = WindowOf(ev.window.windowID);
            if (!h)
                break;
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A popup holding the keyboard for a moment is still the active window's.
                if (windows_[h].popup)
                    focusKept_ = true;
                else
                    focusGained_ = h;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focusLost_ = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                input::CloseRequest(h);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                input::ClientResized(h, ev.window.data1, ev.window.data2 - windows_[h].bar);
                windows_[h].forcePresent = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                windows_[h].forcePresent = true;
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }

    // True while one of our real windows has the keyboard.
    bool KeyboardIsOurs() const
    {
        SDL_Window* k = SDL_GetKeyboardFocus();
        return k && byId_.count(SDL_GetWindowID(k)) != 0;
    }

    // Focus moving between two of our windows comes as a loss and a gain; only a loss
    // with no gain means another program became active.
    void FinishBatch()
    {
        if (focusGained_) {
            if (GetForegroundWindow() != focusGained_ && IsWindow(focusGained_))
                input::AppActivate(focusGained_);
        } else if (focusLost_ && !focusKept_ && GetForegroundWindow() && !KeyboardIsOurs()) {
            input::AppActivate(nullptr);
        }
        focusGained_ = nullptr;
        focusLost_ = false;
        focusKept_ = false;
    }

    using HCURSOR_ID = WORD;
    std::thread::id owner_;
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> waiting_{false};
    std::atomic<bool> ended_{false};
    std::mutex mu_;
    std::set<HWND> pending_;
    HCURSOR_ID wantCursor_ = 32512;
    HCURSOR_ID shownCursor_ = 0;
    bool warp_ = false;
    POINT warpTo_;
    std::map<HWND, RealWindow> windows_;
    std::map<Uint32, HWND> byId_;
    std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
    std::map<HCURSOR_ID, SDL_Cursor*> programCursors_; // null: the program has none by that id
    Surface frame_;
    uint64_t lastPresent_ = 0;
    HWND focusGained_ = nullptr;
    bool focusLost_ = false;
    bool focusKept_ = false;
    HWND keyboardTo_ = nullptr; // the window last handed the keyboard
    bool shownSince_ = false;   // a real window was shown since
};

std::unique_ptr<Backend> CreateSdlBackend()
{
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The display named is the one to use: with DISPLAY alone SDL tries no other window
    // system (whose libraries complain on the terminal), and a window system that does
    // not answer is no display, not SDL's windows in memory. SDL_VIDEODRIVER still rules.
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!chosen && std::getenv("DISPLAY") && !(wayland && *wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Quit();     // what the failed start took goes too
        return nullptr; // the program's entry says that there is no display
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
        SDL_Quit();
        return nullptr;
    }
    sdl::WatchDisplays();
    auto b = std::make_unique<SdlBackend>();
    gBackend = b.get();
    return b;
}

} // namespace

namespace sdl {

std::optional<uint32_t> PresentedPixel(HWND top, int x, int y)
{
    return gBackend ? gBackend->PixelAt(top, x, y) : std::nullopt;
}

std::vector<RECT> TakeUploads(HWND top)
{
    return gBackend ? gBackend->TakeUploads(top) : std::vector<RECT>{};
}

bool HasKeyboard(HWND top)
{
    return gBackend && gBackend->HasKeyboard(top);
}

} // namespace sdl
} // namespace win

// Every program that links the backend registers it before main (the library's link
// options keep this object).
extern const int casino_sdl_backend;
const int casino_sdl_backend = (win::detail::SetDisplayBackendMaker(&win::CreateSdlBackend), 1);
