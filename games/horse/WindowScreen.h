// The window side of the horse race's HorseScreen: everything is drawn straight into the
// window's DC from the bitmaps of the program's resources, the sounds play from memory,
// boxes, the wager dialog, the menu and help belong to the main window.
#pragma once

#include <array>
#include <string_view>

#include "games/horse/HorseScreen.h"
#include "games/horse/Sounds.h"
#include "platform/owl/owl.h"

namespace horse {

class THorseWindow;

// The bitmaps ("BITMAP_1" .. "BITMAP_39") and the board font. A bitmap that did not load
// draws nothing.
class HorsePictures {
public:
    HorsePictures() = default;
    ~HorsePictures();
    HorsePictures(const HorsePictures&) = delete;
    HorsePictures& operator=(const HorsePictures&) = delete;

    void Load();
    void Release();
    win::HFONT BoardFont() const { return font_; }
    // Bitmap n's (sx, sy, w, h) at (x, y) through the one memory DC.
    void Blit(win::HDC dc, int n, int x, int y, int w, int h, int sx = 0, int sy = 0) const;

private:
    std::array<win::HBITMAP, 40> bitmaps_{};
    win::HFONT font_ = nullptr;
    win::HDC memory_ = nullptr;
};

class WindowScreen final : public HorseScreen {
public:
    WindowScreen(THorseWindow& window, const HorsePictures& pictures, HorseSounds& sounds);
    // The rules' state, which the drawing reads; set once the rules exist.
    void SetState(const HorseState& state) { state_ = &state; }

    void DrawTrackAndOdds() override;
    void DrawPlayersRow(int32_t player) override;
    void DrawPlayersRowPlain() override;
    void DrawStatusPanel() override;
    void EraseHorse(int32_t horse, int32_t x) override;
    void DrawHorse(int32_t horse, int32_t frame, int32_t x) override;
    void DrawRunningBoard(const PlaceOrder& order, int32_t lines, bool retile) override;
    void DrawInquirySign(InquiryLook look) override;
    void DrawPayoff(std::string_view text, int32_t x, int32_t y) override;
    void PlaySound(HorseSound sound, PlayMode mode) override;
    void StopSound() override;
    void Wait(int32_t ms) override;
    int32_t MessageBox(std::string_view text, std::string_view caption, uint32_t style) override;
    int32_t RunOtherDialog(std::string& text) override;
    void EnableMenuItem(int32_t popupPosition, int32_t command, bool enabled) override;
    void OpenHelpContents(std::string_view helpFile) override;
    void CloseWindow() override;

    // Text in the window's default font on a transparent background.
    void WriteText(int32_t x, int32_t y, std::string_view text, win::COLORREF colour);
    // The text's cells in black: what WriteText wrote there is gone from the black track.
    void EraseText(int32_t x, int32_t y, std::string_view text);

private:
    // The brick tiling over area, rows from its top: the shift flag starts as given and
    // runs on from column to column; everything outside area is left alone.
    void Tile(win::HDC dc, const win::RECT& area, bool shifted) const;
    void PlayersRow(win::HDC dc, int32_t highlighted) const;
    void Text(win::HDC dc, int32_t x, int32_t y, std::string_view text) const;
    void SpacedText(win::HDC dc, int32_t x, int32_t y, std::string_view text) const;

    THorseWindow& window_;
    const HorsePictures& pictures_;
    HorseSounds& sounds_;
    const HorseState* state_ = nullptr;
};

} // namespace horse
