/*
 * Builds the program's resources as a table in memory and gives it to the platform, so that menus,
 * strings, keys and pictures are looked up there by number. MakeResourceTable gathers the parts,
 * and InstallResources keeps one table for the whole run. The frame's title string, menu and
 * accelerators share one id, because a frame loads all of them by a single number.
 */
#include "corvel/vetrel/Resources.h"

#include "platform/afx/afx.h"

namespace vetrel::res {

using namespace afx;

namespace {

// Positions and sizes are dialog units, which scale with the dialog's font, not pixels. The icon
// control carries the icon's number in place of a text.
std::vector<win::DialogTemplate> Dialogs()
{
    // The about box: bound to the platform's about command, which nothing sends.
    return {
        {kAboutDialog,
         "About vetrel",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         0,
         0,
         217,
         55,
         {
             {IDC_STATIC, "STATIC", MAKEINTRESOURCE(kIcon), WS_VISIBLE | SS_ICON, 11, 17, 20, 20},
             {IDC_STATIC, "STATIC", "Roulette game. Version 1.0", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 10,
              119, 8},
             {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 178, 7, 32, 14},
         }}};
}

// Returns the frame's keyboard shortcuts, each sending a standard command id.
std::vector<win::ACCEL> Accelerators()
{
    // The standard keys but new and open: those would run the view's first-show set-up
    // again in the middle of a game.
    auto key = [](BYTE virt, WORD k, UINT cmd) { return win::ACCEL{virt, k, static_cast<WORD>(cmd)}; };
    // With FVIRTKEY the key is a virtual-key code, and for letters that code equals the capital
    // letter. Undo, cut, copy and paste have two combinations each.
    return {key(FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE),       key(FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO),
            key(FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO),       key(FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT),
            key(FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT),    key(FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY),
            key(FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY), key(FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE),
            key(FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE),  key(FVIRTKEY, VK_F6, ID_NEXT_PANE),
            key(FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE)};
}

} // namespace

win::ResourceTable MakeResourceTable(const char* helpBrand)
{
    win::ResourceTable t;
    // Strings under a command's number are the prompts shown in the status bar for that menu item.
    // The idle message returns there after each spin, when the view asks for it. The help brand is
    // stored as a string because CMainFrame::OnRules reads it back to choose between help file and
    // web page.
    t.strings = {
        {kFrame, "ROULETTE"},
        {AFX_IDS_APP_TITLE, "vetrel"},
        {AFX_IDS_IDLEMESSAGE,
         "Make your bets please. Use Space to repeat last bet, Enter to spin the wheel."},
        {kCmdSounds, "Toggles sound effects on/off"},
        {kCmdSpeech, "Toggles voice announcement of game events"},
        {kCmdAnimation, "Toggles animation on/off"},
        {kStrCommunicationError, "Communication Error"},
        {kStrEcashMessage, "Ecash Message"},
        {kStrNotEnoughEcash,
         "You do not have enough Ecash in your account. To deposit to your Ecash account go to the Cashier."},
        {kStrConnectionLost, "Your connection to the Server has been lost. Please exit and start again."},
        {kStrBelowMinimum, "Below minimum bet"},
        {kStrExceedsMaximum, "Exceeds maximum bet"},
        {kStrGameMessage, "Game Message"},
        {kStrSpinning, "The wheel is spinning now"},
        {kStrHelpBrand, helpBrand},
        {kStrInternalError, "Internal Error"},
        {kStrNoBrowser, "Unable to launch the browser"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    };
    t.dialogs = Dialogs();
    // The three effects start checked to match Switches, whose members start true;
    // CMainFrame::Flip changes a mark just when its switch is toggled, so the two starting states
    // must agree. Rules and Help send the same command.
    t.menus = {{static_cast<int>(kFrame),
                {{"E&xit", ID_APP_EXIT},
                 {"&Effects",
                  0,
                  MF_POPUP,
                  {{"&Sounds ON", kCmdSounds, MF_CHECKED},
                   {"S&peech ON", kCmdSpeech, MF_CHECKED},
                   {"&Animation ON", kCmdAnimation, MF_CHECKED}}},
                 {"&Rules", kCmdHelp, MF_STRING | MF_RIGHTJUSTIFY},
                 {"&Help", kCmdHelp, MF_STRING | MF_RIGHTJUSTIFY}}}};
    // The id is the menu's, so the frame finds its keys with it.
    t.accelerators = {{static_cast<int>(kFrame), Accelerators()}};
    t.icons = {{kIcon, nullptr, kIconFile}};
    t.cursors = {{kHandCursor, nullptr, kCursorFile}};
    return t;
}

void InstallResources()
{
    // Static because the platform is given the table's address: a local table would be gone when
    // this function returns. It is built on the first call.
    static const win::ResourceTable table = MakeResourceTable();
    win::SetResourceTable(&table);
}

} // namespace vetrel::res
