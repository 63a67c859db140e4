/*
 * Describes the main client's dialogs, socket error strings and accelerator as data built in code.
 * Three dialogs are laid out: options, upgrade download and unfinished game. Plain labels share
 * IDC_STATIC, while controls that the program reads, fills or reacts to carry ids of their own.
 * The string loop asks for a text under each number from 10000 to 11004 and leaves out those that
 * have none, so the string ids equal the Winsock error numbers.
 */
#include "lumbra/mainclient/Resources.h"

#include "lumbra/mainclient/FtpDownload.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/ServerSession.h"
#include "platform/net/winsock_errors.h"

namespace lumbra::mainclient {

using namespace win;

// Callers share one table by reference; it lives until the program ends and cannot be changed
// through this function.
const ResourceTable& MainClientResources()
{
    // The lambda runs once, on the first call, and later calls return the finished table. This
    // lets the table be filled step by step and still be const.
    static const ResourceTable table = [] {
        ResourceTable t;
        // This assignment replaces the whole dialog list, so it must stay ahead of the push_back
        // calls below; a dialog added before it would be lost. The four numbers after the style
        // are position and size in dialog units, as in the controls. The group box spans 7 to 153
        // of the width of 160, leaving 7 on both sides, and the check boxes inside it follow at
        // steps of 14.
        t.dialogs = {{
            kOptionsDialog,
            "Rududa configuration",
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0,
            0,
            160,
            96,
            {
                {IDC_STATIC, "BUTTON", "Options", WS_VISIBLE | BS_GROUPBOX, 7, 6, 146, 58},
                {kOptAnimations, "BUTTON", "Show &Animations", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 15,
                 18, 130, 10},
                {kOptSounds, "BUTTON", "Play &Sound Effects", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 15,
                 32, 130, 10},
                {kOptMusic, "BUTTON", "Play &Midi \"Music\"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 15,
                 46, 130, 10},
                {IDOK, "BUTTON", "&Ok", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 40, 74, 50,
                 14},
                {IDCANCEL, "BUTTON", "&Cancel", WS_VISIBLE | WS_TABSTOP, 100, 74, 50, 14},
            },
        }};
        // The upgrade download: no owner, centred on the screen.
        t.dialogs.push_back({
            kDownloadDialog,
            "Downloading Lumbra Rududa upgrade ",
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
            0,
            0,
            220,
            96,
            {
                {IDC_STATIC, "STATIC", "Location", WS_VISIBLE, 7, 8, 40, 9},
                {kDlgHost, "STATIC", "", WS_VISIBLE, 50, 8, 163, 9},
                {IDC_STATIC, "STATIC", "File", WS_VISIBLE, 7, 20, 40, 9},
                {kDlgFile, "STATIC", "", WS_VISIBLE, 50, 20, 163, 9},
                {IDC_STATIC, "STATIC", "Status", WS_VISIBLE, 7, 32, 40, 9},
                {kDlgStatus, "STATIC", "", WS_VISIBLE, 50, 32, 163, 9},
                {IDC_STATIC, "STATIC", "Size", WS_VISIBLE, 7, 44, 40, 9},
                {kDlgSize, "STATIC", "", WS_VISIBLE, 50, 44, 163, 9},
                {IDC_STATIC, "STATIC", "Progress", WS_VISIBLE, 7, 56, 40, 9},
                {kDlgProgress, PROGRESS_CLASS, "", WS_VISIBLE | WS_BORDER, 50, 56, 163, 10},
                {kDlgAbort, "BUTTON", "Abort", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 85, 74, 50, 14},
            },
        });
        // The unfinished game: no system menu and no cancel button, only the two answers.
        t.dialogs.push_back({
            kUnfinishedGameDialog,
            "Unfinished Game Detected",
            WS_POPUP | WS_CAPTION | DS_MODALFRAME,
            0,
            0,
            232,
            104,
            {
                {IDC_STATIC, "STATIC",
                 "An unexpected error occured during your last visit at the casino. This caused the last "
                 "game "
                 "to exit abnormally. We strongly recommend that you continue the unfinished game now!",
                 WS_VISIBLE | SS_LEFT, 10, 8, 212, 40},
                {IDC_STATIC, "STATIC",
                 "WARNING: If you choose to abort the game you will loose your bettings.",
                 WS_VISIBLE | SS_LEFT, 10, 52, 212, 24},
                {kContinueGameId, "BUTTON", "Continue Game", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 40,
                 82, 70, 14},
                {kAbortGameId, "BUTTON", "Abort Game", WS_VISIBLE | WS_TABSTOP, 122, 82, 70, 14},
            },
        });
        // The Windows Sockets error texts, under their error numbers.
        for (int id = 10000; id <= 11004; ++id)
            if (const char* text = win::WSAErrorText(id); text && *text)
                t.strings.push_back({static_cast<UINT>(id), text});
        // FVIRTKEY makes the entry match the F1 key itself and not a character code. Pressing it
        // sends kHelpCommand as a command message.
        t.accelerators = {
            {kAcceleratorTable, {{FVIRTKEY, static_cast<WORD>(VK_F1), static_cast<WORD>(kHelpCommand)}}}};
        return t;
    }();
    return table;
}

} // namespace lumbra::mainclient
