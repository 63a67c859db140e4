// Everything the horse race's rules do outside themselves: drawing, sounds, waits,
// boxes, the wager dialog, the menu and the window. The window implements it; the
// rules' tests and the simulation use the recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/horse/HorseState.h"
#include "games/horse/HorseTables.h"

namespace horse {

// Message box styles and answers, with the values of the system's message box.
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

enum class PlayMode {
    Sync,  // returns when the sound has ended
    Async, // returns at once
    Loop,  // returns at once and repeats until another sound starts or StopSound
};

enum class InquiryLook {
    InquiryTeal,    // teal fill, purple border, "Inquiry" in purple
    InquiryMagenta, // magenta fill, teal border, "Inquiry" in yellow
    Official,       // magenta fill, teal border, "Official" in yellow
};

// The drawing calls read what they show (odds, names, accounts, bets, the selected
// player) from the rules' HorseState; only what the state does not hold is passed.
class HorseScreen {
public:
    virtual ~HorseScreen() = default;

    // The whole screen: track, wager column, start button, odds board, every horse at
    // the start with frame 1, then the status panel. Never rolls.
    virtual void DrawTrackAndOdds() = 0;
    virtual void DrawPlayersRow(int32_t player) = 0;
    virtual void DrawPlayersRowPlain() = 0;
    virtual void DrawStatusPanel() = 0;
    // The lane erase tile at (x, lane top of h).
    virtual void EraseHorse(int32_t horse, int32_t x) = 0;
    // Gallop frame 1..4 of h at (x, lane top of h).
    virtual void DrawHorse(int32_t horse, int32_t frame, int32_t x) = 0;
    // The board lines 1..lines for order[1..lines] (order[0] unused). retile covers
    // the board's left area with background tiles first; retiled with four lines is
    // the running board, which also writes the header.
    virtual void DrawRunningBoard(const PlaceOrder& order, int32_t lines, bool retile) = 0;
    virtual void DrawInquirySign(InquiryLook look) = 0;
    virtual void DrawPayoff(std::string_view text, int32_t x, int32_t y) = 0;

    // Called only while voices are on. A new sound stops the one playing.
    virtual void PlaySound(HorseSound sound, PlayMode mode) = 0;
    virtual void StopSound() = 0;
    // Waits ms milliseconds on the tick count.
    virtual void Wait(int32_t ms) = 0;

    // Returns IDOK, IDYES or IDNO (or whatever the box was ended with).
    virtual int32_t MessageBox(std::string_view text, std::string_view caption, uint32_t style) = 0;
    // Runs the wager dialog over text (the edit control's contents in and out) and
    // returns the id it was ended with; 1 is "Ok".
    virtual int32_t RunOtherDialog(std::string& text) = 0;
    // Greys (enabled false) or enables the command's entry of the popup at position.
    virtual void EnableMenuItem(int32_t popupPosition, int32_t command, bool enabled) = 0;
    // Opens the help file at its contents page.
    virtual void OpenHelpContents(std::string_view helpFile) = 0;
    // Runs the window's close check and destroys the window when it allows.
    virtual void CloseWindow() = 0;
};

} // namespace horse
