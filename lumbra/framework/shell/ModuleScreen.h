// The standard screen of a Lumbra module: the sprite sheet (res\Data.bmp), the hit map
// (res\BtnData.bmp; a row naming none has no hit map and finds its buttons itself), the palette, the back
// buffer of the row's size (640x480, the cashier 400x259), the button table's looks and the status line,
// presented to the window on the frame tick (the changes) and on WM_PAINT (the whole picture).
//
// How a game uses it:
//
//     ModuleScreen screen(row, buttons, FontFromCells(kFont, 13), {389, 481});
//     screen.AddExtraDib(&handBuffer);               // mapped with the sheet, optional
//     screen.onRemap = [&](ModuleScreen& s) {         // the game's own remap steps
//         handBuffer.Fill(0, 0, 408, 88, s.SpriteKey());
//         return 1;
//     };
//     ModuleHooks hooks;
//     UseModuleScreen(hooks, screen);                 // drawing, present, cursor, palette
//     hooks.clientStep = ...;                         // the game's own hooks
//     ModuleShell shell(row, std::move(hooks));
//
// The game then draws into screen.Buffer() (sprites, cards, texts), switches buttons
// through screen.Table() and prints through screen.Status(); the shell's 20 ms tick runs
// the status line and presents the frame. Its mouse hook finds the button under a window
// point with screen.ButtonAt(x, y); its Options button calls the shell's OptionsDialog();
// the switches it obeys are the shell's Casino() and GameSettings(). The screen must
// outlive the shell's run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/Palette.h"
#include "lumbra/framework/StatusLine.h"
#include "platform/kernel/types.h"

namespace lumbra {

struct ModuleHooks;

class ModuleScreen {
public:
    // The game's button table (row 0 "no button"; it stays the game's), its bitmap font
    // (the key is read from the sheet at the remap) and the sheet pixel whose index is
    // the sprite key colour.
    ModuleScreen(const ModuleParams& params, std::span<ButtonRow> buttons, const BitmapFont& font,
                 win::POINT spriteKeyPixel);
    ~ModuleScreen();
    ModuleScreen(const ModuleScreen&) = delete;
    ModuleScreen& operator=(const ModuleScreen&) = delete;

    // Before Setup: the status line's place (default (6, 467), the row's status width,
    // the mode text at 590), and no whole-picture present after the remap (roulette).
    void SetStatusLineLayout(const StatusLineLayout& place);
    void SetPresentAfterRemap(bool on) { presentAfterRemap_ = on; }
    // A Dib of the game's that is mapped to the palette together with the sheet.
    void AddExtraDib(Dib* dib) { extras_.push_back(dib); }
    // A picture of the game's loaded from its file right after the sheet and kept as it
    // is (not remapped); `error` is the start-up's text when it will not load. The screen
    // holds it, so it lasts as long as the screen that frees it.
    Dib& AddPicture(const char* file, const char* error)
    {
        pictures_.push_back({std::make_unique<Dib>(), file, error});
        return *pictures_.back().dib;
    }
    // The game's own remap steps, after the sheet and the extras are mapped and both
    // keys read; 0 fails the remap.
    std::function<int(ModuleScreen&)> onRemap;

    // The start-up's drawing: sprite sheet, hit map, back buffer, palette, remap, then
    // the buttons drawn and the whole picture presented. On failure the text goes to
    // `fail` (the shell's FatalError) and 0 is returned.
    int Setup(win::HWND window, const std::function<void(const char*)>& fail);
    // Changes (kPresentChanged) or the whole picture (kPresentAll) at the window origin.
    void Present(int mode);
    void StatusLineTick();
    void Free();

    // Window messages the screen answers.
    void OnSize();          // the picture centred in the client area again
    void SetCursor();       // WM_SETCURSOR: the hand over an enabled button
    bool QueryNewPalette(); // WM_QUERYNEWPALETTE
    void PaletteChanged(win::HWND from);

    // The button at a window point (the hit map is in picture coordinates); -1 outside.
    int ButtonAt(int x, int y) const;

    BackBuffer& Buffer() { return buffer_; }
    const Dib& Sheet() const { return sheet_; }
    Buttons& Table() { return buttons_; }
    StatusLine& Status() { return *status_; }
    const BitmapFont& Font() const { return font_; }
    const HitMap* Map() const { return hitMap_.get(); }
    // The sprite key as the blit key (index | kKeyFlag); the raw index in SpriteKeyIndex.
    int32_t SpriteKey() const { return spriteKey_ | kKeyFlag; }
    int SpriteKeyIndex() const { return spriteKey_; }
    int32_t FontKey() const { return font_.key | kKeyFlag; }
    win::POINT WindowOrigin() const { return origin_; }
    win::HPALETTE PaletteHandle() const { return palette_.Handle(); }
    win::HWND Window() const { return window_; }
    win::HDC Dc() const { return dc_; }
    const ModuleParams& Params() const { return params_; }

private:
    int Remap();

    const ModuleParams& params_;
    BitmapFont font_;
    win::POINT spriteKeyPixel_;
    bool presentAfterRemap_ = true;
    Dib sheet_;
    std::unique_ptr<HitMap> hitMap_;
    BackBuffer buffer_;
    Palette palette_;
    Buttons buttons_;
    std::optional<StatusLine> status_;
    std::vector<Dib*> extras_;
    struct Picture {
        std::unique_ptr<Dib> dib;
        const char* file;
        const char* error;
    };
    std::vector<Picture> pictures_;
    int spriteKey_ = 0;
    win::POINT origin_{0, 0};
    win::HWND window_ = nullptr;
    win::HDC dc_ = nullptr;
};

// Fills the hooks' setupDrawing, present, statusLineTick, freeDrawing and the screen's
// window messages (size, cursor, palette) from the screen; the game adds the rest.
void UseModuleScreen(ModuleHooks& hooks, ModuleScreen& screen);

} // namespace lumbra
