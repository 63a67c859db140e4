/*
 * Loads a module's pictures, hit map, palette and back buffer and keeps the result shown in one
 * window. Setup has to run first: it takes the window's DC, and while dc_ is null, before Setup
 * and after Free, presenting, the status line tick and the palette handlers do nothing.
 * UseModuleScreen binds the methods to the shell's hooks, through which start-up, ticks, window
 * messages and shutdown reach the screen.
 */
#include "lumbra/framework/shell/ModuleScreen.h"

#include <string>

#include "lumbra/framework/WindowPlace.h"
#include "lumbra/framework/shell/ModuleShell.h"
#include "platform/gdi/gdi.h"
#include "platform/win/user.h"

namespace lumbra {

ModuleScreen::ModuleScreen(const ModuleParams& params, std::span<ButtonRow> buttons, const BitmapFont& font,
                           win::POINT spriteKeyPixel)
    : params_(params), font_(font), spriteKeyPixel_(spriteKeyPixel), buttons_(buttons)
{
    StatusLineLayout place;
    place.width = params_.statusWidth;
    SetStatusLineLayout(place);
}

void ModuleScreen::SetStatusLineLayout(const StatusLineLayout& place)
{
    // emplace destroys the earlier status line with whatever it held, so the layout has to be
    // settled before anything is printed.
    status_.emplace(buffer_, &sheet_, font_, buttons_, place);
}

ModuleScreen::~ModuleScreen()
{
    Free();
}

// The steps build on each other, and the first that fails ends the start-up with 0. What was made
// before it stays in place until Free takes it down.
int ModuleScreen::Setup(win::HWND window, const std::function<void(const char*)>& fail)
{
    auto failed = [&](const std::string& text) {
        if (fail)
            fail(text.c_str());
        return 0;
    };
    window_ = window;
    if (!sheet_.Load(params_.spriteFile))
        return failed(params_.spriteLoadError ? params_.spriteLoadError : "Failed to load the bitmap data!");
    for (const Picture& p : pictures_)
        if (!p.dib->Load(p.file))
            return failed(p.error);
    // A row without a hit map file goes on with a null map. A named file that does not load ends
    // the start-up, with a text only if hitMapErrorShown is set.
    hitMap_ = params_.hitMapFile ? LoadHitMap(params_.hitMapFile) : nullptr;
    if (!hitMap_ && params_.hitMapFile) {
        if (!params_.hitMapErrorShown)
            return 0;
        return failed(std::string("Failed to load the \"") + params_.hitMapFile + "\" file!");
    }
    dc_ = win::GetDC(window);
    if (!buffer_.Create(dc_, &sheet_, params_.bufferWidth, params_.bufferHeight))
        return failed("Failed to setup buffers!");
    if (!palette_.CreateFromDib(sheet_))
        return failed("Unable to create the palette!");
    palette_.Realize(dc_);
    win::SelectPalette(dc_, palette_.Handle(), win::FALSE);
    win::RealizePalette(dc_);
    if (!Remap())
        return failed("Unable to remap bitmaps!");
    CenterPicture(window_, origin_, params_.bufferWidth, params_.bufferHeight);
    buttons_.Attach(&buffer_, &sheet_);
    buttons_.SetSpriteKey(spriteKey_);
    // The module's own cursor (its resource table lists the file), else the system's hand.
    win::HCURSOR hand = win::LoadCursor(nullptr, win::MAKEINTRESOURCE(params_.handCursorId));
    buttons_.SetHandCursor(hand ? hand : win::LoadCursor(nullptr, win::IDC_HAND));
    buttons_.DrawButtons();
    if (presentAfterRemap_)
        Present(kPresentAll);
    return 1;
}

int ModuleScreen::Remap()
{
    const Palette& palette = palette_;
    if (!sheet_.MapToPalette(palette))
        return 0;
    // Null and empty extras are skipped, so a game may register a Dib before it has any pixels.
    for (Dib* extra : extras_)
        if (extra && !extra->Empty() && !extra->MapToPalette(palette))
            return 0;
    font_.key = ReadFontKey(sheet_, font_);
    // Read after MapToPalette, since the mapping can change the index stored at this pixel. A null
    // address fails the remap.
    const uint8_t* key = sheet_.PixelAddress(spriteKeyPixel_.x, spriteKeyPixel_.y);
    if (!key)
        return 0;
    spriteKey_ = *key;
    if (onRemap && !onRemap(*this))
        return 0;
    buffer_.Refresh(kRefreshSprites | kRefreshBackground);
    return 1;
}

void ModuleScreen::Present(int mode)
{
    if (dc_)
        buffer_.Present(dc_, origin_.x, origin_.y, mode);
}

void ModuleScreen::StatusLineTick()
{
    if (dc_)
        status_->StatusLineTick();
}

// Runs from the freeDrawing hook and again from the destructor; the null dc_ left at the end keeps
// the second pass from releasing the DC twice.
void ModuleScreen::Free()
{
    buffer_.Free();
    sheet_.Free();
    FreeHitMap(hitMap_);
    for (const Picture& p : pictures_)
        p.dib->Free();
    if (dc_) {
        // The stock palette goes in first, so that palette_.Free does not delete a palette still
        // selected into the DC.
        win::SelectPalette(dc_, static_cast<win::HPALETTE>(win::GetStockObject(win::DEFAULT_PALETTE)),
                           win::FALSE);
        win::ReleaseDC(window_, dc_);
    }
    palette_.Free();
    dc_ = nullptr;
}

void ModuleScreen::OnSize()
{
    // A size message can come before Setup has stored the window.
    if (window_)
        CenterPicture(window_, origin_, params_.bufferWidth, params_.bufferHeight);
}

void ModuleScreen::SetCursor()
{
    buttons_.SetButtonCursor();
}

bool ModuleScreen::QueryNewPalette()
{
    if (!dc_ || !palette_.Handle())
        return false;
    // Makes the next RealizePalette map the palette afresh instead of keeping its old mapping. The
    // repaint that follows shows the picture in the new colours.
    win::UnrealizeObject(palette_.Handle());
    win::SelectPalette(dc_, palette_.Handle(), win::FALSE);
    win::RealizePalette(dc_);
    win::InvalidateRect(window_, nullptr, win::FALSE);
    win::UpdateWindow(window_);
    return true;
}

void ModuleScreen::PaletteChanged(win::HWND from)
{
    // The window's own realization also sends this message, and answering it would set off another
    // round.
    if (!dc_ || !palette_.Handle() || from == window_)
        return;
    win::SelectPalette(dc_, palette_.Handle(), win::TRUE);
    win::RealizePalette(dc_);
    win::UpdateColors(dc_);
}

int ModuleScreen::ButtonAt(int x, int y) const
{
    // With the picture at origin (80, 60), the window point (100, 90) looks up (20, 30).
    return HitMapLookup(hitMap_.get(), x - origin_.x, y - origin_.y);
}

void UseModuleScreen(ModuleHooks& hooks, ModuleScreen& screen)
{
    hooks.setupDrawing = [&screen](win::HWND window) {
        return screen.Setup(window, [](const char* text) {
            // The text goes through "%s" because it can hold a file name, whose percent signs
            // would otherwise be read as formats.
            if (ModuleShell* shell = ModuleShell::Current())
                shell->FatalErrorAt(__LINE__, "%s", text);
        });
    };
    hooks.present = [&screen](int mode) { screen.Present(mode); };
    hooks.statusLineTick = [&screen] { screen.StatusLineTick(); };
    hooks.freeDrawing = [&screen] { screen.Free(); };
    hooks.onSize = [&screen] { screen.OnSize(); };
    hooks.setCursor = [&screen] {
        // True makes the shell answer the message itself; DefWindowProc would put the class cursor
        // back.
        screen.SetCursor();
        return true;
    };
    hooks.queryNewPalette = [&screen] { return screen.QueryNewPalette(); };
    hooks.paletteChanged = [&screen](win::HWND from) { screen.PaletteChanged(from); };
}

} // namespace lumbra
