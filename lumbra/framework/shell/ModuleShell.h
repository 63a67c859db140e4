// The module shell: the skeleton every Lumbra module runs on. A module supplies its row of
// the parameter table and its hooks; the shell does start-up, the window, the two
// channels to the main client, the message loop with its alive query and 20 ms frame
// tick while the module is active, the window procedure, the restore notice and the end.
// Drawing is reached through hooks (ModuleScreen fills them), so that a module (or a test)
// without it still runs; the settings (Rududa.cfg and the common game record), the options
// dialog, the music and the message boxes are the shell's own.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lumbra/framework/FramePacer.h"
#include "lumbra/framework/MciMusic.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/ModuleLink.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/WindowTitle.h"
#include "platform/kernel/types.h"

namespace lumbra {

inline constexpr int32_t kModuleUserId = 1;
inline constexpr const char* kRestoreClass = "Lumbra Rududa - Restore old game";
inline constexpr const char* kRestoreTitle = "Restoring";
inline constexpr const char* kRestoreText = "Please wait. Restoring old game.";
inline constexpr const char* kLostText = "Connection with mainclient is lost";
inline constexpr const char* kReturnQuestion = "Return to main menu?";
inline constexpr std::size_t kErrorTextSize = 256;

// What each game supplies. Every hook may be left empty: the shell then does nothing
// there (a client without ClientStep never leaves by itself).
struct ModuleHooks {
    std::function<int()> setupGameBuffers;
    // Sprite sheet, hit map, back buffer, palette and remap, in that order; 0 stops the
    // start-up (the hook has given its FatalError).
    std::function<int(win::HWND window)> setupDrawing;
    std::function<int()> clientInit;
    std::function<int(MessageChannel& client)> clientStep;
    std::function<void()> clientFree;
    std::function<int(const char* tag)> serverInit;
    std::function<int(MessageChannel& server)> serverStep;
    std::function<void()> serverFree;
    std::function<int(int32_t userId, const char* game)> gameServerLoad;
    std::function<void(int32_t userId)> gameServerRemove;
    // The mouse over the table (forcedButton -1), or a forced press of a row with message
    // kPressLeft or kPressRight (ButtonTable.h).
    std::function<void(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)> onTableMouse;
    std::function<int(int button)> isButtonEnabled;
    // WM_KEYDOWN, WM_KEYUP, WM_CHAR; true when handled.
    std::function<bool(win::UINT message, win::WPARAM key, win::LPARAM flags)> onKey;
    // The status line and the back buffer; mode 0 the changes, 1 the whole picture.
    std::function<void()> statusLineTick;
    std::function<void(int mode)> present;
    // The client's exit request (WM_CLOSE).
    std::function<void(int request)> setExitRequest;
    // The game's own settings file when it is not the common 4-byte record; unset, the
    // shell reads that record at start and writes it at the end.
    std::function<int()> loadGameConfig;
    std::function<void()> writeGameConfig; // ModuleShutdown
    std::function<void()> freeDrawing;     // ModuleShutdown
    // The screen's window messages: WM_SIZE, WM_SETCURSOR (true when set),
    // WM_QUERYNEWPALETTE (true when a palette was realized), WM_PALETTECHANGED.
    std::function<void()> onSize;
    std::function<bool()> setCursor;
    std::function<bool()> queryNewPalette;
    std::function<void(win::HWND from)> paletteChanged;
    // Told when the shell mutes (true) and unmutes the sounds around a restore.
    std::function<void(bool mute)> muteSounds;
    // The display's colour depth; unset: the system information's.
    std::function<int()> bitsPerPixel;
    // After an OK of the options dialog has taken the switches (Casino()).
    std::function<void()> optionsTaken;
};

class ModuleShell {
public:
    ModuleShell(const ModuleParams& params, ModuleHooks hooks);
    ~ModuleShell();
    ModuleShell(const ModuleShell&) = delete;
    ModuleShell& operator=(const ModuleShell&) = delete;

    // The one shell of the program (the window procedure's way back to it).
    static ModuleShell* Current();

    int ModuleMain(win::HINSTANCE instance, const char* commandLine, int showCommand);
    int ModuleStartup(int showCommand);
    int SetupWindows();
    int MainLoop();
    void IdleTick();
    void GameTick();
    win::LRESULT GameWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void BeginRestore();
    void EndRestore();
    void CreateRestoreWindow();
    // "Error:\n" and the message; a box titled "ERROR" at once or kept for the end, as the
    // row says. Outside texts go in as arguments, never as the format. A row with
    // errorInModule heads it "Error in module "Startup" at line N:" with the caller's line.
    void FatalError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FatalErrorAt(long line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void InfoBox(const char* text);
    void ModuleShutdown();
    // Every end of the loop (the exit, a lost link, WM_QUIT from a lost display or a
    // signal) comes here: the music and sounds stop and the window goes, with its help.
    void EndWindow();
    // A forced press of `button`, kind kPressLeft or kPressRight; held back while a replay
    // runs (then the playback's state, else 0).
    int PressButton(int button, win::UINT kind);
    void ReplayButton(int button);
    void MuteSounds();
    void UnmuteSounds();
    // Dialog 106 over the main window, modal: the row's check boxes from the switches, and
    // on OK the switches from the boxes, the music started or closed, Rududa.cfg written.
    // IDOK or IDCANCEL (0 when it could not be shown).
    win::INT_PTR OptionsDialog();
    static win::INT_PTR OptionsDialogProc(win::HWND dialog, win::UINT msg, win::WPARAM wParam,
                                          win::LPARAM lParam);
    // Rududa.cfg of the main client's folder (two levels up), as the switches now stand.
    void WriteCasinoConfig();

    // The switches the drawing and the sounds read: Rududa.cfg and the game's record.
    CasinoCfg& Casino() { return casino; }
    GameCfg& GameSettings() { return gameCfg; }
    MciMusic& Music() { return music; }

    const ModuleParams& Params() const { return params; }
    // The hooks, for a program that makes its game after the shell (ModuleProgram); they
    // are filled before ModuleMain runs.
    ModuleHooks& Hooks() { return hooks; }
    win::HWND MainWindow() const { return mainWindow; }
    MessageChannel& ClientChannel() { return clientChannel; }
    MessageChannel& ServerChannel() { return serverChannel; }
    ModuleLink& Link() { return link; }
    Playback& Logs() { return playback; }
    WindowTitle& Title() { return title; }
    bool Active() const { return active; }
    bool Restoring() const { return restoring; }
    const char* PendingError() const { return errorText.c_str(); }
    win::HWND RestoreWindow() const { return restoreWindow; }

    // The help command (kHelpCommand, F1) shows the module's help file, or says it cannot.
    void ShowHelp();

private:
    win::HACCEL HelpAccelerator();
    void ShowPendingError();
    void SetFatalError(long line, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
    void LoadGameConfig();
    void WriteGameConfig();
    bool Maximized() const { return casino.maximized == 1; }
    // Rududa.cfg's window field from the placement: normal 0, maximized 1, else as it was.
    void TakeWindowPlacement(win::HWND hwnd);
    void StartMusic();
    // The options dialog's work for its procedure.
    void InitOptions(win::HWND dialog);
    void TakeOptions(win::HWND dialog);

    const ModuleParams& params;
    ModuleHooks hooks;
    win::HINSTANCE instance = nullptr;
    win::HWND mainWindow = nullptr;
    MessageChannel clientChannel;
    MessageChannel serverChannel;
    ModuleLink link;
    Playback playback;
    FramePacer pacer;
    bool active = false;
    bool restoring = false;
    int savedAnimations = 0;
    bool mutedSounds = false;
    int16_t savedSoundEffects = 0;
    int16_t savedVoices = 0;
    CasinoCfg casino;
    GameCfg gameCfg;
    MciMusic music;
    // Its dots are written only in the rows whose busy title animates.
    WindowTitle title;
    win::HWND restoreWindow = nullptr;
    win::HWND restoreText = nullptr;
    win::HACCEL helpAccelerator = nullptr;
    std::string errorText;
    bool serverFatalShown = false;
    bool closeBoxOpen = false;  // the close question (or its refusal) is on the screen
    bool casinoCfgRead = false; // start-up came as far as reading Rududa.cfg
};

} // namespace lumbra
