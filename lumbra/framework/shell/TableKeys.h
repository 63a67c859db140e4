// The keys of the card tables that take the shell's standard handling (Caribbean, Pai
// Gow): any key-up presses the New game button when it is enabled and, with the "Enable
// new game button" option off, sets the client's new-game request; Esc then asks to
// leave and Space repeats the last bet. "D"/"d" presses Deal, "O"/"o" Options. Filled in
// by the game and installed as the shell's onKey hook.
#pragma once

#include <functional>

#include "platform/kernel/types.h"

namespace lumbra {

struct TableKeys {
    int newGameRow = 0; // 14 in Caribbean, 11 in Pai Gow
    int dealRow = 9;
    int optionsRow = 2;
    std::function<bool(int row)> isEnabled;
    // The shell's PressButton(row, kind 1): held back while a replay runs.
    std::function<void(int row)> press;
    // The "Enable new game button" option.
    std::function<bool()> newGameOption;
    std::function<void()> requestNewGame;
    // WM_CLOSE posted to the main window.
    std::function<void()> postClose;
    std::function<void()> repeatLastBet;

    // WM_KEYDOWN, WM_KEYUP, WM_CHAR (auto-repeats already dropped by the shell); true when
    // handled. Esc's key-down is taken too, so one Esc asks once (on its key-up).
    bool OnKey(win::UINT message, win::WPARAM key, win::LPARAM flags) const;
};

} // namespace lumbra
