/*
 * Plays a module's table from outside: clicks go in through desktop automation, and results are
 * read back by comparing screenshots with the module's own sheet bitmap. OpenFromLobby comes
 * first, as it finds the table and lobby windows and the process id that later calls use. Shot
 * then sets the origin that clicks and picture checks share, so a click before the first shot
 * would be placed relative to (0, 0).
 */
#include "tests/e2e/module_table.h"

#include <cctype>
#include <cstdlib>

#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/screen_checks.h"

namespace L = lumbra::mainclient::layout;

namespace e2e {

ModuleTableFixture::ModuleTableFixture(std::string f, std::string p, std::string t, lumbra::BitmapFont fnt,
                                       win::POINT keyPixel)
    : folder(std::move(f)), program(std::move(p)), title(std::move(t)), font(fnt), spriteKeyPixel(keyPixel)
{
    sheet.Load(Dist("lumbra/GAMES/" + folder + "/res/Data.bmp").c_str());
}

bool ModuleTableFixture::OpenFromLobby()
{
    // A sheet that failed to load has width 0; stopping here keeps Shows from reading a key pixel
    // that is not there.
    if (sheet.Width() == 0)
        return false;
    AddBuiltModule(folder, program);
    StartMainClient();
    if (!WaitWindow("MainClientWindowClass") || !Until([&] { return IntroShown(); }, 3000) ||
        !ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10) ||
        !Until([&] { return LobbyShows("$4000.00"); }, 3000))
        return false;
    lobby = MainWindow();
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    // The table counts as open once its window exists and the lobby is hidden; the || chain stops
    // at the first step that fails.
    if (!ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2) ||
        !Until([&] { return (table = Auto().Resolve(title)) != nullptr; }, 5000) ||
        !Until([&] { return !Visible(lobby); }, 3000) ||
        !Drive([&](win::desk::Automation& a) { return a.Activate(table); }))
        return false;
    pid = PidOf(table);
    return true;
}

bool ModuleTableFixture::Shot(win::Surface& shot)
{
    return TableShot(table, shot, origin);
}

bool ModuleTableFixture::UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred,
                                   int tries)
{
    // The default 80 tries advance the clock by 80 * 250 = 20000 in all. On success shot still
    // holds the picture pred accepted, so callers can check more on it.
    for (int i = 0; i < tries; ++i) {
        if (Shot(shot) && pred(shot))
            return true;
        Advance(250);
    }
    Keep(shot, "failed.png");
    return false;
}

bool ModuleTableFixture::Click(const lumbra::ButtonRow& r)
{
    return ClickAt(r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2, r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2);
}

bool ModuleTableFixture::ClickAt(int x, int y)
{
    return MainClientFixture::ClickAt(table, origin.x + x, origin.y + y);
}

double ModuleTableFixture::Shows(const win::Surface& shot, int sx, int sy, int w, int h, int x, int y) const
{
    const int key = *sheet.PixelAddress(spriteKeyPixel.x, spriteKeyPixel.y);
    return SheetShare(shot, origin, sheet, sx, sy, w, h, x, y, key);
}

bool ModuleTableFixture::Enabled(const win::Surface& shot, const lumbra::ButtonRow& r) const
{
    return Shows(shot, r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY], r[lumbra::kBtnWidth],
                 r[lumbra::kBtnHeight], r[lumbra::kBtnX], r[lumbra::kBtnY]) > 0.95;
}

bool ModuleTableFixture::ShowsText(const win::Surface& shot, const std::string& text, int x, int y, int w,
                                   int h) const
{
    return TextShare(shot, origin, sheet, font, text, x, y, w, h) > 0.99;
}

std::string ModuleTableFixture::Sounds()
{
    std::string all;
    Drive([&](win::desk::Automation& a) {
        const auto log = a.Log(pid, false);
        if (!log)
            return false;
        // Lines are added only once the log is there, so a missing log gives an empty string.
        for (const auto& e : *log)
            all += e.kind + " " + e.text + "\n";
        return true;
    });
    return all;
}

bool ModuleTableFixture::ExitToLobby(const lumbra::ButtonRow& exit)
{
    // A visible lobby is not enough: the window with the module's title must be gone too.
    return Click(exit) && Until([&] { return Visible(lobby) && Auto().Resolve(title) == nullptr; }, 10000);
}

void ModuleTableFixture::Keep(const win::Surface& shot, const std::string& name) const
{
    std::string variable = folder + "_E2E_SHOTS";
    // The folder pg gives PG_E2E_SHOTS. The unsigned char cast matters because toupper is
    // undefined for negative values other than EOF.
    for (char& c : variable)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* keep = std::getenv(variable.c_str()))
        win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
}

} // namespace e2e
