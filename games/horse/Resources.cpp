// The horse race's resources: menu 300, the wager dialog 201, the bitmaps and the icon.
#include <string>
#include <vector>

#include "games/horse/HorseApp.h"
#include "games/horse/HorseCommands.h"
#include "games/horse/HorseWindow.h"
#include "games/horse/OtherDialog.h"
#include "games/horse/horse_layout.h"
#include "platform/ui/resources.h"

namespace horse {

namespace {

using win::MenuItemTemplate;

// Builds one popup's entries. The default greyed value of 0 greys nothing, because an id of 0 has
// already taken the separator branch. With CM_AVERAGE passed for Speed, "Average" starts greyed
// while "Slow" and "Fast" stay selectable.
std::vector<MenuItemTemplate> Items(std::initializer_list<std::pair<const char*, int32_t>> items,
                                    win::UINT greyed = 0)
{
    std::vector<MenuItemTemplate> out;
    for (auto [text, id] : items) {
        // The text of an entry with id 0 is ignored, so {"", 0} under Wager becomes the line above
        // "Other".
        if (id == 0)
            out.push_back({"", 0, win::MF_SEPARATOR});
        else
            out.push_back(
                {text, static_cast<win::UINT>(id),
                 static_cast<win::UINT>(id) == greyed ? win::MF_STRING | win::MF_GRAYED : win::MF_STRING});
    }
    return out;
}

// The popup itself carries id 0, since only its entries send commands; flags adds to MF_POPUP, as
// Help does to sit at the right end of the bar.
MenuItemTemplate Popup(const char* title, std::vector<MenuItemTemplate> items, win::UINT flags = 0)
{
    return {title, 0, win::MF_POPUP | flags, std::move(items)};
}

struct BitmapFile {
    int id;
    std::string name, file;
};

// "BITMAP_1" .. "BITMAP_36" and "BITMAP_39", each in its own file.
const std::vector<BitmapFile>& BitmapFiles()
{
    // Kept static because MakeTable passes c_str() pointers into these strings to the table: a
    // local list would take its strings with it on return. The list must not change after it is
    // built either, as moving a short string can move its characters.
    static const std::vector<BitmapFile> files = [] {
        std::vector<BitmapFile> f;
        for (int n = 1; n <= layout::kBitmapErase; ++n) {
            // Skips the gap between the start button and the eraser: 36 passes, 37 and 38 are
            // dropped, 39 passes.
            if (n > layout::kBitmapStart && n != layout::kBitmapErase)
                continue;
            std::string name = "BITMAP_" + std::to_string(n);
            f.push_back({n, name, name + ".bmp"});
        }
        return f;
    }();
    return files;
}

win::ResourceTable MakeTable(const char* assetFolder)
{
    win::ResourceTable t;
    t.assetFolder = assetFolder;
    // The order of the popups matters, since HorseScreen::EnableMenuItem names a popup by
    // position. The literal ids 101 to 104 and 114 to 121 are the commands kClickMap gives for the
    // same players and horses, so change both together. Quit has no popup and sends its command
    // straight from the bar.
    t.menus = {
        {kMainMenuId,
         {
             Popup("Player",
                   Items({{"Player 1", 101}, {"Player 2", 102}, {"Player 3", 103}, {"Player 4", 104}})),
             Popup("Wager", Items({{"$5", CM_WAGER5},
                                   {"$10", CM_WAGER10},
                                   {"$50", CM_WAGER50},
                                   {"$100", CM_WAGER100},
                                   {"$500", CM_WAGER500},
                                   {"$1000", CM_WAGER1000},
                                   {"$5000", CM_WAGER5000},
                                   {"$10,000", CM_WAGER10000},
                                   {"", 0},
                                   {"Other", CM_WAGEROTHER}})),
             Popup("Horse", Items({{"#1", 114},
                                   {"#2", 115},
                                   {"#3", 116},
                                   {"#4", 117},
                                   {"#5", 118},
                                   {"#6", 119},
                                   {"#7", 120},
                                   {"#8", 121}})),
             Popup("Finish", Items({{"Win", CM_WIN}, {"Place", CM_PLACE}, {"Show", CM_SHOW}})),
             Popup("Race", Items({{"They're Off!", CM_THEYREOFF}, {"Reset Race", CM_RESETRACE}})),
             Popup("Speed",
                   Items({{"Slow", CM_SLOW}, {"Average", CM_AVERAGE}, {"Fast", CM_FAST}}, CM_AVERAGE)),
             Popup("Sound",
                   Items({{"Turn voices on", CM_VOICESON}, {"Turn voices off", CM_VOICESOFF}}, CM_VOICESON)),
             {"Quit", CM_QUIT},
             Popup("Help", Items({{"Instructions", CM_INSTRUCTIONS}, {"About", CM_ABOUT}}),
                   win::MF_RIGHTJUSTIFY),
         }}};
    // Positions are in dialog units. The button is centred (37 + 50 + 37 = 124) and the edit field
    // ends at 116, leaving the same margin of 8 as the label. The field takes any characters;
    // making a number of them is left to WagerFromEntry.
    t.dialogs = {
        {kOtherDialogId,
         "Wager",
         win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME,
         0,
         0,
         124,
         50,
         {
             {win::IDC_STATIC, "STATIC", "Enter Amount:", win::WS_VISIBLE | win::SS_LEFT, 8, 10, 52, 8},
             {kWagerEditId, "EDIT", "",
              win::WS_VISIBLE | win::WS_TABSTOP | win::WS_BORDER | win::ES_AUTOHSCROLL, 62, 8, 54, 12},
             {win::IDOK, "BUTTON", "Ok", win::WS_VISIBLE | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON, 37, 28,
              50, 14},
         }},
    };
    // A bitmap's place in the list is not its number: 39 lands at index 36, so look bitmaps up by
    // id.
    for (const BitmapFile& b : BitmapFiles())
        t.bitmaps.push_back({b.id, b.name.c_str(), b.file.c_str()});
    t.icons = {{1, "ICON_1", "ICON_1.bmp"}};
    return t;
}

} // namespace

void InstallResources(const char* assetFolder)
{
    // Built on the first call only; a later call with another folder installs the same table
    // again. It is static because SetResourceTable receives its address.
    static const win::ResourceTable table = MakeTable(assetFolder);
    win::SetResourceTable(&table);
}

} // namespace horse
