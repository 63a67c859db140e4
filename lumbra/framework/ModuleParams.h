// The per-module parameters of the module shell: each Lumbra module (the five card and
// table games, the slot machine and the cashier) is one row of this table plus its hooks.
#pragma once

#include <cstdint>
#include <span>

namespace lumbra {

// What a frame tick more than 40 ms late carries into the next one.
enum class LateTick : uint8_t {
    Carry40, // counted as 40 ms
    Drop,    // counted as 0: the base becomes the current time
    Never,   // no lateness is ever carried (the base is always the current time)
};

enum class BusyTitle : uint8_t { None, Installed, Animates };

// When WM_CLOSE asks "Return to main menu?".
enum class CloseRule : uint8_t {
    Always,
    WhileExitEnabled, // only while the Exit row is enabled, else the refusal text
    UnlessRowEnabled, // only while the row is disabled, else the refusal text
    ExitRequestOnly,  // no question: the client's exit request is set at once
};

struct OptionBox {
    int id;
    const char* caption;
};

struct ModuleParams {
    const char* key;          // the program's name in the suite ("blackjack", "cashier", ...)
    const char* title;        // window class, title and caption of its message boxes
    const char* serverTag;    // ServerInit and the saved-game key
    const char* settingsFile; // the game's own settings file, null for none
    const char* tune;         // the MIDI tune, null for none
    const char* helpFile;
    uint32_t aliveIntervalMs;
    LateTick lateTick;
    const char* lostCaption; // caption of "Connection with mainclient is lost"
    int statusWidth;         // status-line width in pixels
    int buttonRows;          // valid button indexes 0 to rows - 1
    bool sleepAfterTick;     // 6 ms sleep after an idle tick
    BusyTitle busyTitle;
    bool restores;                // restore of an interrupted game
    bool restoreOwnedUnderWin32s; // the restore window's owner is the main window under Win32s
    const char* hitMapFile;
    const char* spriteFile;
    int iconId;
    int handCursorId;
    bool clipChildren;
    bool serverFatalBox;                // "SERVER FATAL ERROR" box when the server step ends with -2
    bool fatalErrorKept;                // FatalError keeps its text for the end instead of a box at once
    const char* spriteLoadError;        // the text of a sprite sheet that will not load
    bool hitMapErrorShown;              // a hit map that will not load gives its message
    std::span<const OptionBox> options; // the check boxes of dialog 106
    const char* optionsCaption;
    CloseRule closeRule;
    int closeRow; // the row CloseRule looks at
    const char* closeRefusal;
    int bufferWidth; // the back buffer and picture
    int bufferHeight;
    // The window class takes double clicks (CS_DBLCLKS): a quick second press comes as
    // WM_LBUTTONDBLCLK, which the shell does not pass on, so it never acts twice.
    bool doubleClicks;
    // Where a module differs from the game modules' shell (the cashier):
    const char* colourText; // the 256-colour refusal; null: the games' text
    bool errorInModule;     // FatalError as "Error in module "Startup" at line N:"
    bool minTrackSize;      // WM_GETMINMAXINFO: at least the picture's size
    // WM_DESTROY takes the window field of Rududa.cfg from the placement, and
    // ModuleShutdown writes the file (when start-up read it), not the client's end.
    bool casinoCfgAtShutdown;
};

// The rows, by key: "blackjack", "cpoker", "paigow", "videopoker", "roulette", "slots",
// "cashier".
std::span<const ModuleParams> ModuleTable();
// The row of a key; null for an unknown one.
const ModuleParams* FindModuleParams(const char* key);

// Option ids of dialog 106.
inline constexpr int kOptAnimations = 1008;
inline constexpr int kOptSounds = 1006;
inline constexpr int kOptVoices = 105;
inline constexpr int kOptMusic = 1009;
inline constexpr int kOptNewGameButton = 1010;
inline constexpr int kOptionsDialogId = 106;
inline constexpr int kAcceleratorTableId = 103;
inline constexpr int kHelpCommand = 104;

} // namespace lumbra
